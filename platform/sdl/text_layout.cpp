#include "platform/sdl/text_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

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

// Half a pixel over is still inside: a rect's size in pixels is rarely a whole number.
bool within(Vec2 size, Vec2 room) { return size.x <= room.x + 0.5f && size.y <= room.y + 0.5f; }

// Whether the text drawn at `key` fits `room` (pixels) and, when it takes more than one line,
// breaks only between words.
bool fits(TextCache& texts, const TextKey& key, Vec2 room) {
  const TextTexture& shown = texts.get(key);
  if (!within({float(shown.width), float(shown.height)}, room)) return false;
  const int line = texts.line_height(key.pixel_size, key.bold);
  if (key.wrap_width == 0 || shown.height < line + line / 2) return true;  // one line: nothing broken
  const std::string_view text = key.text;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
    if (end > start && texts.measure(std::string(text.substr(start, end - start)), key.pixel_size, key.bold).width >
                           key.wrap_width) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

TextStyle style_of(const TextLabel& label) {
  return {label.font_size, label.bold, label.wrap, label.alignment, label.best_fit, label.min_font_scale};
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

TextKey fitted_key(TextCache& texts, const std::string& text, const TextStyle& style, const Affine& world,
                   const Rect& rect) {
  TextKey key = text_key(text, style, world, rect);
  if (!style.best_fit || text.empty()) return key;
  const Vec2 room = Vec2{rect.w, rect.h} * pixel_scale(world);
  if (fits(texts, key, room)) return key;
  const int smallest = std::clamp(int(std::lround(float(key.pixel_size) * style.min_font_scale)), 1, key.pixel_size);
  // A smaller size never fits worse, so the largest size that fits is found by halving the range.
  int low = smallest, high = key.pixel_size - 1, chosen = smallest;
  while (low <= high) {
    key.pixel_size = low + (high - low) / 2;
    if (fits(texts, key, room)) {
      chosen = key.pixel_size;
      low = key.pixel_size + 1;
    } else {
      high = key.pixel_size - 1;
    }
  }
  key.pixel_size = chosen;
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
  const TextTexture& shown = ctx.texts.get(fitted_key(ctx.texts, text, style, world, rect));
  if (!shown.texture) return {};
  Vec2 size{float(shown.width) / scale.x, float(shown.height) / scale.y};
  Sampling sampling = Sampling::Nearest;
  if (style.best_fit && !within(Vec2{float(shown.width), float(shown.height)}, Vec2{rect.w, rect.h} * scale)) {
    size = size * std::min(rect.w / size.x, rect.h / size.y);
    sampling = Sampling::Smooth;
  }
  const Rect block = snap_to_pixels(world, align_block(rect, style.alignment, size));
  draw_texture(ctx, world, block, shown.texture, {0, 0, shown.width, shown.height}, color, sampling);
  return block;
}

}  // namespace platform
