#pragma once
// The painting panel: the progress bar, the tool column (brush, bucket, brush size, reset), the
// zoom column, the colour tray with the colour-box button, the home and view buttons, and the
// brush canvas with its line drawing. The picture stage lies under it. In portrait the zoom
// column becomes a bar along the top, the tool column a bar along the bottom with the colour tray
// (two rows) above it, and the picture is larger.
#include "game/apps.h"
#include "game/paint_manager.h"
#include "platform/ui/scene.h"
#include "scene/scene_art.h"

namespace scene {

class Orientation_Layout;

// The stage's place on the painting screen (the brush canvas takes the same place).
platform::UiObject& build_picture_stage_node(platform::Scene& scene, platform::UiObject& canvas,
                                             Orientation_Layout& layout);

void build_painting_panel(platform::Scene& scene, platform::UiObject& canvas, platform::UiObject& templates,
                          colouring::Apps& apps, colouring::Paint_Manager& paint, SceneArt& art,
                          Orientation_Layout& layout);

}  // namespace scene
