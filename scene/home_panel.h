#pragma once
// The home panel: the title bar with the level badge and the service buttons, and the scrolling
// grid of picture thumbnails.
#include "game/apps.h"
#include "platform/ui/scene.h"
#include "scene/scene_art.h"

namespace scene {

// How wide a thumbnail's picture is shown, in layout units of the 1280x720 reference screen.
inline constexpr float kThumbnailUnits = 180;

void build_home_panel(platform::Scene& scene, platform::UiObject& canvas, platform::UiObject& templates,
                      colouring::Apps& apps, SceneArt& art);

}  // namespace scene
