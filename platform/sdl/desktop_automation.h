#pragma once
// The desktop platform as the automation channel's target: its input goes through the same
// router and key handling as SDL's events.
#include "platform/automation/automation_target.h"

namespace platform {

class DesktopPlatform;
class FrameLoop;

class DesktopAutomationTarget final : public AutomationTarget {
 public:
  DesktopAutomationTarget(DesktopPlatform& platform, FrameLoop& loop) : platform_(platform), loop_(loop) {}

  Scene& scene() override;
  void step(double dt) override;
  void queue_pointer(PointerAction action, Vec2 screen) override;
  void queue_key(KeyCode code, bool down) override;
  void queue_text(std::string utf8) override;
  bool save_screenshot(const std::filesystem::path& file) override;
  ScreenShape screen_shape() override;
  std::string change_screen(const ScreenChange& change) override;

 private:
  DesktopPlatform& platform_;
  FrameLoop& loop_;
};

}  // namespace platform
