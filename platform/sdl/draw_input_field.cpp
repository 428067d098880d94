#include <cmath>

#include "platform/ui/scene.h"
#include "platform/base/utf8.h"
#include "platform/sdl/graphic_tint.h"
#include "platform/sdl/text_layout.h"
#include "platform/sdl/widget_draw.h"
#include "platform/widgets/input_field.h"

namespace platform {

namespace {

// A field without labels of its own shows its text itself, in this style.
constexpr RgbaF kOwnTextColor{0.13f, 0.13f, 0.15f, 1};
constexpr RgbaF kOwnPlaceholderColor{0.55f, 0.55f, 0.6f, 1};
constexpr float kOwnPadding = 8;
constexpr float kOwnFontShare = 0.5f;  // font size as a share of the field's height

constexpr double kCaretBlinkPeriod = 1.0;  // seconds of game time: shown in the first half
constexpr float kCaretWidth = 2;           // pixels

struct TextBox {
  const UiObject* obj;  // whose local space `rect` is in
  Rect rect;
  TextStyle style;
  Rgba32 color;
};

TextBox own_text_box(const InputField& field, RgbaF color) {
  const Rect& r = field.object().rect();
  TextStyle style{r.h * kOwnFontShare, false, false, TextAlign::Left};
  return {&field.object(), {r.x + kOwnPadding, r.y, r.w - 2 * kOwnPadding, r.h}, style, to_rgba32(color)};
}

TextBox text_box(const InputField& field) {
  if (const TextLabel* label = field.text_component.get()) {
    return {&label->object(), label->object().rect(), style_of(*label), to_rgba32(drawn_color(*label))};
  }
  return own_text_box(field, kOwnTextColor);
}

void draw_own_text(DrawContext& ctx, const InputField& field) {
  const std::string shown = field.displayed_text();
  const bool placeholder = shown.empty() && !field.placeholder_component;
  const TextBox box = own_text_box(field, placeholder ? kOwnPlaceholderColor : kOwnTextColor);
  draw_text(ctx, placeholder ? field.placeholder : shown, box.style, box.obj->world_matrix(), box.rect,
            box.color);
}

// The first `count` code points of `text`.
std::string leading(const std::string& text, std::size_t count) {
  std::string out;
  for (char32_t c : utf8_decode(text)) {
    if (count-- == 0) break;
    utf8_append(out, c);
  }
  return out;
}

// A thin bar before the caret's character, the height of a line, in the text's colour.
void draw_caret(DrawContext& ctx, const InputField& field) {
  const TextBox box = text_box(field);
  const Affine& world = box.obj->world_matrix();
  const Vec2 scale = pixel_scale(world);
  if (scale.x <= 0 || scale.y <= 0) return;
  const TextKey key = text_key(field.displayed_text(), box.style, world, box.rect);
  const TextSize size = ctx.texts.measure(key.text, key.pixel_size, key.bold);
  const Rect block = align_block(box.rect, box.style.alignment,
                                 {float(size.width) / scale.x, float(size.height) / scale.y});
  const std::string before = leading(key.text, field.caret());
  const float x = before.size() == key.text.size()
                      ? block.w
                      : float(ctx.texts.measure(before, key.pixel_size, key.bold).width) / scale.x;
  fill_rect(ctx, world, {block.x + x, block.y, kCaretWidth / scale.x, block.h}, box.color);
}

}  // namespace

bool caret_shown(const Scene& scene, const InputField& field) {
  if (scene.selected() != &field.object() || !field.interactable) return false;
  return std::fmod(scene.time(), kCaretBlinkPeriod) < kCaretBlinkPeriod / 2;
}

void draw_input_field(DrawContext& ctx, const InputField& field) {
  if (!field.text_component) draw_own_text(ctx, field);
  if (caret_shown(ctx.scene, field)) draw_caret(ctx, field);
}

}  // namespace platform
