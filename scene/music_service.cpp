/*
 * Sets up two looping players at one volume: the home screen's, which gets the music file, and a
 * second on the hub object, which goes to the game service along with the music icons.
 */
#include "scene/music_service.h"

#include "framework/gamepad/tolvek_game.h"
#include "game/art_paths.h"
#include "platform/interfaces/audio.h"
#include "scene/style.h"

namespace scene {

using namespace platform;

namespace {
constexpr float kMusicVolume = 0.6f;  // under the clicks
}  // namespace

void build_music_service(Scene& scene, UiObject& hub_obj, tolvek::Tolvek& hub, AudioSource& sound_bk, SceneArt& art,
                         const std::filesystem::path& assets_dir) {
  sound_bk.set_loop(true);
  sound_bk.set_volume(kMusicVolume);
  Audio* audio = scene.services().audio;
  // Without an audio service or a readable file the player keeps its loop and volume but gets no
  // clip here.
  if (const auto wav = colouring::read_art_file(assets_dir / "sounds" / "music_bk.wav"); audio && wav)
    sound_bk.set_clip(audio->clip_from_bytes(*wav));
  tolvek::Tolvek_game* game = hub.game.get();
  // The background player is set up by now; without a game service just the second player and the
  // icons are left out.
  if (!game) return;
  auto& preview = hub_obj.add_component<AudioSource>();
  preview.set_loop(true);
  preview.set_volume(kMusicVolume);
  game->sound_bk_game_test = &preview;
  game->icon_list_music_game = art.icon("music");
  game->icon_play_music_game = art.icon("play");
  game->icon_pause_music_game = art.icon("pause");
  game->icon_waiting_music_game = art.icon("waiting");
}

}  // namespace scene
