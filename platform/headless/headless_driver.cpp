/*
 * Advances a scene frame by frame and feeds it pointer events. Calls such as press() only queue a
 * closure; the input hook replays the queue in order when a frame runs.
 */
#include "platform/headless/headless_driver.h"

namespace platform {

HeadlessDriver::HeadlessDriver(Scene& scene, double frame_dt) : loop_(scene), frame_dt_(frame_dt) {
  loop_.add_input_hook([this] {
    // Taken out first, so an event queued by a handler waits for the next frame and cannot disturb
    // the loop.
    auto events = std::move(queued_);
    queued_.clear();
    for (auto& e : events) e(loop_.pointer());
  });
}

void HeadlessDriver::step(double dt) { loop_.frame(dt); }

void HeadlessDriver::run_for(double seconds) {
  // At 1/60 s frames, 0.04 s takes two full steps and one of about 0.0067 s; the 1e-9 absorbs
  // rounding error.
  const double end = scene().time() + seconds;
  while (scene().time() + 1e-9 < end) step(std::min(frame_dt_, end - scene().time()));
}

void HeadlessDriver::frames(int count) {
  for (int i = 0; i < count; ++i) step();
}

void HeadlessDriver::press(Vec2 p) { queued_.push_back([p](PointerDispatcher& d) { d.press(p); }); }
void HeadlessDriver::move(Vec2 p) { queued_.push_back([p](PointerDispatcher& d) { d.move(p); }); }
void HeadlessDriver::release(Vec2 p) { queued_.push_back([p](PointerDispatcher& d) { d.release(p); }); }
void HeadlessDriver::wheel(Vec2 p, Vec2 s) {
  queued_.push_back([p, s](PointerDispatcher& d) { d.wheel(p, s); });
}

void HeadlessDriver::tap(Vec2 p) {
  press(p);
  release(p);
  step();
}

void HeadlessDriver::drag(Vec2 from, Vec2 to, int steps) {
  press(from);
  step();
  for (int i = 1; i <= steps; ++i) {
    const float t = float(i) / float(steps);
    move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    step();
  }
  release(to);
  step();
}

}  // namespace platform
