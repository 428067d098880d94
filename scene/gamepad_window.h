#pragma once
// The gamepad customise window as this game draws it: the ten mapping buttons with their keys,
// the panel that waits for a key, and the edit-all, stop, defaults and close buttons. Every
// gamepad of the game services is cloned from it.
#include "framework/gamepad/tolvek_game.h"
#include "platform/ui/scene.h"
#include "scene/scene_art.h"

namespace scene {

void build_gamepad_template(platform::Scene& scene, platform::UiObject& templates, tolvek::Tolvek_game& game,
                            SceneArt& art);

}  // namespace scene
