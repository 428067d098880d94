/*
 * Maps a widget's state to its tint and tracks a press, which also selects the widget's object in
 * the scene.
 */
#include "platform/widgets/selectable.h"

#include "platform/ui/scene.h"

namespace platform {

RgbaF Selectable::state_color() const {
  switch (state()) {
    case State::Highlighted: return colors.highlighted;
    case State::Pressed: return colors.pressed;
    case State::Selected: return colors.selected;
    case State::Disabled: return colors.disabled;
    case State::Normal: break;
  }
  return colors.normal;
}

void Selectable::on_pointer_down(const PointerEvent&) {
  if (!interactable) return;
  state_ = State::Pressed;
  scene().set_selected(&object());
}

void Selectable::on_pointer_up(const PointerEvent&) {
  // Does not check interactable, so a widget disabled during a press does not come back as pressed
  // when enabled again.
  if (state_ == State::Pressed) state_ = State::Normal;
}

}  // namespace platform
