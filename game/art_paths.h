#pragma once
// Where the game's art lives: the assets folder of the source tree (TOLVEK_ASSETS_DIR, set by the
// build), or the folder named by the environment variable TOLVEK_ASSETS when that is set.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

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

}  // namespace colouring
