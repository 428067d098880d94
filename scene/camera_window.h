#pragma once
// The camera service on the hub's object with its camera window.
#include "framework/hub/tolvek.h"
#include "platform/ui/scene.h"
#include "scene/scene_art.h"

namespace scene {

void build_camera_service(platform::Scene& scene, platform::UiObject& hub_obj, tolvek::Tolvek& hub,
                          platform::UiObject& templates, SceneArt& art);

}  // namespace scene
