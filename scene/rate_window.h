#pragma once
// The rating window's template: the store panel and the feedback panel with five stars.
#include "framework/hub/tolvek.h"
#include "platform/ui/scene.h"
#include "scene/scene_art.h"

namespace scene {

void build_rate_window(platform::Scene& scene, platform::UiObject& templates, tolvek::Tolvek& hub, SceneArt& art);

}  // namespace scene
