/*
 * Parses a picture's SVG once and renders it several ways: whole, the line group alone, and one
 * cropped mask per numbered region. The structural checks run before the rendering, and the first
 * failure logs its reason and yields no result, so a caller never receives a partly filled raster.
 * Region masks are rendered by element id, measured by their alpha and stored with their place in
 * the picture. Nothing is shared between calls.
 */
#include "game/picture_raster.h"

#include <algorithm>
#include <string>

#include "platform/base/log.h"
#include "platform/image/svg_raster.h"

namespace colouring {
namespace {

using platform::Image;
using platform::IntRect;
using platform::Rgba32;

constexpr int kBoundsPadding = 2;  // pixels around the measured ink, for its anti-aliased rim
// Bounds the probing in count_regions: a document with more regions counts as 1000, so a larger
// region_count is refused as a mismatch.
constexpr int kMaxRegions = 1000;

// Turns a zero-based index into the one-based id: 0 gives "r1".
std::string region_id(int index) { return "r" + std::to_string(index + 1); }

// Regions are numbered r1 .. rN without a gap.
int count_regions(const platform::SvgDocument& document) {
  // Counting stops at the first missing id, so r1, r2 and r4 count as 2.
  int count = 0;
  while (count < kMaxRegions && document.has_element(region_id(count))) ++count;
  return count;
}

void flatten_on_white(Image& image) {
  Rgba32* pixels = image.mutable_pixels();
  const std::size_t count = std::size_t(image.width()) * image.height();
  for (std::size_t i = 0; i < count; ++i) {
    const Rgba32 p = pixels[i];
    auto over_white = [a = p.a](std::uint8_t c) {
      // Adding 127 before the division rounds to the nearest value: black at alpha 128 gives (0 +
      // 32385 + 127) / 255 = 127.
      return std::uint8_t((c * a + 255 * (255 - a) + 127) / 255);
    };
    pixels[i] = {over_white(p.r), over_white(p.g), over_white(p.b), 255};
  }
}

// The block of `image` as white pixels carrying the image's alpha.
std::shared_ptr<Image> white_crop(const Image& image, IntRect block) {
  auto out = std::make_shared<Image>(block.w, block.h);
  Rgba32* dest = out->mutable_pixels();
  for (int y = 0; y < block.h; ++y) {
    const Rgba32* row = image.pixels() + std::size_t(block.y + y) * image.width() + block.x;
    for (int x = 0; x < block.w; ++x) dest[std::size_t(y) * block.w + x] = {255, 255, 255, row[x].a};
  }
  out->apply();
  return out;
}

// Widens the rectangle but clamps it to the picture: {0, 10, 50, 20} in size 512 becomes {0, 8,
// 52, 24}, as the left edge cannot go below 0.
IntRect padded(IntRect r, int size) {
  const int left = std::max(0, r.x - kBoundsPadding), bottom = std::max(0, r.y - kBoundsPadding);
  const int right = std::min(size, r.x + r.w + kBoundsPadding);
  const int top = std::min(size, r.y + r.h + kBoundsPadding);
  return {left, bottom, right - left, top - bottom};
}

// Renders just the padded bounds instead of the full picture, then trims to the pixels that have
// alpha. Missing, empty or invisible elements give nothing.
std::optional<RegionRaster> render_region(const platform::SvgDocument& document, int size,
                                          const std::string& id) {
  const auto bounds = document.element_bounds(size, size, id);
  if (!bounds || bounds->empty()) return std::nullopt;
  const IntRect area = padded(*bounds, size);
  const auto rendered = document.render_area(size, size, area, id);
  if (!rendered) return std::nullopt;
  const IntRect ink = platform::alpha_bounds(*rendered);
  if (ink.empty()) return std::nullopt;
  return RegionRaster{white_crop(*rendered, ink),
                      IntRect{area.x + ink.x, area.y + ink.y, ink.w, ink.h}};
}

void log_failure(std::string_view name, std::string_view why) {
  platform::log_line("picture " + std::string(name) + ": " + std::string(why));
}

}  // namespace

std::optional<PictureRaster> rasterise_picture(std::span<const std::uint8_t> svg, int size,
                                               int region_count, std::string_view name) {
  auto fail = [name](std::string_view why) {
    log_failure(name, why);
    return std::nullopt;
  };
  const auto document = platform::SvgDocument::parse(svg);
  if (!document) return fail("not a usable SVG");
  if (!document->has_element("lines")) return fail("has no \"lines\" group");
  const int found = count_regions(*document);
  if (found != region_count)
    return fail("has " + std::to_string(found) + " regions, the catalogue says " +
                std::to_string(region_count));
  PictureRaster raster;
  raster.avatar = document->render(size, size);
  raster.sketch = document->render(size, size, "lines");
  if (!raster.avatar || !raster.sketch) return fail("cannot be rendered");
  // The sketch is left unflattened because its transparency must survive.
  flatten_on_white(*raster.avatar);
  for (int i = 0; i < region_count; ++i) {
    auto region = render_region(*document, size, region_id(i));
    if (!region) return fail("region " + region_id(i) + " draws nothing");
    // Appending in id order makes index i stand for region i + 1.
    raster.regions.push_back(std::move(*region));
  }
  return raster;
}

std::shared_ptr<Image> rasterise_thumbnail(std::span<const std::uint8_t> svg, int size,
                                           std::string_view name) {
  const auto document = platform::SvgDocument::parse(svg);
  auto image = document ? document->render(size, size) : nullptr;
  if (!image) {
    log_failure(name, "cannot be rendered");
    return nullptr;
  }
  flatten_on_white(*image);
  return image;
}

}  // namespace colouring
