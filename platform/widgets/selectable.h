#pragma once
#include "platform/base/color.h"
#include "platform/ui/component.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/graphic.h"

namespace platform {

// An interactive widget: its state colour tints its target graphic (the background image) and a
// press makes it the UI's selected element.
class Selectable : public Component, public PointerHandler {
 public:
  using marked_kind = Selectable;
  Selectable() { mark_kind<Selectable>(); }
  Selectable(const Selectable&) = default;

  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
  struct Colors {
    RgbaF normal{1, 1, 1, 1};
    RgbaF highlighted{0.96f, 0.96f, 0.96f, 1};
    RgbaF pressed{0.78f, 0.78f, 0.78f, 1};
    RgbaF selected{0.96f, 0.96f, 0.96f, 1};
    RgbaF disabled{0.78f, 0.78f, 0.78f, 0.5f};
  };

  bool interactable = true;
  Colors colors;
  Ref<Graphic> target_graphic;

  State state() const { return interactable ? state_ : State::Disabled; }
  // The colour the renderer multiplies the target graphic's own colour with.
  RgbaF state_color() const;

  void visit_refs(RefVisitor& v) override { v(target_graphic); }
  unsigned pointer_events() const override { return kPointerDown | kPointerUp; }
  void on_pointer_down(const PointerEvent&) override;
  void on_pointer_up(const PointerEvent&) override;

 private:
  State state_ = State::Normal;
};

}  // namespace platform
