/*
 * Runs a drawing's line layer through the import and compares the result with the drawing's own
 * regions, pixel by pixel. Both sides become label maps of size x size pixels, where a number
 * names the region at that pixel and -1 means none. One overlap routine then serves twice, once
 * for whole authored regions and once for their separate areas. The whole-region pass also decides
 * which found regions count as foreign.
 */
#include "game/import/faithfulness.h"

#include <algorithm>
#include <map>
#include <vector>

#include "game/import/line_art.h"
#include "game/import/picture_builder.h"
#include "game/import/region_finder.h"
#include "platform/image/png_codec.h"
#include "platform/image/svg_raster.h"

namespace colouring::import {
namespace {

using platform::Image;

// Empty when the SVG has no drawable "lines" element; source_from_bytes then finds no known format
// in the empty bytes, and the measurement ends with nothing.
std::vector<std::uint8_t> lines_as_png(const platform::SvgDocument& document, int size) {
  auto lines = document.render(size, size, "lines");
  if (!lines) return {};
  auto page = std::make_shared<Image>(size, size);
  platform::Rgba32* p = page->mutable_pixels();
  for (std::size_t i = 0; i < std::size_t(size) * std::size_t(size); ++i) {
    const platform::Rgba32 c = lines->pixels()[i];
    // Adding 127 before dividing by 255 rounds to nearest: black at alpha 128 gives (0 + 32385 +
    // 127) / 255 = 127.
    auto over = [a = unsigned(c.a)](std::uint8_t v) { return std::uint8_t((v * a + 255 * (255 - a) + 127) / 255); };
    p[i] = {over(c.r), over(c.g), over(c.b), 255};
  }
  return platform::encode_png(*page);
}

struct Overlaps {
  std::vector<double> best_iou;  // of each labelled area of `a`
  std::vector<double> held;      // the largest share of each found region inside one area of `a`
};

Overlaps overlaps(const std::vector<int>& a, int a_count, const std::vector<int>& found, int found_count) {
  // Holds only pairs that share a pixel, so neither division below can meet a zero area; a label
  // without pixels keeps its 0.
  std::map<std::pair<int, int>, std::size_t> shared;
  std::vector<std::size_t> a_area(std::size_t(a_count), 0), found_area(std::size_t(found_count), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] >= 0) ++a_area[std::size_t(a[i])];
    if (found[i] >= 0) ++found_area[std::size_t(found[i])];
    if (a[i] >= 0 && found[i] >= 0) ++shared[{a[i], found[i]}];
  }
  Overlaps o{std::vector<double>(std::size_t(a_count), 0), std::vector<double>(std::size_t(found_count), 0)};
  for (auto [pair, both] : shared) {
    const auto [r, f] = pair;
    // The shared pixels are in both areas, so they are taken off once. Areas of 100 and 90 sharing
    // 90 give a union of 100 and an IoU of 0.9.
    const double uni = double(a_area[std::size_t(r)] + found_area[std::size_t(f)] - both);
    o.best_iou[std::size_t(r)] = std::max(o.best_iou[std::size_t(r)], double(both) / uni);
    o.held[std::size_t(f)] = std::max(o.held[std::size_t(f)], double(both) / double(found_area[std::size_t(f)]));
  }
  return o;
}

// The 4-connected areas of each label, those smaller than `least` left out (-1); their count.
int split_into_areas(const std::vector<int>& label, int size, std::size_t least, std::vector<int>& areas) {
  areas.assign(label.size(), -1);
  std::vector<std::uint8_t> seen(label.size(), 0);
  std::vector<std::size_t> stack, members;
  int count = 0;
  for (std::size_t start = 0; start < label.size(); ++start) {
    if (seen[start] || label[start] < 0) continue;
    members.clear();
    // Marked when pushed, not when popped, so a pixel enters the stack only once even if several
    // neighbours reach it.
    seen[start] = 1;
    stack.push_back(start);
    while (!stack.empty()) {
      const std::size_t i = stack.back();
      stack.pop_back();
      members.push_back(i);
      const int x = int(i % std::size_t(size)), y = int(i / std::size_t(size));
      auto visit = [&](std::size_t j) {
        if (!seen[j] && label[j] == label[start]) {
          seen[j] = 1;
          stack.push_back(j);
        }
      };
      // The edge tests keep a step left or right from wrapping into the neighbouring row.
      if (x > 0) visit(i - 1);
      if (x + 1 < size) visit(i + 1);
      if (y > 0) visit(i - std::size_t(size));
      if (y + 1 < size) visit(i + std::size_t(size));
    }
    // The pixels stay marked as seen, so a dropped area is not walked again, and count does not
    // move, so the numbers given out have no gaps.
    if (members.size() < least) continue;
    for (std::size_t i : members) areas[i] = count;
    ++count;
  }
  return count;
}

}  // namespace

std::optional<Faithfulness> measure_faithfulness(std::span<const std::uint8_t> svg, int size) {
  const auto document = platform::SvgDocument::parse(svg);
  if (!document) return std::nullopt;
  // Drawn at the size the import works at, so fit neither scales nor shifts it and both label maps
  // share one pixel grid.
  const auto png = lines_as_png(*document, size);
  auto source = source_from_bytes(png, size);
  if (!std::holds_alternative<ImportSource>(source)) return std::nullopt;
  auto built = build_picture(std::get<ImportSource>(source), kDefaultDetail, 32);
  if (!std::holds_alternative<BuiltPicture>(built)) return std::nullopt;
  const PictureRaster& raster = std::get<BuiltPicture>(built).raster;

  const std::size_t pixels = std::size_t(size) * std::size_t(size);
  std::vector<int> found(pixels, -1);
  for (std::size_t f = 0; f < raster.regions.size(); ++f) {
    const auto& region = raster.regions[f];
    for (int y = 0; y < region.rect.h; ++y) {
      for (int x = 0; x < region.rect.w; ++x) {
        // Half coverage or more makes a pixel the region's. The region's image is only as large as
        // its rect, hence the offset into the full picture.
        if (region.image->get_pixel32(x, y).a >= 128)
          found[std::size_t(region.rect.y + y) * std::size_t(size) + std::size_t(region.rect.x + x)] = int(f);
      }
    }
  }
  std::vector<int> authored(pixels, -1);
  int authored_count = 0;
  // Regions are looked up as r1, r2 and so on, and the first missing number ends the count, so the
  // ids must run without a gap.
  while (document->has_element("r" + std::to_string(authored_count + 1))) {
    const auto shape = document->render(size, size, "r" + std::to_string(authored_count + 1));
    if (!shape) return std::nullopt;
    for (std::size_t i = 0; i < pixels; ++i) {
      // Where shapes overlap, the later one takes the pixel.
      if (shape->pixels()[i].a >= 128) authored[i] = authored_count;
    }
    ++authored_count;
  }

  Faithfulness result;
  result.authored = authored_count;
  result.found = int(raster.regions.size());
  const Overlaps whole = overlaps(authored, authored_count, found, result.found);
  result.matched = int(std::count_if(whole.best_iou.begin(), whole.best_iou.end(), [](double v) { return v >= 0.9; }));
  std::vector<int> parts;
  result.parts = split_into_areas(authored, size, smallest_region(size), parts);
  const Overlaps by_part = overlaps(parts, result.parts, found, result.found);
  result.matched_parts =
      int(std::count_if(by_part.best_iou.begin(), by_part.best_iou.end(), [](double v) { return v >= 0.9; }));
  std::vector<std::size_t> found_area(raster.regions.size(), 0);
  for (int f : found) {
    if (f >= 0) ++found_area[std::size_t(f)];
  }
  const std::vector<double>& held = whole.held;
  // May be -1 when no region covers the corner; then no region is skipped as the outside.
  const int outside = found[0];
  for (std::size_t f = 0; f < found_area.size(); ++f) {
    // Uses the whole-region shares, so a found region spread over two areas of the same authored
    // region still counts as held.
    if (int(f) == outside || held[f] >= 0.9) continue;
    const double share = double(found_area[f]) / double(pixels);
    // Taken before the 1% test, so a foreign region too small to be counted still shows here.
    result.largest_foreign = std::max(result.largest_foreign, share);
    if (share > 0.01) ++result.foreign;
  }
  return result;
}

}  // namespace colouring::import
