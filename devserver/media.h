#pragma once
// The folder of served files: flags, icons, avatars and music tracks. Every file is named by the
// server as "<kind>/<name>.<png|mp3>" (a media path); no name from a request ever reaches the disk.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace devserver {

class Media {
 public:
  explicit Media(std::filesystem::path root) : root_(std::move(root)) {}

  // True for "<kind>/<name>.<ext>" with kind one of flags, icons, avatars, music; name of 1 to 64
  // characters from a-z, 0-9, "-" and "_"; ext png or mp3.
  static bool valid_path(std::string_view media_path);
  // The HTTP content type for a valid path's extension.
  static std::string content_type(std::string_view media_path);

  // Each of these refuses (false or nothing) an invalid path.
  bool exists(std::string_view media_path) const;
  // Written to a temporary file and renamed, so a reader never sees half a file.
  bool write(std::string_view media_path, std::span<const std::uint8_t> bytes) const;
  std::optional<std::string> read(std::string_view media_path) const;
  bool remove(std::string_view media_path) const;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// The URL path under which a media path is served: "/media/" + media path.
std::string media_url_path(std::string_view media_path);

}  // namespace devserver
