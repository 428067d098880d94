// The game services' background music: the catalogue of the server's tracks, one preview at a
// time, the picked track stored as "music_bk" and played on this and every later start, and the
// game's own music otherwise.
#include <system_error>

#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/box.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/window_loading.h"
#include "framework/lang/localized.h"
#include "framework/net/server_list.h"
#include "platform/base/json.h"
#include "platform/store/data_folder.h"
#include "platform/ui/scene.h"

namespace tolvek {

using platform::Json;
using platform::Ref;

namespace {

constexpr const char* kMusicFile = "music_bk";

bool is_track(const Json& element) {
  return element.is_object() && element.contains("name") && element.contains("link") && element.contains("id");
}

void set_row_icon(const Ref<Tolvek_Box_Item>& row, const platform::PictureRef& icon) {
  if (row) row->set_icon(icon);
}

}  // namespace

// --- the catalogue ---

void Tolvek_game::show_list_music_game(Tolvek_Box_Item* setting_row) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  box_setting_item_bkmusic = setting_row;
  Ref<Tolvek_game> self(this);
  hub->send(hub->frm_act("list_music_game"), [self](const std::string& data) {
    if (self) self->act_show_list_music_game(data);
  }, nullptr);
}

void Tolvek_game::act_show_list_music_game(const std::string& s_data) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  if (sound_bk_game) sound_bk_game->stop();
  Tolvek_Box* box = hub->Create_Box(localized(scene(), "bk_music_games", "Background music"), icon_list_music_game);
  box_list_music_game = box;
  if (!box) return;
  Ref<Tolvek_game> self(this);
  box->set_act_before_closing([self] {
    if (self) self->act_close_list_music();
  });
  const auto list = read_server_list(*hub, "music catalogue", "tracks", s_data, kMaxTrackRows);
  list_link_music_bk.clear();
  item_bk_music_play = nullptr;
  id_select_play_bk_music.clear();
  const std::string free = localized(scene(), "music_free", "Free");
  for (std::size_t i = 0; list && i < list->size(); ++i) {
    const Json& track = (*list)[i];
    if (!is_track(track)) {
      hub->log_failure("music catalogue: track " + std::to_string(i) + " is not a track; the list ends there");
      break;
    }
    const std::string id = platform::member_text(track, "id");
    Tolvek_Box_Item* row = box->create_item("item_bk_music_" + std::to_string(i));
    if (!row) break;
    row->set_icon(icon_list_music_game);
    row->set_title(platform::member_text(track, "name"));
    list_link_music_bk.push_back(platform::member_text(track, "link"));
    if (Tolvek_Box_Btn_Item* play = row->create_item()) {
      play->set_icon(icon_play_music_game);
      play->set_color(hub->color_highlight);
      Ref<Tolvek_Box_Item> row_ref(row);
      play->set_act([self, row_ref, i, id] {
        if (self && row_ref) self->play_item_music_background_game(*row_ref, int(i), id);
      });
    }
    row->set_tip(free);
    row->set_act([self, id, i] {
      if (self) self->act_change_bk_music_game(id, int(i));
    });
    box->update_color_table_row();
  }
  if (hub->type_control != TypeControl::None && box->UI) {
    set_list_button_gamepad_console(box->UI->get_list_btn());
    set_scrollRect_gamepad_consoles(box->UI->scrollRect.get());
  }
}

void Tolvek_game::act_close_list_music() {
  if (sound_bk_game_test) sound_bk_game_test->stop();
  const Tolvek* hub = tolvek.get();
  if (!sound_bk_game) return;
  if (hub && hub->get_status_sound()) {
    sound_bk_game->play();
  } else {
    sound_bk_game->stop();
  }
}

// --- previews ---

void Tolvek_game::play_item_music_background_game(Tolvek_Box_Item& item_muic_bk, int index_links,
                                                  const std::string& id_music_bk) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  if (id_music_bk == id_select_play_bk_music) {
    if (sound_bk_game_test) sound_bk_game_test->stop();
    set_row_icon(item_bk_music_play, icon_list_music_game);
    id_select_play_bk_music.clear();
    return;
  }
  if (item_bk_music_play) {
    if (sound_bk_game_test) sound_bk_game_test->stop();
    // A download still running for the last preview ends first, so its track never plays here.
    if (Tolvek_Window_Loading* previous = loading_preview.get()) previous->close();
    set_row_icon(item_bk_music_play, icon_list_music_game);
  }
  if (index_links < 0 || std::size_t(index_links) >= list_link_music_bk.size()) return;
  item_bk_music_play = &item_muic_bk;
  id_select_play_bk_music = id_music_bk;
  data_music_temp.reset();  // the bytes held belong to the track selected for preview, or are none
  hub->log("id_select_play_bk_music:" + id_music_bk);
  item_muic_bk.set_icon(icon_waiting_music_game);
  Ref<Tolvek_game> self(this);
  // The selection holds only while the download runs or after it played: a failed or cancelled
  // preview clears it (the window's cancel runs on success too, so success selects again).
  Tolvek_Window_Loading* l = hub->get_mp3(
      list_link_music_bk[std::size_t(index_links)],
      [self, id_music_bk](const Mp3Download& download) {
        if (!self) return;
        self->id_select_play_bk_music = id_music_bk;
        self->act_play_music(download);
      },
      [self] {
        if (self) self->act_cancel_play_music();
      });
  loading_preview = l;
  if (Tolvek_Window_Loading* window = loading_preview.get()) {
    window->set_act_cancel_session([self] {
      if (self) self->act_cancel_play_music();
    });
  }
}

void Tolvek_game::act_cancel_play_music() {
  set_row_icon(item_bk_music_play, icon_list_music_game);
  id_select_play_bk_music.clear();
}

void Tolvek_game::act_play_music(const Mp3Download& download) {
  set_row_icon(item_bk_music_play, icon_pause_music_game);
  data_music_temp = download.bytes;
  if (sound_bk_game_test) {
    sound_bk_game_test->set_clip(download.clip);
    sound_bk_game_test->play();
  }
}

// --- picking a track ---

void Tolvek_game::act_change_bk_music_game(const std::string& id_change_bk_music, int index_link_bk_music) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  if (id_change_bk_music == id_select_play_bk_music && data_music_temp) {
    const std::vector<std::uint8_t> bytes = *data_music_temp;
    store_and_play_bk_music(bytes);
    return;
  }
  if (index_link_bk_music < 0 || std::size_t(index_link_bk_music) >= list_link_music_bk.size()) return;
  Ref<Tolvek_game> self(this);
  hub->get_mp3(list_link_music_bk[std::size_t(index_link_bk_music)], [self](const Mp3Download& download) {
    if (self) self->download_and_set_bk_music(download);
  }, nullptr);
}

void Tolvek_game::download_and_set_bk_music(const Mp3Download& download) { store_and_play_bk_music(download.bytes); }

void Tolvek_game::store_and_play_bk_music(std::span<const std::uint8_t> bytes) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  if (!hub->get_tool().save_file(kMusicFile, bytes)) {
    hub->log_failure("music: the picked track could not be stored; the music stays as it was");
    return;
  }
  load_bk_music(sound_bk_game.get());
  if (Tolvek_Box_Item* row = box_setting_item_bkmusic.get()) row->set_change_status(true);
  if (Tolvek_Box* box = box_list_music_game.get()) box->close();
}

// --- playing ---

void Tolvek_game::load_bk_music(platform::AudioSource* audio_bk_music) {
  sound_bk_game = audio_bk_music;
  if (!audio_bk_music) return;
  if (!own_music) own_music = audio_bk_music->clip();
  const Tolvek* hub = tolvek.get();
  if (hub && hub->get_tool().check_file_exist(kMusicFile)) {
    if (const platform::DataFolder* data = scene().services().data) {
      if (const auto path = data->path_of(kMusicFile)) tasks().start(downloadAudio("file://" + path->string()));
      return;
    }
  }
  play_own_bk_music();
}

void Tolvek_game::play_own_bk_music() {
  platform::AudioSource* player = sound_bk_game.get();
  if (!player || !own_music) return;  // a player without audio is left alone
  if (player->clip() != own_music) player->set_clip(own_music);
  const Tolvek* hub = tolvek.get();
  if (hub && hub->get_status_sound()) {
    player->play();
  } else {
    player->stop();
  }
}

// The stored file is read a frame later, as a download would arrive: a catalogue that closes
// after a pick (restarting or stopping the player by the sound flag) has closed by then, and the
// picked track plays whatever the flag says. A file that is too large or is not audio (a broken
// download) is logged and the game's own music plays instead, so the game is never silent
// without a word.
platform::FrameTask Tolvek_game::downloadAudio(std::string url_audio) {
  co_await platform::next_frame();
  Tolvek* hub = tolvek.get();
  platform::Audio* audio = scene().services().audio;
  platform::AudioSource* player = sound_bk_game.get();
  if (!hub || !audio || !player) co_return;
  platform::AudioClipRef clip;
  std::error_code size_error;
  const auto path = platform::file_url_path(url_audio);
  const auto size = path ? std::filesystem::file_size(std::string(*path), size_error) : 0;
  if (path && !size_error && size <= kMaxTrackBytes) clip = audio->clip_from_url(url_audio);
  if (!clip) {
    hub->log_failure("music: the stored track \"" + std::string(kMusicFile) +
                     "\" cannot be played; the game's own music plays instead");
    play_own_bk_music();
    co_return;
  }
  player->set_clip(std::move(clip));
  player->play();
}

void Tolvek_game::delete_bk_music() {
  const Tolvek* hub = tolvek.get();
  if (hub && hub->get_tool().check_file_exist(kMusicFile)) hub->get_tool().delete_file(kMusicFile);
  if (platform::AudioSource* player = sound_bk_game.get()) player->stop();
}

}  // namespace tolvek
