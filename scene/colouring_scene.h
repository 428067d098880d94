#pragma once
// The whole authored scene of the colouring game: "Templates" (inactive, the window and item
// templates), "Canvas" (the screen: home panel, picture stage, painting panel; windows open on
// top), "Tolvek" (the framework hub, configured as a game against the development server) and
// "App" (the home-screen and painting-screen controllers).
#include <filesystem>

#include "platform/ui/scene.h"

namespace scene {

struct SceneSettings {
  std::filesystem::path assets_dir;  // pictures, icons and shapes
  int localhost_port = 8765;         // the development server on the loopback host
  int picture_pixels = 1024;         // pictures are rasterised at this size, square
  int thumbnail_pixels = 0;          // and their thumbnails at this one; 0: as this screen shows them
  std::filesystem::path baked_pictures;  // the pictures' entries the build baked; empty: none
  bool develop = false;                  // the framework's development mode
  // The start-up test asks the development server, and the home screen shows an offline pill while
  // it does not answer; off for a scene played with no server on purpose.
  bool watch_server = true;
};

// Builds the scene into `scene`, whose services must be attached (the picture cache lives in its
// data folder). Pictures not baked are drawn in the background with the home screen up.
// The "App" object starts the hub on its first frame.
void build_colouring_scene(platform::Scene& scene, const SceneSettings& settings);
// Writes what the game keeps that is not on disk yet (the open picture's progress) and waits for
// it: the program calls this once its frames are over, before the scene goes.
void end_colouring_scene(platform::Scene& scene);

}  // namespace scene
