#pragma once
// Where text goes inside a rect: the font size in pixels for the object's scale, the wrap width,
// and the block's place for the alignment.
#include <string>

#include "platform/sdl/draw_context.h"
#include "platform/widgets/text_label.h"

namespace platform {

struct TextStyle {
  float font_size = 24;
  bool bold = false;
  bool wrap = true;
  TextAlign alignment = TextAlign::Center;
};

TextStyle style_of(const TextLabel& label);

// Screen pixels per local unit along each axis of a transform.
Vec2 pixel_scale(const Affine& world);

// The cache key of `text` shown in `rect` (local units) under `world`.
TextKey text_key(const std::string& text, const TextStyle& style, const Affine& world, const Rect& rect);

// The local rect a block of `size` (local units) takes inside `rect` with that alignment.
Rect align_block(const Rect& rect, TextAlign alignment, Vec2 size);

// Draws `text` inside `rect` of an object's local space; returns the local rect of the block drawn
// (empty when nothing was).
Rect draw_text(DrawContext& ctx, const std::string& text, const TextStyle& style, const Affine& world,
               const Rect& rect, Rgba32 color);

}  // namespace platform
