#pragma once
// Pointer input from the backend (or the automation channel) on its way to the engine. An open
// dropdown list is drawn outside the tree, so this is where it takes its presses: a press on one
// of its rows chooses that option, a press anywhere else closes the list; either way the rest of
// that gesture reaches nothing else. Everything else goes to the frame loop's pointer dispatcher.
#include "platform/base/geometry.h"

namespace platform {

class PointerDispatcher;
class Scene;

class PointerRouter {
 public:
  PointerRouter(Scene& scene, PointerDispatcher& dispatcher) : scene_(scene), dispatcher_(dispatcher) {}

  // Screen positions in UI space (origin at the lower left, y up).
  void press(Vec2 screen);
  void move(Vec2 screen);
  void release(Vec2 screen);
  void wheel(Vec2 screen, Vec2 scroll);

 private:
  Scene& scene_;
  PointerDispatcher& dispatcher_;
  bool taken_by_list_ = false;  // the current gesture began on or beside an open list
};

}  // namespace platform
