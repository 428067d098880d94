#pragma once
// The parts of bringing a picture in that the scene authors: the preview window (the lines found,
// the "more or fewer lines" slider, Cancel and Add picture), the home grid's "My pictures" caption
// and "Add picture" tile, and the import's component on "App".
#include "game/apps.h"
#include "platform/ui/scene.h"
#include "scene/kit.h"

namespace tolvek {
class Tolvek;
}

namespace scene {

void build_picture_import(platform::Scene& scene, platform::UiObject& templates, colouring::Apps& apps,
                          tolvek::Tolvek& hub, SceneArt& art, int picture_size);

}  // namespace scene
