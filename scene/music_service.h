#pragma once
// The background music: the game's own loop on the home screen's player, the catalogue's icons and
// preview player on the game services, and the home screen's music button that opens the catalogue.
#include <filesystem>

#include "framework/hub/tolvek.h"
#include "platform/interfaces/audio_source.h"
#include "platform/ui/scene.h"
#include "scene/kit.h"
#include "scene/scene_art.h"

namespace scene {

void build_music_service(platform::Scene& scene, platform::UiObject& hub_obj, tolvek::Tolvek& hub,
                         platform::AudioSource& sound_bk, SceneArt& art, const std::filesystem::path& assets_dir);

// A round button at `place` in `parent` that opens the music catalogue.
platform::UiObject& build_music_button(platform::Scene& scene, platform::UiObject& parent, SceneArt& art,
                                       tolvek::Tolvek& hub, const Place& place);

}  // namespace scene
