#pragma once
// The background music: the game's own loop on the home screen's player, and the catalogue's icons
// and preview player on the game services.
#include <filesystem>

#include "framework/hub/tolvek.h"
#include "platform/interfaces/audio_source.h"
#include "platform/ui/scene.h"
#include "scene/kit.h"
#include "scene/scene_art.h"

namespace scene {

void build_music_service(platform::Scene& scene, platform::UiObject& hub_obj, tolvek::Tolvek& hub,
                         platform::AudioSource& sound_bk, SceneArt& art, const std::filesystem::path& assets_dir);

}  // namespace scene
