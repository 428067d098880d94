#include "scene/scene_art.h"

#include <memory>

#include "game/picture_catalogue.h"

namespace scene {

namespace {
constexpr int kIconPixels = 128;
// Shapes are 96-unit drawings with 32-unit borders, rendered at twice that in pixels.
constexpr int kShapePixels = 192;
constexpr float kShapeBorderUnits = 32;
constexpr float kShapeBorderPixels = kShapeBorderUnits * kShapePixels / 96;
}  // namespace

platform::PictureRef SceneArt::icon(const std::string& name) {
  auto [it, added] = icons_.try_emplace(name);
  if (added) it->second = colouring::load_icon(dir_ / "icons" / (name + ".svg"), kIconPixels);
  return it->second;
}

platform::PictureRef SceneArt::shape(const std::string& name, float corner) {
  auto [it, added] = shapes_.try_emplace({name, int(corner)});
  if (!added) return it->second;
  auto loaded = colouring::load_ui_shape(dir_ / "ui" / (name + ".svg"), kShapePixels, kShapeBorderUnits);
  if (!loaded || corner <= 0) return it->second = loaded;
  // The renderer draws a border of b pixels as b * 100 / pixels_per_unit layout units.
  auto sized = std::make_shared<platform::Picture>(*loaded);
  sized->pixels_per_unit = kShapeBorderPixels * 100.0f / corner;
  return it->second = sized;
}

}  // namespace scene
