#include "game/picture_cache.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/image/png_codec.h"
#include "platform/image/svg_raster.h"

namespace colouring {
namespace {

using platform::Image;
using platform::IntRect;
using platform::Json;
using platform::Rgba32;

constexpr int kCacheFormat = 1;
constexpr int kBoundsPadding = 2;  // pixels around the measured ink, for its anti-aliased rim

std::string region_id(int index) { return "r" + std::to_string(index + 1); }

constexpr int kMaxRegions = 1000;

// Regions are numbered r1 .. rN without a gap.
int count_regions(const platform::SvgDocument& document) {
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

IntRect padded(IntRect r, int size) {
  const int left = std::max(0, r.x - kBoundsPadding), bottom = std::max(0, r.y - kBoundsPadding);
  const int right = std::min(size, r.x + r.w + kBoundsPadding);
  const int top = std::min(size, r.y + r.h + kBoundsPadding);
  return {left, bottom, right - left, top - bottom};
}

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

// A span of `length` pixels from `start` that lies within 0..size, compared without a sum that
// could overflow.
bool span_inside(std::int64_t start, std::int64_t length, int size) {
  return start >= 0 && start < size && length > 0 && length <= size - start;
}

// [x, y, w, h] of a non-empty rect inside the picture. The numbers are read as 64-bit (one beyond
// that range reads as negative), so a corrupt index cannot wrap into a rect that looks valid.
std::optional<IntRect> region_rect(const Json& value, int size) {
  if (!value.is_array() || value.size() != 4) return std::nullopt;
  std::int64_t n[4];
  for (std::size_t i = 0; i < 4; ++i) {
    if (!value[i].is_number_integer()) return std::nullopt;
    n[i] = value[i].get<std::int64_t>();
  }
  if (!span_inside(n[0], n[2], size) || !span_inside(n[1], n[3], size)) return std::nullopt;
  return IntRect{int(n[0]), int(n[1]), int(n[2]), int(n[3])};
}

std::string index_text(int size, const PictureRaster& raster) {
  Json regions = Json::array();
  for (const auto& region : raster.regions)
    regions.push_back({region.rect.x, region.rect.y, region.rect.w, region.rect.h});
  Json index = {{"format", kCacheFormat}, {"size", size}, {"regions", regions}};
  return platform::to_json_text(index);
}

// Reads the entry's index: the region rects, checked against the picture.
std::optional<std::vector<IntRect>> read_index(const platform::DataFolder& cache,
                                               const std::string& key, int size,
                                               int region_count, std::string& why) {
  const auto bytes = cache.read(key + "/index.json");
  if (!bytes) return std::nullopt;
  const auto index = platform::parse_json(std::string_view(
      reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  const Json* format = index ? platform::member(*index, "format") : nullptr;
  const Json* stored_size = index ? platform::member(*index, "size") : nullptr;
  const Json* regions = index ? platform::member(*index, "regions") : nullptr;
  if (!format || *format != kCacheFormat || !stored_size || *stored_size != size || !regions ||
      !regions->is_array()) {
    why = "index.json is not a version " + std::to_string(kCacheFormat) + " index of size " +
          std::to_string(size);
    return std::nullopt;
  }
  if (int(regions->size()) != region_count) {
    why = "index.json lists " + std::to_string(regions->size()) + " regions";
    return std::nullopt;
  }
  std::vector<IntRect> rects;
  for (const auto& value : *regions) {
    const auto r = region_rect(value, size);
    if (!r) {
      why = "index.json holds a region outside the picture";
      return std::nullopt;
    }
    rects.push_back(*r);
  }
  return rects;
}

std::shared_ptr<Image> read_png(const platform::DataFolder& cache, const std::string& name,
                                int width, int height, std::string& why) {
  const auto bytes = cache.read(name);
  auto image = bytes ? platform::decode_png(*bytes) : nullptr;
  if (!image || image->width() != width || image->height() != height) {
    why = name + " is missing or not " + std::to_string(width) + "x" + std::to_string(height);
    return nullptr;
  }
  return image;
}

bool write_png(const platform::DataFolder& cache, const std::string& name, const Image& image) {
  const auto bytes = platform::encode_png(image);
  return !bytes.empty() && cache.write(name, bytes);
}

}  // namespace

std::uint64_t fnv1a_64(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint8_t b : bytes) {
    hash ^= b;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string picture_cache_key(std::span<const std::uint8_t> svg, int size) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a_64(svg)));
  return "picture_cache/" + std::string(hex) + "-" + std::to_string(size);
}

std::optional<PictureRaster> rasterise_picture(std::span<const std::uint8_t> svg, int size,
                                               int region_count, std::string_view name) {
  auto fail = [name](std::string_view why) {
    platform::log_line("picture " + std::string(name) + ": " + std::string(why));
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
  flatten_on_white(*raster.avatar);
  for (int i = 0; i < region_count; ++i) {
    auto region = render_region(*document, size, region_id(i));
    if (!region) return fail("region " + region_id(i) + " draws nothing");
    raster.regions.push_back(std::move(*region));
  }
  return raster;
}

std::optional<PictureRaster> read_cached_picture(const platform::DataFolder& cache,
                                                 std::string_view key_view, int size,
                                                 int region_count) {
  const std::string key(key_view);
  if (!cache.exists(key + "/index.json")) return std::nullopt;
  std::string why;
  PictureRaster raster;
  auto rects = read_index(cache, key, size, region_count, why);
  if (rects) {
    raster.avatar = read_png(cache, key + "/avatar.png", size, size, why);
    if (raster.avatar) raster.sketch = read_png(cache, key + "/sketch.png", size, size, why);
  }
  for (int i = 0; raster.sketch && i < region_count; ++i) {
    const IntRect r = (*rects)[std::size_t(i)];
    auto image = read_png(cache, key + "/" + region_id(i) + ".png", r.w, r.h, why);
    if (!image) break;
    raster.regions.push_back({std::move(image), r});
  }
  if (!raster.sketch || int(raster.regions.size()) != region_count) {
    platform::log_line("picture cache: " + key + " is unusable (" + why + "), rendering again");
    return std::nullopt;
  }
  return raster;
}

bool write_cached_picture(const platform::DataFolder& cache, std::string_view key_view,
                          const PictureRaster& raster) {
  const std::string key(key_view);
  cache.remove(key + "/index.json");  // the entry reads as missing until it is whole again
  bool ok = write_png(cache, key + "/avatar.png", *raster.avatar) &&
            write_png(cache, key + "/sketch.png", *raster.sketch);
  for (std::size_t i = 0; ok && i < raster.regions.size(); ++i)
    ok = write_png(cache, key + "/" + region_id(int(i)) + ".png", *raster.regions[i].image);
  ok = ok && cache.write(key + "/index.json", index_text(raster.avatar->width(), raster));
  if (!ok) platform::log_line("picture cache: cannot store " + key);
  return ok;
}

std::optional<PictureRaster> load_picture_raster(const platform::DataFolder& cache,
                                                 std::span<const std::uint8_t> svg, int size,
                                                 int region_count, std::string_view name) {
  const std::string key = picture_cache_key(svg, size);
  if (auto cached = read_cached_picture(cache, key, size, region_count)) return cached;
  auto raster = rasterise_picture(svg, size, region_count, name);
  if (raster) write_cached_picture(cache, key, *raster);
  return raster;
}

}  // namespace colouring
