/*
 * Turns a source into the images the game colours. build_picture() finds the line mask, labels the
 * regions between the lines, has picture_raster() draw both, and shrinks the lines over white into
 * the thumbnail. line_layer() serves the preview as well as the final raster, so both show the
 * same softened lines. Mask, label map and full-size images share one row-by-row pixel index.
 */
#include "game/import/picture_builder.h"

#include <algorithm>

#include "game/import/line_art.h"

namespace colouring::import {
namespace {

using platform::Image;
using platform::IntRect;
using platform::Rgba32;

// A 3x3 average of the mask, so that the lines' edges are soft as drawn lines are.
std::vector<std::uint8_t> soft_alpha(const Mask& lines) {
  const int size = lines.size;
  std::vector<std::uint8_t> alpha(lines.bits.size());
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Counts the set pixels among nine, the border repeating itself. A pixel beside a straight
      // line edge has 3, giving 3 * 255 / 9 / 2 = 42; one enclosed by 8 line pixels gets 113, so
      // the soft rim stays under half opaque.
      int sum = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = std::clamp(x + dx, 0, size - 1), ny = std::clamp(y + dy, 0, size - 1);
          sum += lines.at(nx, ny);
        }
      }
      // A line pixel stays opaque; its neighbours take a share.
      const int a = lines.at(x, y) ? 255 : sum * 255 / 9 / 2;
      alpha[std::size_t(y) * std::size_t(size) + std::size_t(x)] = std::uint8_t(a);
    }
  }
  return alpha;
}

}  // namespace

std::shared_ptr<Image> line_layer(const Mask& lines) {
  auto sketch = std::make_shared<Image>(lines.size, lines.size);
  const auto alpha = soft_alpha(lines);
  Rgba32* p = sketch->mutable_pixels();
  for (std::size_t i = 0; i < alpha.size(); ++i) p[i] = {kLineInk.r, kLineInk.g, kLineInk.b, alpha[i]};
  sketch->apply();
  return sketch;
}

// Needs a mask and region map of equal size, with labels below regions.count.
PictureRaster picture_raster(const Mask& lines, const RegionMap& regions) {
  const int size = regions.size;
  PictureRaster raster;
  raster.sketch = line_layer(lines);
  raster.avatar = std::make_shared<Image>(size, size);
  {
    const Rgba32* s = raster.sketch->pixels();
    Rgba32* a = raster.avatar->mutable_pixels();
    for (std::size_t i = 0; i < regions.label.size(); ++i) {
      const unsigned k = s[i].a;
      // Adding 127 rounds to nearest: ink 46 at alpha 42 gives (1932 + 54315 + 127) / 255 = 221,
      // where plain division would give 220.
      auto over = [k](std::uint8_t c) { return std::uint8_t((c * k + 255 * (255 - k) + 127) / 255); };
      a[i] = {over(s[i].r), over(s[i].g), over(s[i].b), 255};
    }
    raster.avatar->apply();
  }
  // Starts inverted so the first pixel of a region sets all four values. Until the conversion
  // below, w and h hold the last column and row, not sizes.
  std::vector<IntRect> bounds(std::size_t(regions.count), IntRect{size, size, -1, -1});  // x0, y0, x1, y1
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      IntRect& b = bounds[regions.label[std::size_t(y) * std::size_t(size) + std::size_t(x)]];
      b.x = std::min(b.x, x);
      b.y = std::min(b.y, y);
      b.w = std::max(b.w, x);
      b.h = std::max(b.h, y);
    }
  }
  // The last column is inclusive: columns 10 to 14 give a width of 14 - 10 + 1 = 5. Each label
  // needs at least one pixel, or the size comes out negative.
  for (IntRect& b : bounds) b = {b.x, b.y, b.w - b.x + 1, b.h - b.y + 1};
  raster.regions.reserve(bounds.size());
  // White throughout, the shape in alpha, as the shipped pictures' regions are: a tint colours it.
  for (const IntRect& b : bounds) {
    auto image = std::make_shared<Image>(b.w, b.h);
    image->fill({0, 0, b.w, b.h}, {255, 255, 255, 0});
    raster.regions.push_back({std::move(image), b});
  }
  std::vector<Rgba32*> dest(bounds.size());
  for (std::size_t r = 0; r < bounds.size(); ++r) dest[r] = raster.regions[r].image->mutable_pixels();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::size_t r = regions.label[std::size_t(y) * std::size_t(size) + std::size_t(x)];
      const IntRect& b = bounds[r];
      // Boxes of different regions may overlap, but a pixel is written to its own region's image
      // alone. In a box at (10, 20) of width 5, pixel (12, 21) lands at 1 * 5 + 2 = 7.
      dest[r][std::size_t(y - b.y) * std::size_t(b.w) + std::size_t(x - b.x)] = {255, 255, 255, 255};
    }
  }
  for (auto& region : raster.regions) region.image->apply();
  return raster;
}

std::variant<BuiltPicture, ImportFailure> build_picture(const ImportSource& source, float detail, int thumbnail_size) {
  const Mask lines = find_lines(source, detail);
  const auto regions = find_regions(lines, kMaxImportRegions);
  if (!regions) return ImportFailure::no_closed_region;
  BuiltPicture built{picture_raster(lines, *regions), nullptr};
  built.thumbnail = resample_area(*built.raster.avatar, thumbnail_size, thumbnail_size);
  return built;
}

}  // namespace colouring::import
