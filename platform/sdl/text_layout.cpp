#include "platform/sdl/text_layout.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

LineAlign line_align(TextAlign a) {
  switch (a) {
    case TextAlign::TopLeft: case TextAlign::Left: case TextAlign::BottomLeft: return LineAlign::Left;
    case TextAlign::TopRight: case TextAlign::Right: case TextAlign::BottomRight: return LineAlign::Right;
    default: return LineAlign::Center;
  }
}

// 0 at the bottom, 0.5 in the middle, 1 at the top (and the same for left, centre, right).
float vertical_place(TextAlign a) {
  switch (a) {
    case TextAlign::TopLeft: case TextAlign::Top: case TextAlign::TopRight: return 1.0f;
    case TextAlign::BottomLeft: case TextAlign::Bottom: case TextAlign::BottomRight: return 0.0f;
    default: return 0.5f;
  }
}

float horizontal_place(TextAlign a) {
  switch (line_align(a)) {
    case LineAlign::Left: return 0.0f;
    case LineAlign::Right: return 1.0f;
    case LineAlign::Center: break;
  }
  return 0.5f;
}

// Text drawn at its own pixel size must start on a whole pixel, or rounding its edges would
// stretch it by a pixel; moves the block onto the pixel grid when the transform keeps it there.
Rect snap_to_pixels(const Affine& world, Rect block) {
  const bool grid_aligned = world.b == 0 && world.c == 0 && world.a > 0 && world.d > 0;
  if (!grid_aligned) return block;
  block.x = (std::round(world.a * block.x + world.tx) - world.tx) / world.a;
  const float top = std::round(world.d * (block.y + block.h) + world.ty);
  block.y = (top - world.ty) / world.d - block.h;
  return block;
}

}  // namespace

TextStyle style_of(const TextLabel& label) {
  return {label.font_size, label.bold, label.wrap, label.alignment};
}

Vec2 pixel_scale(const Affine& world) {
  return {std::hypot(world.a, world.b), std::hypot(world.c, world.d)};
}

TextKey text_key(const std::string& text, const TextStyle& style, const Affine& world, const Rect& rect) {
  const Vec2 scale = pixel_scale(world);
  TextKey key;
  key.text = text;
  key.pixel_size = std::clamp(int(std::lround(style.font_size * scale.y)), 1, FontLibrary::kMaxPixelSize);
  key.bold = style.bold;
  key.wrap_width = style.wrap ? std::max(1, int(std::floor(rect.w * scale.x))) : 0;
  key.align = line_align(style.alignment);
  return key;
}

Rect align_block(const Rect& rect, TextAlign alignment, Vec2 size) {
  const float x = rect.x + (rect.w - size.x) * horizontal_place(alignment);
  const float y = rect.y + (rect.h - size.y) * vertical_place(alignment);
  return {x, y, size.x, size.y};
}

Rect draw_text(DrawContext& ctx, const std::string& text, const TextStyle& style, const Affine& world,
               const Rect& rect, Rgba32 color) {
  if (text.empty() || color.a == 0) return {};
  const Vec2 scale = pixel_scale(world);
  if (scale.x <= 0 || scale.y <= 0) return {};
  const TextTexture& shown = ctx.texts.get(text_key(text, style, world, rect));
  if (!shown.texture) return {};
  const Rect block = snap_to_pixels(
      world, align_block(rect, style.alignment, {float(shown.width) / scale.x, float(shown.height) / scale.y}));
  draw_texture(ctx, world, block, shown.texture, {0, 0, shown.width, shown.height}, color);
  return block;
}

}  // namespace platform
