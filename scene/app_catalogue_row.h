#pragma once
// The catalogue box's app row: icon, name, and buttons that open or share the app's page on the
// framework's store.
#include "framework/hub/tolvek.h"
#include "platform/ui/scene.h"
#include "scene/scene_art.h"

namespace scene {

void build_app_catalogue_row(platform::Scene& scene, platform::UiObject& templates, tolvek::Tolvek& hub, SceneArt& art);

}  // namespace scene
