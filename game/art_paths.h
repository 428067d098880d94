#pragma once
// Where the game's art lives: the folder named by the environment variable TOLVEK_ASSETS when that
// is set, else the installed data when the program runs from an installation, else the assets
// folder of the source tree (TOLVEK_ASSETS_DIR, set by the build). Beside it, the pictures' raster
// cache baked by the build: TOLVEK_BAKED_PICTURES, the installed copy, or the build tree's
// (TOLVEK_BAKED_PICTURES_DIR).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace colouring {

std::filesystem::path assets_dir();

// Pictures are drawn at this size, square: sharp on the stage of a 1920x1080 window.
inline constexpr int kPicturePixels = 1024;
// The build bakes the thumbnails at the sizes the home screen shows them on a 1280x720 and a
// 1920x1080 screen (180 layout units across); other screens draw theirs in the background.
inline constexpr int kBakedThumbnailPixels[] = {180, 270};

// Empty when this build baked nothing and the environment names no folder.
std::filesystem::path baked_pictures_dir();

// The data of an installed game, <prefix>/share/tolvek-colouring beside the <prefix>/bin the
// running program is in; empty when the program does not run from an installation (a build tree).
std::filesystem::path installed_data_dir();

// An icon of assets/icons by name ("brush", "zoom_in", ...).
inline std::filesystem::path icon_file(std::string_view name) {
  return assets_dir() / "icons" / (std::string(name) + ".svg");
}

// A panel or button shape of assets/ui by name ("panel", "button", "circle", ...).
inline std::filesystem::path ui_shape_file(std::string_view name) {
  return assets_dir() / "ui" / (std::string(name) + ".svg");
}

inline constexpr std::uint64_t kMaxArtFileBytes = std::uint64_t(64) << 20;

enum class FileRead { ok, missing, too_large, failed };

// The whole file in one buffer sized from the file itself; its size is checked against
// `max_bytes` before anything is allocated. Logs nothing.
FileRead read_whole_file(const std::filesystem::path& path, std::uint64_t max_bytes,
                         std::vector<std::uint8_t>& out);

// The bytes of an art file; nothing, with a log line, when it cannot be read.
std::optional<std::vector<std::uint8_t>> read_art_file(const std::filesystem::path& path);

}  // namespace colouring
