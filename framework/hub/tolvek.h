#pragma once
// The hub: the framework's one central object, on the scene object named "Tolvek". It holds the
// app's configuration, starts the services in a fixed order, owns the window stack, the request
// channel, the activity log and the image and file utilities, and is how the app and the services
// reach each other.
//
// The operations are defined where their subsystem lives: start-up, back key, sound, log and
// delete-all-data in hub/hub_startup.cpp; the settings box in hub/hub_settings.cpp; the window
// stack in hub/window_stack.cpp; message, loading and input windows in hub/hub_windows.cpp; the
// request channel in net/request_channel.cpp.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/hub/app_catalogue.h"
#include "framework/hub/enums.h"
#include "framework/hub/tolvek_service.h"
#include "framework/music/mp3_download.h"
#include "framework/net/tolvek_tool.h"
#include "platform/interfaces/audio_source.h"
#include "platform/base/color.h"
#include "platform/image/image.h"
#include "platform/net/http_client.h"
#include "platform/net/post_form.h"
#include "platform/ui/task.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/image_widget.h"

namespace tolvek {

class Tolvek_game;
class Tolvek_lost_internet;
class Tolvek_Window_Msg;
class Tolvek_Window_Loading;
class Tolvek_Window_Input;
class Tolvek_Box;
class Tolvek_Box_Item;
class Tolvek_lang_show;
class Tolvek_User;
enum class Msg_Icon;

using Action = std::function<void()>;
using TextCallback = std::function<void(const std::string&)>;

class Tolvek : public platform::ComponentOf<Tolvek, platform::Behaviour> {
 public:
  // --- configuration (set where the scene is authored) ---
  Host host_app = Host::Tolvekstore;
  ModelApp model_app = ModelApp::Publish;
  OS os_app = OS::Android;
  Store store_public = Store::Google_Play;
  TypeApp type_app = TypeApp::App;
  TypeRate type_rate = TypeRate::Market_Android;
  TypeAds type_ads = TypeAds::Admob_Ads;
  TypeControl type_control = TypeControl::None;
  // Server addresses behind `Host`: the framework's server, and the port of the development
  // server on the loopback host.
  std::string url_tolvekstore = "https://store.tolvek.app";
  int localhost_port = 8765;
  std::string path_php_file_action;
  std::string link_share_app;
  std::string WindowUWP_ProductId;
  // The app's package identifier in the Android and Amazon stores.
  std::string app_package_id;
  std::string Tolvekstore_AppId;
  platform::Rgba32 color_highlight{0, 120, 255, 255};
  bool check_lost_internet = false;
  // The connectivity test also asks the configured server, and a request that reaches no server
  // switches to the offline set: the offline state then means "the server cannot be reached".
  bool check_lost_server = false;
  bool auto_open_rate_store = true;

  platform::Ref<platform::ImageWidget> img_btn_login;
  Setting_Option setting_lang = Setting_Option::Hide;
  Setting_Option setting_login = Setting_Option::Hide;
  Setting_Option setting_vibrate = Setting_Option::Hide;
  Setting_Option setting_theme = Setting_Option::Hide;
  // A children's app: links that leave the app and erasing all data ask a grown-up first, and the
  // settings box offers the row that turns that off.
  Setting_Option setting_grown_up_gate = Setting_Option::Hide;
  int click_show_ads = 5;
  bool show_banner_ads_start = true;
  std::string id_ads_Interstitial_android, id_ads_Banner_android, id_ads_Rewarded_android;
  std::string id_ads_Interstitial_ios = "unused", id_ads_Banner_ios = "unused", id_ads_Rewarded_ios = "unused";
  std::string ads_vungle_game_id_window, ads_vungle_interstitial_placement_id, ads_vungle_rewarded_placement_id;

  // Services placed by the scene; an absent one is skipped.
  platform::Ref<Tolvek_service> lang;
  platform::Ref<Tolvek_User> user;
  platform::Ref<Tolvek_service> ads;
  platform::Ref<Tolvek_service> camera_pro;
  platform::Ref<Tolvek_game> game;
  platform::Ref<Tolvek_lost_internet> tolvek_lost_internet;
  // The main screen's language labels and icons (optional).
  platform::Ref<Tolvek_lang_show> emp_show_lang;
  // Makes the developer's app catalogue at start-up (the catalogue box and the exit prompt).
  std::function<std::unique_ptr<AppCatalogue>(Tolvek&)> make_list_app;

  platform::Template window_msg_template, window_loading_template, window_exit_template,
      window_share_template, window_rate_template, window_box_template, window_input_template,
      window_photoshop_template, item_app_template;

  platform::PictureRef icon_tolvek, icon_tolvek_all_category, icon_tolvek_app, icon_tolvek_game,
      icon_tolvek_search, icon_tolvek_write, icon_tolvek_gamepad, icon_tolvek_bug, icon_tolvek_d_pad,
      icon_tolvek_ads, sp_icon_setting, icon_tolvek_gamepad_off, icon_tolvek_gamepad_on;
  platform::PictureRef icon_lost_internet;
  platform::PictureRef sp_icon_sound_on, sp_icon_sound_off, sp_icon_rate, sp_icon_share, sp_icon_more_app,
      sp_icon_del_data, sp_icon_bk_music, sp_icon_vibrate_on, sp_icon_vibrate_off, sp_icon_gate_on,
      sp_icon_gate_off;
  platform::Ref<platform::AudioSource> sound_click;

  Action act_check_exit_app;
  Action act_after_close_all_box;
  // Runs just before all data is erased: the app stops whatever would write it again (a save
  // under way on a thread of its own).
  Action act_before_delete_all_data;
  Action act_after_delete_all_data;
  // Names at the top of the data folder that deleting all data keeps (the player's own
  // pictures); everything else the app and its services wrote there goes.
  std::function<bool(std::string_view name)> keep_on_delete_all_data;

  // --- start-up, back key, leaving ---
  void Load_Tolvek();
  void Load_Tolvek(Action act_check_exit_app);
  void update(float dt) override;  // watches the back key
  void act_Escape();
  void set_no_check_exit_app() { is_next_check_exit = false; }
  void app_exit();

  // --- sound, vibration, log, screenshots ---
  void play_sound_click();
  void change_sound_click(platform::AudioClipRef clip);
  bool get_status_sound() const { return is_sound; }
  void set_status_sound(bool is_sound_status);
  bool get_status_vibrate() const { return is_vibrate; }
  void play_vibrate();
  void log(const std::string& s_log);
  // A failure the user may want to know about: to the activity log and, in every mode, the console
  // (as "error: " and the line).
  void log_failure(const std::string& s_log);
  const std::vector<std::string>& get_list_log() const { return list_log; }
  void CaptureScreenshot();
  void show_list_tolvek_app();
  // The share window (outreach/window_share.cpp): the app's own link, or another one with its tip.
  void show_share();
  void show_share(const std::string& link_customer, const std::string& s_share_tip);
  // The rating window (outreach/window_rate.cpp).
  void show_rate();
  bool get_status_cache_app_share() const { return is_ready_cache_app_share; }
  void set_status_cache_app_share(bool is_ready) { is_ready_cache_app_share = is_ready; }
  AppCatalogue* get_list_app() const { return tolvek_list_app.get(); }

  // --- delete all data ---
  void delete_all_data();
  void act_delete_all_data_yes();
  void act_delete_all_data_no();
  void restart_app();

  // --- window stack and theme ---
  platform::UiObject* create_window(const platform::Template& obj_template);
  void add_window(platform::UiObject& obj_window);
  bool close_window(int index_close);
  // Closes that window wherever it is on the stack; false when it is not there. A window's
  // index_window is its position only while no window below it has closed.
  bool close_window(const platform::UiObject& obj_window);
  void remove_window(int index_window) { close_window(index_window); }
  void close_all_window();
  void close();
  void clear_contain(platform::UiObject& area_body);
  void set_color(platform::Rgba32 color_change) { color_highlight = color_change; }
  platform::Rgba32 get_color_highlight_blur(int fade) const;
  std::size_t window_count() const { return list_Window.size(); }
  platform::UiObject* window_at(std::size_t index) const;
  bool is_on_stack(const platform::UiObject& obj_window) const;

  // --- message, loading and input windows ---
  Tolvek_Window_Msg* create_msg();
  Tolvek_Window_Msg* show_msg(const std::string& s_msg);
  Tolvek_Window_Msg* show_msg(const std::string& s_title, const std::string& s_msg);
  Tolvek_Window_Msg* show_msg(const std::string& s_title, const std::string& s_msg, Msg_Icon icon);
  Tolvek_Window_Msg* show_msg(const std::string& s_title, const std::string& s_msg, Action act_msg_yes,
                              Action act_msg_no);
  Tolvek_Window_Loading* show_loading();
  Tolvek_Window_Loading* show_loading(platform::FrameTask session);
  Tolvek_Window_Loading* show_loading_with_process_bar(platform::FrameTask session);
  Tolvek_Window_Loading* get_loading_cur() const;
  void hide_loading();
  Tolvek_Window_Input* show_search(TextCallback act_done_search);
  Tolvek_Window_Input* show_search(platform::PostForm frm_search, TextCallback act_done_search,
                                   const std::string& s_search_tip);
  Tolvek_Window_Input* show_input(const std::string& s_title, const std::string& s_tip, const std::string& s_txt);

  // --- the language box, forwarded to the language service (lang/tolvek_lang.cpp) ---
  void show_list_lang();
  void show_list_lang(TextCallback call_func);

  // --- the account, forwarded to the user service (user/tolvek_user.cpp) ---
  void show_login();
  void show_user_register();

  // --- the settings box (hub/hub_settings.cpp) ---
  platform::Ref<Tolvek_Box> box_setting;          // the last settings box built
  platform::Ref<Tolvek_Box_Item> item_setting_lang;  // its language row
  Tolvek_Box* Create_Setting();
  // The app's own rows come first.
  Tolvek_Box* Create_Setting(const std::vector<platform::Template>& array_item_customer);
  // A fresh settings box in place of the last one, with the same before-closing action.
  void reload_setting();
  void change_status_sound(Tolvek_Box_Item& item_status_sound);
  void change_status_vibrate(Tolvek_Box_Item& item_status_vibrate);
  void change_lang_in_setting(const std::string& s_data);

  // --- the grown-up gate (hub/grown_up_gate.cpp) ---
  // Runs the action at once while the gate is off; otherwise once the player has typed the number
  // shown in words.
  void ask_grown_up(Action act_passed);
  bool get_status_grown_up_gate() const;
  void set_status_grown_up_gate(bool is_on);
  void change_status_grown_up_gate(Tolvek_Box_Item& item_gate);

  // --- item boxes (hub/hub_boxes.cpp) ---
  Tolvek_Box* Create_Box();
  Tolvek_Box* Create_Box(const std::string& s_title);
  Tolvek_Box* Create_Box(const std::string& s_title, platform::PictureRef icon);
  Tolvek_Box* show_grid();
  Tolvek_Box* show_grid(platform::PictureRef icon);
  void show_log();

  // --- picture downloads (net/picture_downloads.cpp) ---
  // Each starts one download task on the hub and returns at once; failures go to log_failure().
  void get_img(const std::string& url, platform::Ref<platform::ImageWidget> img);  // "" is skipped
  void get_img_and_save_prefStore(const std::string& url, platform::Ref<platform::ImageWidget> img,
                                  const std::string& s_key);  // "" is skipped
  void get_img_and_save_file(const std::string& url, platform::Ref<platform::ImageWidget> img,
                             const std::string& path_save);
  void get_img(const std::string& url, ImageCallback act_download_img);
  const Tolvek_tool& get_tool() const { return tool; }

  // --- audio downloads (music/get_mp3.cpp) ---
  // Downloads a track under the loading window with its progress bar, and returns that window.
  // `act_done` gets the track when it is audio that can be played; otherwise the failure is logged
  // and `act_fail` runs. The loading window is closed before either.
  Tolvek_Window_Loading* get_mp3(const std::string& url, Mp3Callback act_done, Action act_fail);
  platform::FrameTask get_mp3_form_url(std::string url, Mp3Callback act_done, Action act_fail);

  // --- request channel ---
  std::string get_url() const { return url + "/" + path_php_file_action; }
  std::string get_url_host() const { return url; }
  platform::PostForm frm_act(const std::string& func);
  void send(platform::PostForm frm, TextCallback done_func, TextCallback fail_func);
  platform::FrameTask act_send(platform::PostForm frm_send, TextCallback done_func, TextCallback fail_func);
  void send_hide(platform::PostForm frm, TextCallback done_func, TextCallback error_func);
  platform::FrameTask act_send_hide(platform::PostForm frm_send, TextCallback done_func, TextCallback error_func);
  void delay_function(float timer, Action act_func);
  platform::FrameTask act_try_connect(float timer, Action act_func);
  void stop_all_act();
  bool is_offline();
  bool is_online() const { return is_online_internet; }
  void check_connect_internet();
  void act_try_connect_internet();
  // Asks the server once (any HTTP answer counts) when check_lost_server is set and the device
  // has a network; is_offline() then includes the answer.
  platform::FrameTask probe_server();
  // A request's result says whether the server answered at all; a change shows on the screen.
  void note_server_answer(const platform::HttpResult& result);
  // The message of a request that could not reach the server.
  void show_msg_server_unreachable();
  bool get_status_server_answering() const { return is_server_answering; }
  // The online or offline set, after the server's answering changed from `was_answering`.
  void show_server_change(bool was_answering);
  // The app's data cannot be written (a full or read-only disk, a store that cannot be opened):
  // the player is told once a run; whoever failed keeps trying.
  void show_msg_cannot_save();

  // In Develope mode writes a line to the console and the activity log, secrets masked.
  void debug_line(const std::string& line);

 private:
  void write_console(const std::string& masked_line) const;
  enum class ConsoleLevel { none, info, error };
  // To the activity log, and to the console unless `none`; masked once for both.
  void add_log(const std::string& s_log, ConsoleLevel level);
  platform::FrameTask start_request(platform::PostForm frm, TextCallback done, TextCallback fail,
                                    bool covered);
  void set_url_from_host();
  // The offline state: the watcher's offline set and its retries, and with `tell` the message.
  void show_lost_connection(bool tell);
  platform::FrameTask act_check_server();
  void ask_delete_all_data();
  void erase_stored_data();
  void show_msg_store_reset(const std::string& moved_aside);
  // A message with the error icon and a Done button that closes it.
  void show_error_with_done(const std::string& title, const std::string& text);

  std::string url;
  std::string s_os;
  std::string s_store;
  bool is_next_check_exit = true;
  bool is_ready_cache_app_share = false;
  bool is_sound = true;
  bool is_vibrate = true;
  bool is_online_internet = true;
  bool is_server_answering = true;
  bool told_cannot_save = false;
  std::vector<platform::Ref<platform::UiObject>> list_Window;
  std::vector<std::string> list_log;  // the newest lines of the run, oldest first
  std::size_t log_lines_dropped = 0;  // lines of the run that gave way to newer ones
  platform::Ref<Tolvek_Window_Msg> msg_lost_interne;
  platform::Ref<Tolvek_Window_Msg> msg_delete_all_data;
  platform::Ref<Tolvek_Window_Loading> loading;
  std::shared_ptr<AppCatalogue> tolvek_list_app;
  // --- picture downloads (net/picture_downloads.cpp) ---
  Tolvek_tool tool;  // the image and file utilities, made by Load_Tolvek
};

}  // namespace tolvek
