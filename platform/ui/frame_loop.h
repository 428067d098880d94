#pragma once
// One frame of the app, in a fixed order:
//   1. game time advances by dt
//   2. input hooks (the backend feeds pointer and key events)
//   3. behaviours: start() for new ones, then update(dt)
//   4. service hooks (the HTTP client pumps its transfers)
//   5. tasks whose wait is over resume (seconds, next frame, conditions)
//   6. tasks waiting for the end of the frame resume
//   7. layout
//   8. render hooks
//   9. objects destroyed during the frame are freed
#include <chrono>
#include <functional>
#include <vector>

#include "platform/ui/pointer.h"
#include "platform/ui/scene.h"

namespace platform {

class FrameLoop {
 public:
  using Hook = std::function<void()>;
  explicit FrameLoop(Scene& scene) : scene_(scene), pointer_(scene) {}

  Scene& scene() { return scene_; }
  PointerDispatcher& pointer() { return pointer_; }

  void add_input_hook(Hook h) { input_hooks_.push_back(std::move(h)); }
  void add_service_hook(Hook h) { service_hooks_.push_back(std::move(h)); }
  void add_render_hook(Hook h) { render_hooks_.push_back(std::move(h)); }

  void frame(double dt);

  // Told of every frame's start and end (a frame-time log); none by default.
  using FrameTimer = std::function<void(std::chrono::steady_clock::time_point, std::chrono::steady_clock::time_point)>;
  void set_frame_timer(FrameTimer timer) { timer_ = std::move(timer); }

 private:
  void run_phases(double dt);
  static void run(const std::vector<Hook>& hooks);
  Scene& scene_;
  PointerDispatcher pointer_;
  std::vector<Hook> input_hooks_, service_hooks_, render_hooks_;
  FrameTimer timer_;
};

}  // namespace platform
