#pragma once
// The orientation watcher: polls the screen size and the device orientation once a second and
// shows either the portrait or the landscape set of elements, so one scene carries two layouts.
// The poll delay, the last seen size and orientation, and the alive flag are shared by every
// watcher: once one is destroyed, all of them stop at their next poll.
#include <functional>
#include <vector>

#include "platform/interfaces/device.h"
#include "platform/ui/ui_object.h"

namespace tolvek {

struct ScreenResolution {
  float width = 0, height = 0;
};

class Tolvek_DeviceOrientationChange
    : public platform::ComponentOf<Tolvek_DeviceOrientationChange, platform::Behaviour> {
 public:
  std::function<void()> OnResolutionChange;
  std::function<void()> OnOrientationChange;
  static inline float CheckDelay = 1.0f;
  static inline ScreenResolution resolution;
  static inline platform::DeviceOrientation orientation = platform::DeviceOrientation::Unknown;
  static inline bool isAlive = true;

  std::vector<platform::Ref<platform::UiObject>> emp_portrait;
  std::vector<platform::Ref<platform::UiObject>> emp_Landscape;
  bool is_load_on_start = true;
  bool is_portrait = true;

  void start() override;
  void on_destroy() override { isAlive = false; }
  void check_show_emp_by_resolution();
  void act_portrait();
  void act_Landscape();
  bool get_status_portrait() const { return is_portrait; }
  platform::FrameTask CheckForChange();

  void visit_refs(platform::RefVisitor& v) override { v(emp_portrait, emp_Landscape); }

 private:
  platform::ScreenSize screen() const;
};

}  // namespace tolvek
