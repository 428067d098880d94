#pragma once
// The house banner: one of the developer's other apps in a slim card, shown in the home screen's
// top bar at start.
#include "platform/ui/scene.h"
#include "scene/scene_art.h"

namespace scene {

platform::UiObject& build_house_banner_template(platform::Scene& scene, platform::UiObject& templates, SceneArt& art);

}  // namespace scene
