#pragma once
// The picture catalogue (assets/pictures/catalogue.json and its SVG files) turned into the
// pictures the home screen and the painting screen show; and the icons and panel shapes of the UI.
// The file format is described in assets/pictures/README.md.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/pic.h"
#include "game/picture_cache.h"
#include "platform/base/geometry.h"
#include "platform/base/json.h"
#include "platform/image/image.h"

namespace colouring {

// One entry of catalogue.json.
struct CatalogueEntry {
  std::string file;  // a file name of the pictures folder
  std::string title;
  pic_type kind = pic_type::pour;
  int regions = 0;
};

// One entry of the catalogue's form, or nothing with the reason in `why`.
std::optional<CatalogueEntry> read_catalogue_entry(const platform::Json& value, std::string& why);

// The usable entries of the catalogue file, in its order; a bad entry is skipped with a log line.
std::vector<CatalogueEntry> read_catalogue(const std::filesystem::path& file);

struct RegionArt {
  platform::PictureRef shape;  // white pixels with the region's alpha, so a tint colours it
  platform::Rect rect;         // where it lies in the picture, in pixels, bottom-left origin
};

struct PictureArt {
  std::string title;
  pic_type kind = pic_type::pour;
  platform::PictureRef thumbnail;  // the whole picture on white, at the home screen's size
  platform::PictureRef avatar;  // the same at full size: the canvas's start
  platform::PictureRef sketch;  // the lines alone on transparent
  std::vector<RegionArt> regions;  // empty for a paint picture
};

PictureArt picture_art(const CatalogueEntry& entry, platform::PictureRef thumbnail, PictureRaster raster);

// Every usable picture of assets_dir/pictures/catalogue.json, in catalogue order, at size x size
// with its thumbnail at thumbnail_size: read from the folders' entries, or rendered and stored in
// the own folder (on all cores) when they hold none. An entry whose file is missing, whose region
// count does not match its SVG or whose SVG is bad is skipped with a log line.
std::vector<PictureArt> load_picture_catalogue(const std::filesystem::path& assets_dir,
                                               const PictureFolders& folders, int size,
                                               int thumbnail_size);

// Whether a picture can be drawn at this size (logged when not).
bool usable_picture_size(int size);

// An icon drawn at size x size; nothing (and a log line) when the file is missing or bad.
platform::PictureRef load_icon(const std::filesystem::path& svg_file, int size);

// A panel or button shape drawn at size x size, as a 9-slice picture whose borders are
// `border_units` of the SVG's own units on every side (see assets/ui/README.md).
platform::PictureRef load_ui_shape(const std::filesystem::path& svg_file, int size,
                                   float border_units);

}  // namespace colouring
