#pragma once
// The exit prompt's template: the question, "Yes" and "No", and the developer's other apps' icons.
#include "framework/hub/tolvek.h"
#include "platform/ui/scene.h"
#include "scene/scene_art.h"

namespace scene {

void build_exit_prompt(platform::Scene& scene, platform::UiObject& templates, tolvek::Tolvek& hub, SceneArt& art);

}  // namespace scene
