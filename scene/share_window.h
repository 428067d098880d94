#pragma once
// The share window's template: tip, link field and the grid of share-target buttons.
#include "framework/hub/tolvek.h"
#include "platform/ui/scene.h"
#include "scene/scene_art.h"

namespace scene {

void build_share_window(platform::Scene& scene, platform::UiObject& templates, tolvek::Tolvek& hub, SceneArt& art);

}  // namespace scene
