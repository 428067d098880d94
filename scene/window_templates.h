#pragma once
// The framework's window templates as this game draws them: message, loading, input and item box
// (with its row and extension-button templates). Built under the inactive "Templates" object and
// handed to the hub.
#include "framework/hub/tolvek.h"
#include "platform/ui/scene.h"
#include "scene/scene_art.h"

namespace scene {

void build_window_templates(platform::Scene& scene, platform::UiObject& templates, tolvek::Tolvek& hub,
                            SceneArt& art);

// The house-ad window, for the ads control.
platform::UiObject& build_house_ad_template(platform::Scene& scene, platform::UiObject& templates, SceneArt& art);

}  // namespace scene
