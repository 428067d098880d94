#pragma once
// The app's persistent data folder: files addressed by relative names inside one root folder.
//
// A name is a relative path ("music_bk", "photos/img_photo_3"); a name that is empty, absolute,
// has a ".." component or means the root itself is refused with a log line and the call fails.
// The check is on the name only: links inside the folder are followed.
// Files are written whole and atomically (a temporary ".partial-*" file beside the target, fsync,
// rename), so a failed write leaves the earlier file as it was; they are readable by the user
// only (0600).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

class DataFolder {
 public:
  explicit DataFolder(std::filesystem::path root);

  // $XDG_DATA_HOME/<app_name>, or ~/.local/share/<app_name> when that is unset or relative; empty
  // (and logged) when app_name is not a plain folder name or no home folder is known.
  static std::filesystem::path default_for_app(std::string_view app_name);

  const std::filesystem::path& root() const { return root_; }
  // The full path of a name, or nothing when the name is refused.
  std::optional<std::filesystem::path> path_of(std::string_view name) const;

  // Creates missing folders on the way to the file.
  bool write(std::string_view name, std::span<const std::uint8_t> bytes) const;
  bool write(std::string_view name, std::string_view text) const;
  // Nothing when the file is missing or unreadable (the latter is logged).
  std::optional<std::vector<std::uint8_t>> read(std::string_view name) const;
  // True for an existing file; a folder is not a file.
  bool exists(std::string_view name) const;
  // Removes a file or an empty folder; a missing name is no error.
  bool remove(std::string_view name) const;
  // Creates the folder and its missing parents; an existing folder is no error.
  bool create_folder(std::string_view name) const;
  // Removes every file and folder in the root except the top-level names `keep` answers true for,
  // and the root itself when nothing is kept; false (logged) when something could not be removed.
  bool remove_all(const std::function<bool(std::string_view name)>& keep = {}) const;

 private:
  std::optional<std::filesystem::path> resolve(std::string_view name,
                                               std::string_view action) const;

  std::filesystem::path root_;
};

}  // namespace platform
