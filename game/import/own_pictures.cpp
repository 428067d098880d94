/*
 * Keeps finished pictures as folders on disk, lists them and removes them. Storing derives a key
 * from the picture's pixels, writes all parts into a folder with the partial prefix and renames it
 * to its final name; listing reads each picture.json back and sorts the results. The functions
 * share no state but the disk. Listing deletes the partial folders it meets, so it must not
 * overlap a store in progress.
 */
#include "game/import/own_pictures.h"

#include <algorithm>
#include <chrono>

#include <fcntl.h>
#include <unistd.h>

#include "game/art_paths.h"
#include "game/picture_cache.h"
#include "game/pixel_pack.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/store/data_folder.h"
#include "platform/store/file_write.h"

namespace colouring::import {
namespace {

namespace fs = std::filesystem;

// Stored keys begin with "own-", so a finished folder cannot be mistaken for a partial one.
constexpr std::string_view kPartial = ".partial-";
constexpr std::uint64_t kMaxInfoBytes = 4096;

void log_own(const std::string& line) { platform::log_line("my pictures: " + line); }

// Yields a picture only when all three fields are present with the right JSON type. The key comes
// from the folder's name, not from the JSON.
std::optional<OwnPicture> read_info(const fs::path& folder) {
  std::vector<std::uint8_t> bytes;
  if (read_whole_file(folder / "picture.json", kMaxInfoBytes, bytes) != FileRead::ok) return std::nullopt;
  const auto json = platform::parse_json(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!json || !json->is_object()) return std::nullopt;
  OwnPicture p;
  p.key = folder.filename().string();
  p.folder = folder;
  const auto title = json->find("title");
  const auto regions = json->find("regions");
  const auto added = json->find("added");
  if (title == json->end() || !title->is_string() || regions == json->end() || !regions->is_number_integer() ||
      added == json->end() || !added->is_number_integer())
    return std::nullopt;
  p.title = title->get<std::string>();
  p.regions = regions->get<int>();
  p.added = added->get<std::int64_t>();
  // The upper bound is the limit build_picture() gives find_regions(), so both must change
  // together.
  if (p.regions <= 0 || p.regions > kMaxImportRegions) return std::nullopt;
  return p;
}

// The rename is on disk once the folder holding it is synced.
void sync_folder(const fs::path& folder) {
  // Best effort: the rename has already happened, so a folder that cannot be opened is no failure
  // of the store.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::vector<OwnPicture> list_own_pictures(const fs::path& data_root) {
  std::vector<OwnPicture> pictures;
  if (data_root.empty()) return pictures;
  const fs::path root = data_root / kOwnPicturesFolder;
  std::error_code error;
  // With an error code passed, a root that does not exist yet gives an empty loop instead of an
  // exception.
  for (const auto& item : fs::directory_iterator(root, error)) {
    const std::string name = item.path().filename().string();
    if (name.starts_with(kPartial)) {
      fs::remove_all(item.path(), error);  // a picture a crash left half written
      continue;
    }
    if (!item.is_directory(error)) continue;
    if (auto info = read_info(item.path())) pictures.push_back(std::move(*info));
    else log_own(name + " is unusable and is skipped");
  }
  // Directory order is unspecified; the key breaks ties between equal times so that the order is
  // the same at every start.
  std::sort(pictures.begin(), pictures.end(), [](const OwnPicture& a, const OwnPicture& b) {
    return a.added != b.added ? a.added < b.added : a.key < b.key;
  });
  return pictures;
}

std::optional<OwnPicture> store_own_picture(const fs::path& data_root, std::span<const std::uint8_t> source,
                                            std::string_view title, const BuiltPicture& built) {
  if (data_root.empty()) return std::nullopt;
  const auto avatar = built.raster.avatar;
  const int size = avatar->width();
  // The key of the picture's own pixels: the same file with other lines is another picture.
  const std::vector<PlacedImage> whole{{avatar, {0, 0, size, size}}};
  const std::string key = "own-" + picture_key(pack_images(whole));
  const fs::path root = data_root / kOwnPicturesFolder;
  const fs::path folder = root / key;
  std::error_code error;
  // When the same pixels are already kept, the stored title and time are returned and the new
  // title and source bytes are dropped.
  if (auto kept = fs::is_directory(folder, error) ? read_info(folder) : std::nullopt) return kept;

  const fs::path partial = root / (std::string(kPartial) + key);
  // Files left from an earlier failed attempt must not mix with the new ones.
  fs::remove_all(partial, error);
  // The folder field names the final place, which holds the picture only after the rename below.
  OwnPicture picture{key, std::string(title), int(built.raster.regions.size()),
                     std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count(),
                     folder};
  platform::Json info{{"title", picture.title}, {"regions", picture.regions}, {"added", picture.added}};
  const std::string info_text = platform::to_json_text(info);
  // create_directories() returns false for a folder that already exists, hence the second test.
  const bool written = fs::create_directories(partial, error) || fs::is_directory(partial, error);
  const bool all = written && platform::DataFolder(partial).write("source", source) &&
                   write_full_entry(partial, key, size, built.raster) &&
                   write_thumbnail_entry(partial, key, built.thumbnail) &&
                   platform::DataFolder(partial).write("picture.json", info_text);
  if (!all) {
    fs::remove_all(partial, error);
    log_own("cannot write " + key);
    return std::nullopt;
  }
  // Both names lie in the same root, so this is a rename within one folder and no copying of data.
  fs::rename(partial, folder, error);
  if (error) {
    log_own("cannot put " + key + " in place: " + error.message());
    fs::remove_all(partial, error);
    return std::nullopt;
  }
  sync_folder(root);
  return picture;
}

bool remove_own_picture(const OwnPicture& picture) {
  std::error_code error;
  // A folder that is already gone sets no error, so removing it again still reports success.
  fs::remove_all(picture.folder, error);
  if (error) log_own("cannot remove " + picture.key + ": " + error.message());
  return !error;
}

}  // namespace colouring::import
