#pragma once
// The scene's icons and panel shapes, loaded once each from the game's art folder. A missing
// file gives an empty picture (and a log line), so the scene still builds.
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "platform/image/image.h"

namespace scene {

class SceneArt {
 public:
  explicit SceneArt(std::filesystem::path assets_dir) : dir_(std::move(assets_dir)) {}

  // A white glyph (the tint colours it), crisp up to 1.5x the reference screen.
  platform::PictureRef icon(const std::string& name);
  // A white 9-slice shape whose corners are `corner` layout units across.
  platform::PictureRef shape(const std::string& name, float corner);

 private:
  std::filesystem::path dir_;
  std::map<std::string, platform::PictureRef> icons_;
  std::map<std::pair<std::string, int>, platform::PictureRef> shapes_;
};

}  // namespace scene
