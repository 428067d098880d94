#include "platform/sdl/widget_draw.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text_label.h"

namespace platform {

void draw_own_parts(DrawContext& ctx, const UiObject& obj) {
  for (const auto& c : obj.components()) {
    if (const auto* image = dynamic_cast<const ImageWidget*>(c.get())) draw_image(ctx, *image);
    if (const auto* label = dynamic_cast<const TextLabel*>(c.get())) draw_label(ctx, *label);
  }
}

void draw_decorations(DrawContext& ctx, const UiObject& obj) {
  for (const auto& c : obj.components()) {
    if (const auto* slider = dynamic_cast<const Slider*>(c.get())) draw_slider(ctx, *slider);
    if (const auto* field = dynamic_cast<const InputField*>(c.get())) draw_input_field(ctx, *field);
    if (const auto* dropdown = dynamic_cast<const Dropdown*>(c.get())) draw_dropdown_arrow(ctx, *dropdown);
  }
}

}  // namespace platform
