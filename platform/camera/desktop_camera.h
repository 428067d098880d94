#pragma once
// The desktop's cameras: every V4L2 capture device, and a synthetic device showing a test pattern
// when the machine has none (or when asked for, as headless runs and tests do). Real devices are
// read on capture threads; pump(), which the frame loop calls once a frame, shows the newest frame
// of each.
#include <memory>
#include <vector>

#include "platform/interfaces/camera.h"
#include "platform/headless/headless_camera.h"

namespace platform {

inline constexpr const char* kTestPatternCamera = "Test Pattern";

class DesktopCamera final : public Camera {
 public:
  // With `synthetic_only`, the V4L2 devices are not looked at.
  explicit DesktopCamera(bool synthetic_only = false);

  // Device names are the drivers' names; a name that repeats gets " (2)", " (3)", ... appended.
  std::vector<CameraDevice> devices() const override;
  // "" opens the first device; the test pattern opens by its name even when real devices hide
  // it from the list.
  std::unique_ptr<CameraFeed> open_feed(std::string_view device_name) override;
  // Shows the newest frame of each running feed's device, if it has a new one.
  void pump();
  // Whether a feed is running: its frames come while nothing else changes.
  bool feeding() const { return !running_->empty(); }

  struct Capture;

 private:
  bool synthetic_only_;
  HeadlessCamera synthetic_;
  std::shared_ptr<std::vector<std::weak_ptr<Capture>>> running_;
};

}  // namespace platform
