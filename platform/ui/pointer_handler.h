#pragma once
// What a component implements to receive pointer input.
#include "platform/base/geometry.h"

namespace platform {

struct PointerEvent {
  Vec2 position;        // screen position now
  Vec2 press_position;  // screen position where the press began
  Vec2 delta;           // movement since the previous event of this press
  Vec2 scroll;          // wheel movement (scroll events only)
};

enum PointerEventKind : unsigned {
  kPointerDown = 1u << 0,
  kPointerUp = 1u << 1,
  kPointerTap = 1u << 2,  // press and release on the same target
  kPointerDrag = 1u << 3, // begin drag, drag, end drag
  kPointerScroll = 1u << 4,
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Which of the kinds above this handler takes; events bubble up to the nearest taker.
  virtual unsigned pointer_events() const = 0;
  virtual void on_pointer_down(const PointerEvent&) {}
  virtual void on_pointer_up(const PointerEvent&) {}
  virtual void on_tap(const PointerEvent&) {}
  virtual void on_begin_drag(const PointerEvent&) {}
  virtual void on_drag(const PointerEvent&) {}
  virtual void on_end_drag(const PointerEvent&) {}
  virtual void on_scroll(const PointerEvent&) {}
};

}  // namespace platform
