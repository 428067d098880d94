#pragma once
// Where text goes inside a rect: the font size in pixels for the object's scale (with best fit,
// the size at which the text fits), the wrap width, and the block's place for the alignment.
#include <string>

#include "platform/sdl/draw_context.h"
#include "platform/widgets/text_label.h"

namespace platform {

struct TextStyle {
  float font_size = 24;
  bool bold = false;
  bool wrap = true;
  TextAlign alignment = TextAlign::Center;
  bool best_fit = false;
  float min_font_scale = 0.6f;
};

TextStyle style_of(const TextLabel& label);

// Screen pixels per local unit along each axis of a transform.
Vec2 pixel_scale(const Affine& world);

// The cache key of `text` shown in `rect` (local units) under `world`, at the style's own size.
TextKey text_key(const std::string& text, const TextStyle& style, const Affine& world, const Rect& rect);

// The key `text` is drawn with: text_key, or with best fit the largest size from the style's own
// down to its smallest at which the block fits `rect` and no word is broken across lines (the
// smallest when none does).
TextKey fitted_key(TextCache& texts, const std::string& text, const TextStyle& style, const Affine& world,
                   const Rect& rect);

// The local rect a block of `size` (local units) takes inside `rect` with that alignment.
Rect align_block(const Rect& rect, TextAlign alignment, Vec2 size);

// Draws `text` inside `rect` of an object's local space; returns the local rect of the block drawn
// (empty when nothing was). With best fit the block never leaves `rect`: a text too big even at
// the smallest size is drawn shrunk.
Rect draw_text(DrawContext& ctx, const std::string& text, const TextStyle& style, const Affine& world,
               const Rect& rect, Rgba32 color);

}  // namespace platform
