/*
 * Keeps rasterised pictures on disk, so that an SVG need not be rasterised again. An entry is
 * named by a hash of the SVG's bytes and the pixel size, so a changed drawing or another size
 * leads to a different file. Lookups try the baked folder and then the own one, and an entry that
 * fails its checks counts as not found. The bake functions rasterise, store the result and return
 * it.
 */
#include "game/picture_cache.h"

#include <cstdio>
#include <vector>

#include "game/art_paths.h"
#include "game/pixel_pack.h"
#include "platform/base/log.h"
#include "platform/store/data_folder.h"

namespace colouring {
namespace {

namespace fs = std::filesystem;
using platform::Image;
using platform::IntRect;

// 256 shifted left by 20 is 268,435,456 bytes, or 256 MiB: the largest entry that is read into
// memory.
constexpr std::uint64_t kMaxEntryBytes = std::uint64_t(256) << 20;

// The entry's images; nothing when it is missing (silently) or unusable (logged).
std::optional<std::vector<PlacedImage>> read_pack(const fs::path& folder, const std::string& name,
                                                  std::size_t count, int size) {
  if (folder.empty()) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::string why;
  switch (read_whole_file(folder / name, kMaxEntryBytes, bytes)) {
    case FileRead::ok:
      break;
    case FileRead::missing:
      return std::nullopt;
    case FileRead::too_large:
      why = "too large";
      break;
    case FileRead::failed:
      why = "cannot be read";
      break;
  }
  std::optional<std::vector<PlacedImage>> images;
  // `why` is either filled by the switch above or by unpack_images, so the log line below has a
  // reason for both kinds of failure.
  if (why.empty()) images = unpack_images(bytes, count, size, why);
  if (!images) platform::log_line("picture cache: " + (folder / name).string() + " is unusable (" + why + ")");
  return images;
}

// An empty folder path, an empty pack and a failed write all end in the same log line and false.
bool write_pack(const fs::path& folder, const std::string& name, std::span<const PlacedImage> images) {
  const auto bytes = pack_images(images);
  if (!folder.empty() && !bytes.empty() && platform::DataFolder(folder).write(name, bytes)) return true;
  platform::log_line("picture cache: cannot store " + name + " in " + folder.string());
  return false;
}

bool whole_picture(const PlacedImage& placed, int size) {
  return placed.rect == IntRect{0, 0, size, size};
}

std::optional<PictureRaster> read_full_entry(const fs::path& folder, std::string_view key, int size,
                                             int region_count) {
  const std::string name = full_entry_name(key, size);
  // An entry holds the avatar, the sketch and then the regions in order, so a picture with 5
  // regions must have 7 images. write_full_entry has to keep the same order.
  auto images = read_pack(folder, name, std::size_t(region_count) + 2, size);
  if (!images) return std::nullopt;
  if (!whole_picture((*images)[0], size) || !whole_picture((*images)[1], size)) {
    platform::log_line("picture cache: " + name + " is unusable (no whole avatar and sketch)");
    return std::nullopt;
  }
  PictureRaster raster{std::move((*images)[0].image), std::move((*images)[1].image), {}};
  for (std::size_t i = 2; i < images->size(); ++i)
    raster.regions.push_back({std::move((*images)[i].image), (*images)[i].rect});
  return raster;
}

std::shared_ptr<Image> read_thumbnail_entry(const fs::path& folder, std::string_view key, int size) {
  const std::string name = thumbnail_entry_name(key, size);
  auto images = read_pack(folder, name, 1, size);
  if (!images) return nullptr;
  if (!whole_picture((*images)[0], size)) {
    platform::log_line("picture cache: " + name + " is unusable (not a whole thumbnail)");
    return nullptr;
  }
  return std::move((*images)[0].image);
}

// The 64-bit FNV-1a hash: each byte is XORed in before the multiplication, and the unsigned
// product wraps. Changing it would rename every entry and leave the stored ones unfound.
std::uint64_t fnv1a_64(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint8_t b : bytes) {
    hash ^= b;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::string picture_key(std::span<const std::uint8_t> svg) {
  // Sixteen hex digits and the terminating zero. The padding with zeros keeps each key the same
  // length.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a_64(svg)));
  return hex;
}

std::string full_entry_name(std::string_view key, int size) {
  return std::string(key) + "-" + std::to_string(size) + ".pixels";
}

std::string thumbnail_entry_name(std::string_view key, int size) {
  return std::string(key) + "-thumb" + std::to_string(size) + ".pixels";
}

// An empty root gives an empty path rather than a relative "picture_cache"; the functions here
// take an empty folder as having no cache.
fs::path own_cache_folder(const fs::path& data_root) {
  return data_root.empty() ? fs::path() : data_root / "picture_cache";
}

std::optional<PictureRaster> find_full_entry(const PictureFolders& folders, std::string_view key, int size,
                                             int region_count) {
  // A baked entry that is missing or unusable does not end the search; the own folder is still
  // tried.
  if (auto baked = read_full_entry(folders.baked, key, size, region_count)) return baked;
  return read_full_entry(folders.own, key, size, region_count);
}

std::shared_ptr<Image> find_thumbnail_entry(const PictureFolders& folders, std::string_view key, int size) {
  if (auto baked = read_thumbnail_entry(folders.baked, key, size)) return baked;
  return read_thumbnail_entry(folders.own, key, size);
}

bool write_full_entry(const fs::path& folder, std::string_view key, int size, const PictureRaster& raster) {
  const IntRect whole{0, 0, size, size};
  std::vector<PlacedImage> images{{raster.avatar, whole}, {raster.sketch, whole}};
  for (const auto& region : raster.regions) images.push_back({region.image, region.rect});
  return write_pack(folder, full_entry_name(key, size), images);
}

// The thumbnail must not be null. Its width alone goes into the name, and reading accepts only a
// square image of that size, so it has to be as high as it is wide.
bool write_thumbnail_entry(const fs::path& folder, std::string_view key, const std::shared_ptr<Image>& thumbnail) {
  const PlacedImage placed{thumbnail, {0, 0, thumbnail->width(), thumbnail->height()}};
  return write_pack(folder, thumbnail_entry_name(key, thumbnail->width()), {&placed, 1});
}

// Looks only for the file's presence and does not open it, so a stored entry may still be refused
// when it is read. The error code keeps is_regular_file from throwing.
bool full_entry_stored(const PictureFolders& folders, std::string_view key, int size) {
  const std::string name = full_entry_name(key, size);
  std::error_code error;
  return (!folders.baked.empty() && fs::is_regular_file(folders.baked / name, error)) ||
         (!folders.own.empty() && fs::is_regular_file(folders.own / name, error));
}

// Returns nothing if either image cannot be rasterised. A failed write is only logged: the caller
// still gets the pictures, and they are simply not found in the cache next time.
std::optional<BakedPicture> bake_picture(const fs::path& folder, std::span<const std::uint8_t> svg, int size,
                                         int thumbnail_size, int region_count, std::string_view name) {
  auto full = rasterise_picture(svg, size, region_count, name);
  if (!full) return std::nullopt;
  write_full_entry(folder, picture_key(svg), size, *full);
  // The thumbnail last: a start that finds it takes the picture as stored.
  auto thumbnail = bake_thumbnail(folder, svg, thumbnail_size, name);
  if (!thumbnail) return std::nullopt;
  return BakedPicture{std::move(*full), std::move(thumbnail)};
}

std::shared_ptr<Image> bake_thumbnail(const fs::path& folder, std::span<const std::uint8_t> svg, int size,
                                      std::string_view name) {
  auto thumbnail = rasterise_thumbnail(svg, size, name);
  if (thumbnail) write_thumbnail_entry(folder, picture_key(svg), thumbnail);
  return thumbnail;
}

// `kept` holds bare file names, as full_entry_name and thumbnail_entry_name give them, not paths.
// Everything else in the folder goes, subfolders with their contents included.
void remove_other_entries(const fs::path& folder, const std::set<std::string>& kept) {
  std::error_code error;
  if (folder.empty() || !fs::is_directory(folder, error)) return;
  std::vector<fs::path> others;
  for (const auto& item : fs::directory_iterator(folder, error)) {
    // Collected first and removed afterwards, because it is unspecified whether a directory
    // iterator notices entries deleted during the walk.
    if (!kept.count(item.path().filename().string())) others.push_back(item.path());
  }
  for (const auto& path : others) {
    fs::remove_all(path, error);
    if (error) platform::log_line("picture cache: cannot remove " + path.string());
  }
}

}  // namespace colouring
