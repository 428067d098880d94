#pragma once
// The user service on the hub's object with its login and lost-password windows and the rows of
// its account boxes, and the game services' ranking rows and badges.
#include <filesystem>

#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/tolvek.h"
#include "platform/ui/scene.h"
#include "scene/scene_art.h"

namespace scene {

// After the window templates: the extra profile rows are the item box's own rows.
void build_user_service(platform::Scene& scene, platform::UiObject& hub_obj, tolvek::Tolvek& hub,
                        platform::UiObject& templates, SceneArt& art);
void build_rankings(platform::Scene& scene, tolvek::Tolvek_game& game, platform::UiObject& templates, SceneArt& art,
                    const std::filesystem::path& assets_dir);

}  // namespace scene
