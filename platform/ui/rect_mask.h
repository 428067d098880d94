#pragma once
#include "platform/ui/component.h"
#include "platform/ui/ui_object.h"

namespace platform {

// Clips drawing and pointer hits of everything below its object to the object's rect.
class RectMask : public ComponentOf<RectMask> {
 public:
  // When set, clips to this object's rect instead: a view that is zoomed (scaled about a pivot
  // of its own) stays inside the unscaled frame it is shown in. The frame is laid out while it
  // is shown, so it stays shown.
  Ref<UiObject> frame;

  // What it clips to.
  const UiObject& clip_object(const UiObject& obj) const { return frame ? *frame : obj; }
  // The part of the screen it lets through, as a bounding box.
  Rect clip_rect(const UiObject& obj) const { return clip_object(obj).world_rect(); }
  // Whether a pointer at `screen` reaches what is below it.
  bool lets_through(const UiObject& obj, Vec2 screen) const {
    const UiObject& clip = clip_object(obj);
    const auto to_local = clip.world_matrix().inverse();
    return to_local && clip.rect().contains(to_local->apply(screen));
  }

  void visit_refs(RefVisitor& v) override { v(frame); }
};

// Whether the screen point `screen` on `obj` is let through by every mask above it (and on it).
inline bool seen_through_masks(const UiObject& obj, Vec2 screen) {
  for (const UiObject* o = &obj; o; o = o->parent()) {
    if (const auto* mask = o->get_component<RectMask>(); mask && !mask->lets_through(*o, screen)) return false;
  }
  return true;
}

}  // namespace platform
