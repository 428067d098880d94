/*
 * Steps the scene and its hooks through one frame; layout follows both resume calls, so render
 * hooks see what resumed tasks changed.
 */
#include "platform/ui/frame_loop.h"

namespace platform {

void FrameLoop::run(const std::vector<Hook>& hooks) {
  for (std::size_t i = 0; i < hooks.size(); ++i) hooks[i]();
}

void FrameLoop::frame(double dt) {
  scene_.begin_frame(dt);
  run(input_hooks_);
  scene_.run_updates(float(dt));
  run(service_hooks_);
  scene_.scheduler().resume_due();
  scene_.scheduler().resume_end_of_frame();
  scene_.layout();
  run(render_hooks_);
  scene_.reclaim();
}

}  // namespace platform
