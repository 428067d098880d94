#pragma once
// The painting screen's picture actions at the foot of the zoom column (at the right end of the
// zoom bar in portrait): save the coloured picture
// as a PNG file, and "what's left" (the regions still to colour), with the marks it lays over the
// picture stage. The print button stands in the top corner beside the view button.
#include "game/apps.h"
#include "game/paint_manager.h"
#include "platform/ui/scene.h"
#include "scene/scene_art.h"

namespace scene {

class Orientation_Layout;

// `column` is the painting panel's zoom column; the stage is `apps.obj_pic`.
void build_picture_actions(platform::Scene& scene, platform::UiObject& column, colouring::Apps& apps,
                           colouring::Paint_Manager& paint, SceneArt& art, Orientation_Layout& layout);

// The print button at `corner` from the panel's top-right corner (its top middle).
void build_print_button(platform::Scene& scene, platform::UiObject& panel, colouring::Apps& apps,
                        colouring::Paint_Manager& paint, SceneArt& art, platform::Vec2 corner);

}  // namespace scene
