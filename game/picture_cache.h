#pragma once
// A catalogue picture's SVG rasterised into the images the game shows, kept in the data folder so
// that later starts only decode PNGs.
//
// An entry lives in "picture_cache/<FNV-1a 64 of the SVG bytes, 16 hex>-<size>/": avatar.png,
// sketch.png, r1.png .. rN.png and index.json (written last, so an entry cut short by a crash
// reads as missing). An entry that is incomplete, unreadable or does not fit the picture is
// rendered again and rewritten.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/data_folder.h"
#include "platform/image/image.h"

namespace colouring {

struct RegionRaster {
  std::shared_ptr<platform::Image> image;  // cropped to `rect`: white, the shape in alpha
  platform::IntRect rect;                  // in picture pixels, bottom-left origin
};

struct PictureRaster {
  std::shared_ptr<platform::Image> avatar;  // size x size, opaque: white, regions, lines
  std::shared_ptr<platform::Image> sketch;  // size x size, the lines alone on transparent
  std::vector<RegionRaster> regions;        // r1 .. rN in order
};

std::uint64_t fnv1a_64(std::span<const std::uint8_t> bytes);

// The cache folder name of an SVG rendered at `size`.
std::string picture_cache_key(std::span<const std::uint8_t> svg, int size);

// Renders the picture: the whole document over white, the "lines" group alone, and each region
// "r1" .. "r<region_count>" cropped to its pixels. Nothing, with a log line naming `name`, when
// the SVG is bad, lacks the lines group, does not have exactly region_count regions or a region
// draws no pixel at this size.
std::optional<PictureRaster> rasterise_picture(std::span<const std::uint8_t> svg, int size,
                                               int region_count, std::string_view name);

// The cached images of `key`, or nothing when the entry is missing or unusable (logged unless
// simply missing).
std::optional<PictureRaster> read_cached_picture(const platform::DataFolder& cache,
                                                 std::string_view key, int size,
                                                 int region_count);
bool write_cached_picture(const platform::DataFolder& cache, std::string_view key,
                          const PictureRaster& raster);

// From the cache when it holds a usable entry, else rendered and stored.
std::optional<PictureRaster> load_picture_raster(const platform::DataFolder& cache,
                                                 std::span<const std::uint8_t> svg, int size,
                                                 int region_count, std::string_view name);

}  // namespace colouring
