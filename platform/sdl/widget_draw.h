#pragma once
// The draw function of each widget kind. Images and labels draw before the object's children;
// the decorations of sliders, input fields and dropdowns after them, so they stay on top of the
// widget's own parts; open option lists last, over everything.
#include "platform/sdl/draw_context.h"

namespace platform {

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
// The screen pixels (inside the clip) that drawing the image now would cover with opaque pixels;
// empty when unknown (see-through, turned, or not drawn into a frame in memory).
SDL_Rect opaque_cover(DrawContext& ctx, const ImageWidget& image);
// The largest such area of the object's images.
SDL_Rect opaque_cover(DrawContext& ctx, const UiObject& obj);
void draw_label(DrawContext& ctx, const TextLabel& label);
void draw_slider(DrawContext& ctx, const Slider& slider);
void draw_input_field(DrawContext& ctx, const InputField& field);
void draw_dropdown_arrow(DrawContext& ctx, const Dropdown& dropdown);
void draw_dropdown_list(DrawContext& ctx, const Dropdown& dropdown);

}  // namespace platform
