/*
 * Runs the phases of a frame on one scene, calling hooks in the order they were added, and times
 * the whole when a timer is set.
 */
#include "platform/ui/frame_loop.h"

namespace platform {

void FrameLoop::run(const std::vector<Hook>& hooks) {
  for (std::size_t i = 0; i < hooks.size(); ++i) hooks[i]();
}

void FrameLoop::frame(double dt) {
  if (!timer_) return run_phases(dt);
  const auto start = std::chrono::steady_clock::now();
  run_phases(dt);
  timer_(start, std::chrono::steady_clock::now());
}

void FrameLoop::run_phases(double dt) {
  scene_.begin_frame(dt);
  run(input_hooks_);
  scene_.run_updates(float(dt));
  run(service_hooks_);
  scene_.scheduler().resume_due();
  scene_.scheduler().resume_end_of_frame();
  // Layout follows updates and tasks, so render hooks see their changes.
  scene_.layout();
  run(render_hooks_);
  scene_.reclaim();
}

}  // namespace platform
