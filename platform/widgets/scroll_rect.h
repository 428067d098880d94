#pragma once
#include "platform/ui/component.h"
#include "platform/ui/pointer_handler.h"

namespace platform {

class UiObject;

// Scrolls its content object inside a viewport (its own object unless set). The vertical normalised
// position is 1 with the content's top at the viewport's top, 0 with its bottom at the bottom.
class ScrollRect : public ComponentOf<ScrollRect>, public PointerHandler {
 public:
  Ref<UiObject> content;
  Ref<UiObject> viewport;  // defaults to this object
  bool vertical = true;
  bool horizontal = false;
  float wheel_step = 40;  // layout units per wheel notch

  float vertical_normalized_position() const;
  void set_vertical_normalized_position(float p);
  // Moves the content up by dy layout units (down when negative), kept within the scroll range.
  void scroll_by(float dy);

  void visit_refs(RefVisitor& v) override { v(content, viewport); }
  unsigned pointer_events() const override { return kPointerDrag | kPointerScroll; }
  void on_drag(const PointerEvent& e) override;
  void on_scroll(const PointerEvent& e) override;

 private:
  struct Span {
    float content_min, content_height, view_min, view_height;
  };
  bool span(Span& out) const;
};

}  // namespace platform
