/*
 * Draws a label's text within its object's own rectangle, placed by the object's world matrix and
 * in the label's drawn colour.
 */
#include "platform/sdl/graphic_tint.h"
#include "platform/sdl/text_layout.h"
#include "platform/sdl/widget_draw.h"
#include "platform/ui/ui_object.h"

namespace platform {

void draw_label(DrawContext& ctx, const TextLabel& label) {
  const UiObject& obj = label.object();
  draw_text(ctx, label.text, style_of(label), obj.world_matrix(), obj.rect(), to_rgba32(drawn_color(label)));
}

}  // namespace platform
