#pragma once
// Rasterised catalogue pictures kept on disk, so that a start only reads pixels. Entries are looked
// for in two folders: the one the build baked beside the art (only read), then the game's own,
// "picture_cache" in its data folder, which takes the pictures the build did not bake (changed or
// downloaded art).
//
// A picture has two entries, named by the hash of its SVG bytes and the size they were drawn at:
// "<key>-thumb<size>.pixels", the thumbnail the home screen shows, and "<key>-<size>.pixels", the
// avatar, the sketch and r1 .. rN, read when the picture opens. Both are pixel packs
// (game/pixel_pack.h), written whole or not at all; an entry that is unusable (cut short, damaged,
// of another shape) is logged and reads as missing, so its picture is drawn and stored again.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "game/picture_raster.h"
#include "platform/image/image.h"

namespace colouring {

struct PictureFolders {
  std::filesystem::path baked;  // empty: this build baked nothing
  std::filesystem::path own;    // empty: nothing can be stored
};

// 16 hex digits of the FNV-1a 64 hash of the SVG's bytes.
std::string picture_key(std::span<const std::uint8_t> svg);

std::string full_entry_name(std::string_view key, int size);
std::string thumbnail_entry_name(std::string_view key, int size);

// The game's own entry folder inside its data folder; empty when the data folder is unknown.
std::filesystem::path own_cache_folder(const std::filesystem::path& data_root);

// The entry from the baked folder, else from the game's own; nothing when neither holds a usable
// one.
std::optional<PictureRaster> find_full_entry(const PictureFolders& folders, std::string_view key,
                                             int size, int region_count);
std::shared_ptr<platform::Image> find_thumbnail_entry(const PictureFolders& folders,
                                                      std::string_view key, int size);
// Whether either folder has a file of the full-size entry (read or not).
bool full_entry_stored(const PictureFolders& folders, std::string_view key, int size);

// Store one entry in `folder` (logged when that fails).
bool write_full_entry(const std::filesystem::path& folder, std::string_view key, int size,
                      const PictureRaster& raster);
bool write_thumbnail_entry(const std::filesystem::path& folder, std::string_view key,
                           const std::shared_ptr<platform::Image>& thumbnail);

struct BakedPicture {
  PictureRaster full;
  std::shared_ptr<platform::Image> thumbnail;  // thumbnail_size square, opaque
};

// Rasterises the thumbnail alone and stores its entry in `folder`; nothing, logged with `name`,
// when the SVG cannot be drawn.
std::shared_ptr<platform::Image> bake_thumbnail(const std::filesystem::path& folder,
                                                std::span<const std::uint8_t> svg, int size,
                                                std::string_view name);

// Rasterises the picture at both sizes and stores both entries in `folder` (a failure to store is
// logged; the pictures are still handed back). Nothing, logged with `name`, when the SVG does not
// make the picture (picture_raster.h).
std::optional<BakedPicture> bake_picture(const std::filesystem::path& folder,
                                         std::span<const std::uint8_t> svg, int size,
                                         int thumbnail_size, int region_count,
                                         std::string_view name);

// Removes whatever lies in the folder besides the named entries: entries of pictures that changed
// or left the catalogue, and older forms of the cache.
void remove_other_entries(const std::filesystem::path& folder, const std::set<std::string>& kept);

}  // namespace colouring
