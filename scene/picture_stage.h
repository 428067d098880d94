#pragma once
// The picture stage: one object per catalogue picture, each with its paper, its regions (tinted
// shapes that take taps) and its line drawing laid over them. The objects start with the
// thumbnail alone; the shelf fills in a picture's full-size art when it opens.
#include "game/apps.h"
#include "game/picture_shelf.h"
#include "platform/ui/scene.h"
#include "scene/scene_art.h"

namespace scene {

// Fills `stage` with the shelf's pictures and lists them on `apps` in catalogue order; adds the frame
// around the region a gamepad highlights.
void build_picture_stage(platform::Scene& scene, platform::UiObject& stage, colouring::Picture_Shelf& shelf,
                         colouring::Apps& apps, SceneArt& art);

}  // namespace scene
