/*
 * Composes a coloured picture in layers: the canvas, or white without one, made opaque, then the
 * tinted regions in list order, then the lines on top. draw_coloured() builds it whole and shrinks
 * it, while redraw_coloured() recomputes only the thumbnail pixels a changed block touches,
 * through coloured_pixel(). Both paths must give the same pixels, so a change to one belongs in
 * the other.
 */
#include "game/coloured_picture.h"

#include "framework/net/resample.h"

#include <algorithm>

namespace colouring {

using platform::Image;
using platform::Rgba32;

namespace {

// Adding 127 rounds to the nearest value: 200 over 50 at alpha 100 is 27750 / 255, about 108.8,
// and gives 109 where plain division gives 108.
std::uint8_t mix(std::uint8_t over, std::uint8_t under, unsigned alpha) {
  return std::uint8_t((over * alpha + under * (255 - alpha) + 127) / 255);
}

// `over` (its alpha times `alpha`) onto the opaque `under`.
void blend(Rgba32& under, Rgba32 over, unsigned alpha) {
  const unsigned a = (over.a * alpha + 127) / 255;
  under = {mix(over.r, under.r, a), mix(over.g, under.g, a), mix(over.b, under.b, a), 255};
}

// Multiplies the colours, so white takes the tint exactly and 200 under a tint of 128 becomes 100.
// The tint's alpha is left for blend().
Rgba32 tinted(Rgba32 s, Rgba32 tint) {
  return {std::uint8_t(s.r * tint.r / 255), std::uint8_t(s.g * tint.g / 255), std::uint8_t(s.b * tint.b / 255), s.a};
}

// A missing canvas or lines image fits; one of another size is refused, because both are read with
// offsets computed from the picture's size.
bool parts_fit(const ColouredPicture& picture) {
  const int n = picture.size;
  auto fits = [n](const std::shared_ptr<const Image>& image) {
    return !image || (image->width() == n && image->height() == n);
  };
  return n > 0 && fits(picture.canvas) && fits(picture.lines);
}

// The whole-size picture's pixel (x, y), drawn on its own.
Rgba32 coloured_pixel(const ColouredPicture& picture, int x, int y) {
  const std::size_t at = std::size_t(y) * std::size_t(picture.size) + std::size_t(x);
  Rgba32 out = picture.canvas ? picture.canvas->pixels()[at] : Rgba32{255, 255, 255, 255};
  out.a = 255;
  for (const TintedRegion& region : picture.regions) {
    const Image* shape = region.shape.get();
    // The shape is never scaled: it is cut to the smaller of its own size and the region's
    // rectangle.
    const int rx = x - region.rect.x, ry = y - region.rect.y;
    if (!shape || rx < 0 || ry < 0 || rx >= std::min(shape->width(), region.rect.w) ||
        ry >= std::min(shape->height(), region.rect.h)) {
      continue;
    }
    blend(out, tinted(shape->pixels()[std::size_t(ry) * std::size_t(shape->width()) + std::size_t(rx)], region.tint),
          region.tint.a);
  }
  if (picture.lines) blend(out, picture.lines->pixels()[at], 255);
  return out;
}

}  // namespace

bool redraw_coloured(const ColouredPicture& picture, platform::IntRect block, Image& thumbnail) {
  if (!parts_fit(picture)) return false;
  const int n = picture.size;
  // Only this part is written, so the thumbnail must already hold the rest of the picture.
  const platform::IntRect part = tolvek::resampled_part(n, n, thumbnail.width(), thumbnail.height(), block);
  tolvek::ResampleAndCropPart(n, n, thumbnail, part, [&](int x, int y) { return coloured_pixel(picture, x, y); });
  return true;
}

std::shared_ptr<Image> draw_coloured(const ColouredPicture& picture, int thumbnail_size) {
  const int n = picture.size;
  if (!parts_fit(picture)) return nullptr;
  Image full(n, n);
  Rgba32* out = full.mutable_pixels();
  const std::size_t count = std::size_t(n) * std::size_t(n);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = picture.canvas ? picture.canvas->pixels()[i] : Rgba32{255, 255, 255, 255};
    out[i].a = 255;
  }
  for (const TintedRegion& region : picture.regions) {
    const Image* shape = region.shape.get();
    if (!shape) continue;
    const int w = std::min(shape->width(), region.rect.w), h = std::min(shape->height(), region.rect.h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int px = region.rect.x + x, py = region.rect.y + y;
        // A region may reach past the edge: one placed at x = -5 starts showing at its column 5.
        if (!full.contains(px, py)) continue;
        const Rgba32 s = shape->pixels()[std::size_t(y) * std::size_t(shape->width()) + std::size_t(x)];
        blend(out[std::size_t(py) * std::size_t(n) + std::size_t(px)], tinted(s, region.tint), region.tint.a);
      }
    }
  }
  if (picture.lines) {
    for (std::size_t i = 0; i < count; ++i) blend(out[i], picture.lines->pixels()[i], 255);
  }
  return tolvek::ResampleAndCrop(full, thumbnail_size, thumbnail_size);
}

}  // namespace colouring
