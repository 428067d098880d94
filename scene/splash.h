#pragma once
// What the window shows while the scene is being built: on a first start the pictures are drawn
// for the cache, which takes a few seconds.
#include "platform/ui/scene.h"

namespace scene {

// A full-screen "Splash" object with the game's name and a line saying what is happening. Destroy
// it once the scene is built.
platform::UiObject& build_splash(platform::Scene& scene);

}  // namespace scene
