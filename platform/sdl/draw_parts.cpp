/*
 * Draws one object in two passes, draw_own_parts for images and text and draw_decorations for the
 * extras of sliders, input fields and dropdowns, while add_opaque_covers and lone_image only
 * inspect it. Images are chosen through drawn_image in three of the four, so what is painted, what
 * counts as covering and what passes for a lone image agree. No function here draws the object's
 * children.
 */
#include "platform/sdl/widget_draw.h"

#include "platform/sdl/cover_set.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/scene_picture.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text_label.h"

namespace platform {

namespace {
// The component as an image that draws: an image widget without a picture is a plain panel of its
// colour, a scene picture without one shows nothing.
const ImageWidget* drawn_image(const Component& c) {
  const auto* image = component_cast<ImageWidget>(&c);
  const bool has_picture = image && image->picture && image->picture->image;
  return image && !has_picture && component_cast<ScenePicture>(&c) ? nullptr : image;
}
}  // namespace

// Components are painted in the order the object holds them, so a later one lies over an earlier
// one.
void draw_own_parts(DrawContext& ctx, const UiObject& obj) {
  for (const auto& c : obj.components()) {
    if (const auto* image = drawn_image(*c)) draw_image(ctx, *image);
    if (const auto* label = component_cast<TextLabel>(c.get())) draw_label(ctx, *label);
  }
}

void add_opaque_covers(DrawContext& ctx, const UiObject& obj, CoverSet& covers) {
  for (const auto& c : obj.components()) {
    if (const auto* image = drawn_image(*c)) {
      for (const SDL_Rect& r : opaque_covers(ctx, *image)) covers.add(r);
    }
  }
}

// Null unless one image is all there is to show: a text or control component, a second drawn
// image, an active child or no image at all rules it out.
const ImageWidget* lone_image(const UiObject& obj) {
  const ImageWidget* found = nullptr;
  for (const auto& c : obj.components()) {
    const bool decoration = component_cast<TextLabel>(c.get()) || component_cast<Slider>(c.get()) ||
                            component_cast<InputField>(c.get()) || component_cast<Dropdown>(c.get());
    const ImageWidget* image = drawn_image(*c);
    if (decoration || (image && found)) return nullptr;
    if (image) found = image;
  }
  // Inactive children show nothing and do not count; without a found image the loop does not
  // start.
  for (std::size_t i = 0; found && i < obj.child_count(); ++i) {
    if (obj.child(i)->active_self()) return nullptr;
  }
  return found;
}

void draw_decorations(DrawContext& ctx, const UiObject& obj) {
  for (const auto& c : obj.components()) {
    if (const auto* slider = component_cast<Slider>(c.get())) draw_slider(ctx, *slider);
    if (const auto* field = component_cast<InputField>(c.get())) draw_input_field(ctx, *field);
    if (const auto* dropdown = component_cast<Dropdown>(c.get())) draw_dropdown_arrow(ctx, *dropdown);
  }
}

}  // namespace platform
