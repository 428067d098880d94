#pragma once
// The home panel: the title bar with the level badge and the service buttons, and the scrolling
// grid of picture thumbnails.
#include "game/apps.h"
#include "platform/ui/scene.h"
#include "scene/scene_art.h"

namespace scene {

void build_home_panel(platform::Scene& scene, platform::UiObject& canvas, platform::UiObject& templates,
                      colouring::Apps& apps, SceneArt& art);

}  // namespace scene
