#pragma once
// The parts of the picture packs that the scene authors: the home grid's "More pictures" tile, the
// caption over a pack's pictures, and the packs' component on "App".
#include "game/apps.h"
#include "platform/ui/scene.h"
#include "scene/kit.h"

namespace tolvek {
class Tolvek;
}

namespace scene {

void build_picture_packs(platform::Scene& scene, platform::UiObject& templates, colouring::Apps& apps,
                         tolvek::Tolvek& hub, SceneArt& art);

}  // namespace scene
