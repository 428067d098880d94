#pragma once
// The language service on the hub's object, the row template of its box, and the home screen's
// language button that shows the current language's flag.
#include <filesystem>

#include "framework/hub/tolvek.h"
#include "platform/ui/scene.h"
#include "scene/kit.h"
#include "scene/scene_art.h"

namespace scene {

void build_language_service(platform::Scene& scene, platform::UiObject& hub_obj, tolvek::Tolvek& hub,
                            platform::UiObject& templates, SceneArt& art, const std::filesystem::path& assets_dir);

// A round button at `place` in `parent` that opens the language box.
platform::UiObject& build_language_button(platform::Scene& scene, platform::UiObject& parent, SceneArt& art,
                                          tolvek::Tolvek& hub, const Place& place);

}  // namespace scene
