#pragma once
// The window that celebrates a finished picture, for the home screen's controller.
#include <filesystem>

#include "game/apps.h"
#include "platform/ui/scene.h"
#include "scene/scene_art.h"

namespace scene {

void build_finish_window(platform::Scene& scene, platform::UiObject& templates, colouring::Apps& apps, SceneArt& art,
                         const std::filesystem::path& assets_dir);

}  // namespace scene
