#pragma once
// Drives a scene without a display on a simulated clock, so tests say "advance 5 s" and never
// sleep. Pointer input given between steps is delivered in the next frame's input phase.
#include <functional>
#include <vector>

#include "platform/ui/frame_loop.h"

namespace platform {

class HeadlessDriver {
 public:
  explicit HeadlessDriver(Scene& scene, double frame_dt = 1.0 / 60.0);

  FrameLoop& loop() { return loop_; }
  Scene& scene() { return loop_.scene(); }

  void step(double dt);
  void step() { step(frame_dt_); }
  // Steps frames of frame_dt until `seconds` of game time have passed (the last step is shorter).
  void run_for(double seconds);
  void frames(int count);

  // Queued pointer input, delivered at the next step.
  void press(Vec2 screen);
  void move(Vec2 screen);
  void release(Vec2 screen);
  void wheel(Vec2 screen, Vec2 scroll);
  // Press and release at one point.
  void tap(Vec2 screen);
  // Press at `from`, move in `steps` equal moves to `to`, release there; one event per frame.
  void drag(Vec2 from, Vec2 to, int steps = 4);

 private:
  FrameLoop loop_;
  double frame_dt_;
  std::vector<std::function<void(PointerDispatcher&)>> queued_;
};

}  // namespace platform
