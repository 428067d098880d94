#pragma once
// The language service on the hub's object and the row template of its box.
#include <filesystem>

#include "framework/hub/tolvek.h"
#include "platform/ui/scene.h"
#include "scene/kit.h"
#include "scene/scene_art.h"

namespace scene {

void build_language_service(platform::Scene& scene, platform::UiObject& hub_obj, tolvek::Tolvek& hub,
                            platform::UiObject& templates, SceneArt& art, const std::filesystem::path& assets_dir);

}  // namespace scene
