/*
 * Stores and reads media files below one root folder, addressed by paths of the form
 * kind/name.ext. exists(), read(), write() and remove() each pass the path through valid_path()
 * before they touch the disk, so a refused path looks the same as a missing file or a failed
 * write. Files are replaced by a rename, so readers see the old content or the new, not a mixture.
 */
#include "devserver/media.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "devserver/log.h"

namespace devserver {
namespace {

constexpr std::array<std::string_view, 4> kKinds = {"flags", "icons", "avatars", "music"};

std::string random_hex() {
  std::random_device random;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%08x%08x", random(), random());
  return hex;
}

bool valid_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

// Splits at the first slash and the last dot, then checks the parts. "icons/a-1.png" passes;
// "icons/../x.png" fails because its stem "../x" holds dots and a slash, and "icons/A.png" fails
// on the capital.
bool Media::valid_path(std::string_view media_path) {
  const auto slash = media_path.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view kind = media_path.substr(0, slash);
  const std::string_view file = media_path.substr(slash + 1);
  bool known_kind = false;
  for (std::string_view k : kKinds) known_kind = known_kind || k == kind;
  const auto dot = file.rfind('.');
  // The dot's position is the length of the stem, which must be 1 to 64 characters.
  if (!known_kind || dot == std::string_view::npos || dot == 0 || dot > 64) return false;
  const std::string_view ext = file.substr(dot + 1);
  if (ext != "png" && ext != "mp3") return false;
  for (char c : file.substr(0, dot)) {
    if (!valid_name_char(c)) return false;
  }
  return true;
}

// Expects a path that valid_path() accepts, where anything but .mp3 is a .png.
std::string Media::content_type(std::string_view media_path) {
  return media_path.ends_with(".mp3") ? "audio/mpeg" : "image/png";
}

bool Media::exists(std::string_view media_path) const {
  std::error_code error;
  return valid_path(media_path) && std::filesystem::is_regular_file(root_ / media_path, error);
}

bool Media::write(std::string_view media_path, std::span<const std::uint8_t> bytes) const {
  if (!valid_path(media_path)) return false;
  const std::filesystem::path target = root_ / media_path;
  // Named for this write alone: servers sharing the folder may write the same file at once.
  const std::filesystem::path temporary = target.string() + "." + random_hex() + ".part";
  std::error_code error;
  std::filesystem::create_directories(target.parent_path(), error);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out.flush()) {
      log("media: cannot write " + std::string(media_path));
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  // The temporary file lies in the target's folder, so the rename stays within one file system and
  // replaces an existing file in one step. Until then its ".part" ending keeps it out of reach of
  // read(), as valid_path() refuses it.
  std::filesystem::rename(temporary, target, error);
  if (error) {
    log("media: cannot store " + std::string(media_path) + ": " + error.message());
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

std::optional<std::string> Media::read(std::string_view media_path) const {
  if (!valid_path(media_path)) return std::nullopt;
  std::ifstream in(root_ / media_path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // An empty file gives "", which differs from the nullopt of one that cannot be opened.
  return std::move(bytes).str();
}

// False also when there was no such file to remove.
bool Media::remove(std::string_view media_path) const {
  std::error_code error;
  return valid_path(media_path) && std::filesystem::remove(root_ / media_path, error);
}

std::string media_url_path(std::string_view media_path) {
  return "/media/" + std::string(media_path);
}

}  // namespace devserver
