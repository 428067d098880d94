#pragma once
// A catalogue picture's SVG rasterised into the images the game shows.
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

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

// Renders the picture: the whole document over white, the "lines" group alone, and each region
// "r1" .. "r<region_count>" cropped to its pixels. Nothing, with a log line naming `name`, when
// the SVG is bad, lacks the lines group, does not have exactly region_count regions or a region
// draws no pixel at this size.
std::optional<PictureRaster> rasterise_picture(std::span<const std::uint8_t> svg, int size,
                                               int region_count, std::string_view name);

// The whole picture over white at size x size, as the home screen shows it. Nothing, with a log
// line naming `name`, when the SVG cannot be rendered.
std::shared_ptr<platform::Image> rasterise_thumbnail(std::span<const std::uint8_t> svg, int size,
                                                     std::string_view name);

}  // namespace colouring
