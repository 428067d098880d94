#pragma once
// A picture brought in made into the images a shipped picture has: the lines alone (the sketch),
// the lines over white (the canvas's start and, shrunk, the thumbnail) and every region as white
// pixels carrying its shape in alpha, cropped to its bounds, so that the painting screen, the
// progress bar and completion treat it as they treat the shipped ones.
#include <memory>
#include <variant>

#include "game/import/import_limits.h"
#include "game/import/import_source.h"
#include "game/import/mask.h"
#include "game/import/region_finder.h"
#include "game/picture_raster.h"

namespace colouring::import {

// The ink colour of the shipped pictures' lines.
inline constexpr platform::Rgba32 kLineInk{46, 42, 54, 255};

struct BuiltPicture {
  PictureRaster raster;
  std::shared_ptr<platform::Image> thumbnail;  // thumbnail_size square
};

PictureRaster picture_raster(const Mask& lines, const RegionMap& regions);
// The lines alone, as the preview before adding shows them.
std::shared_ptr<platform::Image> line_layer(const Mask& lines);

// The whole way from a checked source to a picture ready to colour: its lines at `detail`, its
// regions and its thumbnail. Fails with no_closed_region when the lines enclose nothing.
std::variant<BuiltPicture, ImportFailure> build_picture(const ImportSource& source, float detail, int thumbnail_size);

}  // namespace colouring::import
