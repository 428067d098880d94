#pragma once
// The game services, on the hub's object: console focus navigation (defined in
// gamepad/console_navigation.cpp), the gamepads and their connection check (gamepad/gamepad_list.cpp),
// the background music with its catalogue of the server's tracks (music/tolvek_game_music.cpp)
// and player rankings (user/tolvek_game_rankings.cpp).
//
// A game's hub may start with `type_control` None and still be played with a gamepad or keys: the
// game services turn console control on (GamePad) the first time a controller is connected or a
// gamepad's key goes down, so a player who only uses the mouse never sees a focus frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/hub/enums.h"

#include "platform/base/color.h"
#include "platform/base/json.h"
#include "platform/image/image.h"
#include "platform/interfaces/audio_source.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/scroll_rect.h"

namespace tolvek {

class Tolvek;
class Tolvek_Box;
class Tolvek_Box_Item;
class Tolvek_Window_Loading;
struct Mp3Download;

class Tolvek_Gamepad;

class Tolvek_game : public platform::ComponentOf<Tolvek_game, platform::Behaviour> {
 public:
  // Start-up of the game services (from the hub's start-up, for games).
  void load_tolvek_game(Tolvek& hub);
  platform::Ref<Tolvek> tolvek;

  // --- background music ---
  platform::PictureRef icon_list_music_game, icon_pause_music_game, icon_play_music_game, icon_waiting_music_game;
  platform::Ref<platform::AudioSource> sound_bk_game;
  platform::Ref<platform::AudioSource> sound_bk_game_test;
  platform::Ref<Tolvek_Box_Item> box_setting_item_bkmusic;
  platform::Ref<Tolvek_Box> box_list_music_game;
  std::vector<std::string> list_link_music_bk;
  std::optional<std::vector<std::uint8_t>> data_music_temp;
  platform::Ref<Tolvek_Box_Item> item_bk_music_play;
  std::string id_select_play_bk_music;

  void show_list_music_game(Tolvek_Box_Item* setting_row);
  void act_show_list_music_game(const std::string& s_data);
  void act_close_list_music();
  void play_item_music_background_game(Tolvek_Box_Item& item_muic_bk, int index_links, const std::string& id_music_bk);
  void act_play_music(const Mp3Download& download);
  void act_cancel_play_music();
  void act_change_bk_music_game(const std::string& id_change_bk_music, int index_link_bk_music);
  void download_and_set_bk_music(const Mp3Download& download);
  void load_bk_music(platform::AudioSource* audio_bk_music);
  platform::FrameTask downloadAudio(std::string url_audio);
  void delete_bk_music();
  platform::AudioSource* get_audio_source_bk() const { return sound_bk_game.get(); }

  // --- gamepads ---
  platform::Template obj_gamepad_template;
  std::vector<platform::Ref<Tolvek_Gamepad>> list_gamepad;
  std::function<void(bool)> act_handle_detection;

  Tolvek_Gamepad* create_gamepad(const std::string& s_id_gamepad);
  const std::vector<platform::Ref<Tolvek_Gamepad>>& get_list_gamepad() const { return list_gamepad; }
  void set_act_handle_detection(std::function<void(bool)> act) { act_handle_detection = std::move(act); }
  void check_connect_gamepad();
  platform::FrameTask try_check_gamepad_connect();
  // Console control on (the hub's type_control becomes GamePad when it was None): the connection
  // check starts and the top window's buttons go to the focus navigation.
  // Whether this call turned it on.
  bool use_console_control();
  // Watches the joysticks between connection checks: a controller plugged in turns console control
  // on, one unplugged ends an assignment its gamepad was waiting for.
  void update(float dt) override;

  // --- console focus navigation ---
  int index_gampad_item = 0;
  std::vector<platform::Ref<platform::UiObject>> list_obj_gamapad_console;
  bool has_focus_list = false;  // "no focus list" and an empty one differ
  platform::Ref<platform::ScrollRect> scrollRect_gamepad_console;
  // The highlight lightened by each handover's fade, for an app that reads it; the frame below,
  // not this colour, shows the focus.
  platform::Rgba32 color_sel_item_btn_gamepad{255, 255, 255, 255};
  bool is_user_gampad_for_console = true;
  // The frame that shows the focus, cloned over the focused element as its last child so that it
  // scrolls, clips and goes with it; the element keeps its own colours under it.
  platform::Template obj_focus_frame_template;

  void set_list_button_gamepad_console(const std::vector<platform::UiObject*>& objs);
  void set_list_button_gamepad_console(const std::vector<platform::UiObject*>& objs, int fade_color_sel);
  void set_list_button_gamepad_console(const std::vector<platform::UiObject*>& objs, platform::ScrollRect* sr);
  void set_scrollRect_gamepad_consoles(platform::ScrollRect* sr) { scrollRect_gamepad_console = sr; }
  void clear_button_gamepad_console();
  void set_enable_gamepad_console(bool is_user_console) { is_user_gampad_for_console = is_user_console; }
  bool get_status_gamepad_console() const { return is_user_gampad_for_console; }
  void set_index_button_gamepad_console(int index_sel);
  void reset_btn_console();
  void gamepad_keydown_up_console();
  void gamepad_keydown_down_console();
  void gamepad_keydown_enter_console();
  void update_pos_scrollrect();

  // --- player rankings ---
  platform::PictureRef icon_top_player;
  platform::Template item_top_player_template;
  std::vector<platform::PictureRef> icon_rank_player;  // badges of the first rows, in order

  void Show_List_Top_player();
  void act_success_list_top_player(const std::string& s_data);
  // The stored ranking, when there is one; the failure of the ranking request.
  void show_list_top_player_cache(const std::string& s_error);
  // Posts a score of the logged-in player, unseen; nothing when nobody is logged in.
  void update_scores_player(int scores, int type);

  void visit_refs(platform::RefVisitor& v) override {
    v(list_obj_gamapad_console, scrollRect_gamepad_console, tolvek, sound_bk_game, sound_bk_game_test,
      box_setting_item_bkmusic, box_list_music_game, item_bk_music_play, focus_frame_, loading_preview,
      item_top_player_template, obj_gamepad_template, list_gamepad, obj_focus_frame_template);
  }

 private:
  void start_connection_check();
  // The rows of a ranking read from a reply; nothing opens the box with no rows.
  void show_list_top_player(const std::optional<platform::Json>& list);
  bool is_checking_connection_ = false;
  std::vector<std::string> seen_joysticks_;
  bool navigating() const;
  void focus(int index);  // takes the frame off the element that had the focus first
  void release_focus();
  void move_focus(int step);
  platform::Ref<platform::UiObject> focus_frame_;  // over the focused element
  // Stores a picked track as "music_bk", plays it and closes the catalogue.
  void store_and_play_bk_music(std::span<const std::uint8_t> bytes);
  // The game's own music, by the sound flag.
  void play_own_bk_music();
  platform::Ref<Tolvek_Window_Loading> loading_preview;  // the download of the current preview
  platform::AudioClipRef own_music;                       // the game's own, kept from the first player
};

// The scroll position that brings a focused element into view (1 = top), from the layout
// quantities named in the focus navigation; nothing when they leave it undefined.
std::optional<float> focus_scroll_position(float lower_anchor, float anchored_y, int sibling_index,
                                           int child_count, float content_size_delta, float element_size_delta);

class Tolvek;
class Tolvek_UI;
// When the hub runs with a gamepad or d-pad: the window's buttons become the focus list.
void hand_window_to_console(const Tolvek& hub, const Tolvek_UI* ui);

}  // namespace tolvek
