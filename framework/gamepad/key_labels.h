#pragma once
// The names players know for the keys and buttons a gamepad button can be mapped to ("A",
// "Start", "D-pad up", "Space", "Arrow up"), localised. The key-code names stay the stored form.
#include <string>

#include "platform/interfaces/key_codes.h"

namespace platform {
class Scene;
}

namespace tolvek {

std::string key_label(const platform::Scene& scene, platform::KeyCode code);

// The name a player reads for a gamepad's id: the two built-in ones ("Keyboard", "Gamepad")
// localised, any other as it is.
std::string gamepad_name(const platform::Scene& scene, const std::string& id);

}  // namespace tolvek
