#pragma once
// Pointer input: hit testing and the dispatch of press, release, tap, drag and wheel events.
#include <optional>

#include "platform/base/geometry.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ref.h"

namespace platform {

class Scene;
class UiObject;

// A screen point in the object's local space (relative to its pivot), through its scale and
// rotation and those of its parents; nothing when a zero scale collapses the object.
std::optional<Vec2> screen_to_local(const UiObject& obj, Vec2 screen);

// The topmost shown object whose graphic takes the hit at that point (drawn last = on top);
// pictures with an alpha threshold are hit on their alpha, masks clip what lies below them.
UiObject* hit_test(Scene& scene, Vec2 screen);

// A screen point where the pointer reaches `obj` (the hit lands on it or inside it), on the screen:
// the centre of its on-screen part when that works, else the middle of the longest run of such points along the rows of a fine
// grid over its box, so a thin or hollow shape is found too. Nothing when no point reaches it.
std::optional<Vec2> reachable_point(Scene& scene, const UiObject& obj);

// Turns raw pointer input into widget events. One pointer (mouse or first touch).
class PointerDispatcher {
 public:
  explicit PointerDispatcher(Scene& scene) : scene_(scene) {}

  void press(Vec2 screen);
  void move(Vec2 screen);
  void release(Vec2 screen);
  void wheel(Vec2 screen, Vec2 scroll);
  bool pressed() const { return pressed_; }

  // Movement, in screen pixels, before a press turns into a drag.
  float drag_threshold = 5;

 private:
  Scene& scene_;
  bool pressed_ = false;
  bool dragging_ = false;
  Vec2 press_pos_, last_pos_;
  Ref<UiObject> down_target_, tap_target_, drag_target_;
};

// The nearest object from `obj` upwards with a component that takes this kind of event.
UiObject* event_target(UiObject* obj, PointerEventKind kind);

}  // namespace platform
