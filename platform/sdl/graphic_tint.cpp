/*
 * Walks from the graphic's object up to the root, multiplying in the state colour of each
 * selectable whose target is this very graphic, compared by address, not by value.
 */
#include "platform/sdl/graphic_tint.h"

#include "platform/ui/ui_object.h"
#include "platform/widgets/selectable.h"

namespace platform {

RgbaF drawn_color(const Graphic& graphic) {
  RgbaF color = graphic.color;
  for (const UiObject* obj = &graphic.object(); obj; obj = obj->parent()) {
    for (const auto& c : obj->components()) {
      const auto* selectable = component_cast<Selectable>(c.get());
      if (selectable && selectable->target_graphic.get() == &graphic) {
        color = multiply(color, selectable->state_color());
      }
    }
  }
  return color;
}

}  // namespace platform
