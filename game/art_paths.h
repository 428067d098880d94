#pragma once
// Where the game's art lives: the assets folder of the source tree (TOLVEK_ASSETS_DIR, set by the
// build), or the folder named by the environment variable TOLVEK_ASSETS when that is set.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace colouring {

inline std::filesystem::path assets_dir() {
  if (const char* env = std::getenv("TOLVEK_ASSETS"); env && *env) return env;
#ifdef TOLVEK_ASSETS_DIR
  return TOLVEK_ASSETS_DIR;
#else
  return "assets";
#endif
}

// An icon of assets/icons by name ("brush", "zoom_in", ...).
inline std::filesystem::path icon_file(std::string_view name) {
  return assets_dir() / "icons" / (std::string(name) + ".svg");
}

// A panel or button shape of assets/ui by name ("panel", "button", "circle", ...).
inline std::filesystem::path ui_shape_file(std::string_view name) {
  return assets_dir() / "ui" / (std::string(name) + ".svg");
}

// The bytes of an art file; nothing, with a log line, when it cannot be read.
std::optional<std::vector<std::uint8_t>> read_art_file(const std::filesystem::path& path);

}  // namespace colouring
