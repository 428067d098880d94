#pragma once
// The draw function of each widget kind. Images and labels draw before the object's children;
// the decorations of sliders, input fields and dropdowns after them, so they stay on top of the
// widget's own parts; open option lists last, over everything.
#include <SDL_rect.h>

#include <array>

#include "platform/sdl/draw_context.h"

namespace platform {

class CoverSet;
class Dropdown;
class ImageWidget;
class InputField;
class Scene;
class Slider;
class TextLabel;
class UiObject;

// Whether the field's caret shows now: it blinks while the field is focused and interactable.
bool caret_shown(const Scene& scene, const InputField& field);

// An object's images (scene pictures among them) and labels, drawn before its children; its
// widgets' decorations, after them.
void draw_own_parts(DrawContext& ctx, const UiObject& obj);
void draw_decorations(DrawContext& ctx, const UiObject& obj);

void draw_image(DrawContext& ctx, const ImageWidget& image);
// Screen rects (inside the clip) that drawing the image now would cover with opaque pixels, as
// RunImage::opaque_areas() gives them; empty when unknown (see-through, turned, or not drawn into
// a frame in memory).
std::array<SDL_Rect, 2> opaque_covers(DrawContext& ctx, const ImageWidget& image);
// Those of the object's images, added to `covers`.
void add_opaque_covers(DrawContext& ctx, const UiObject& obj, CoverSet& covers);

// The object's image when it draws that and nothing else: no label, no decoration, no shown child.
const ImageWidget* lone_image(const UiObject& obj);
// Two images drawn one right after the other, the second wholly over opaque pixels of the first
// (a swatch on its ring), as one set of runs on the first one's place: drawing it costs one
// walk of the rows instead of two. Empty when they do not fold (or are not drawn in memory).
struct FoldedImages {
  const RunImage* runs = nullptr;
  ScreenQuad quad;
  explicit operator bool() const { return runs != nullptr; }
};
FoldedImages fold_images(DrawContext& ctx, const ImageWidget& below, const ImageWidget& above);
void draw_label(DrawContext& ctx, const TextLabel& label);
void draw_slider(DrawContext& ctx, const Slider& slider);
void draw_input_field(DrawContext& ctx, const InputField& field);
void draw_dropdown_arrow(DrawContext& ctx, const Dropdown& dropdown);
void draw_dropdown_list(DrawContext& ctx, const Dropdown& dropdown);

}  // namespace platform
