// The hub's own work: start-up, the back key and leaving, sound and vibration, the activity log,
// screenshots and the delete-all-data flow with its restart.
#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/box.h"
#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/localized.h"
#include "framework/net/secret_mask.h"
#include "framework/user/tolvek_user.h"
#include "platform/base/utf8.h"
#include "platform/store/credential_store.h"
#include "platform/store/data_folder.h"
#include "platform/interfaces/device.h"
#include "platform/interfaces/input.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

#include <utility>

namespace tolvek {

namespace {
constexpr std::string_view kSoundKey = pref_keys::is_sound;
constexpr std::string_view kVibrateKey = pref_keys::is_vibrate;
// A run that lasts all day writes many lines; the viewer needs the recent ones.
constexpr std::size_t kMaxLogLines = 500;
constexpr std::size_t kMaxLogLineBytes = 1000;
}  // namespace

void Tolvek::Load_Tolvek() {
  list_log.clear();
  log_lines_dropped = 0;
  set_url_from_host();
  s_store = lowered_name(store_public);
  s_os = lowered_name(os_app);
  if (type_app == TypeApp::Game) {
    if (Tolvek_game* g = game.get()) g->load_tolvek_game(*this);
  } else {
    // An app runs no game services: they leave the hub's object, and the hub forgets any others.
    object().remove_component<Tolvek_game>();
    game = nullptr;
  }
  tool = Tolvek_tool(&scene().services());
  for (Tolvek_service* service : {lang.get(), static_cast<Tolvek_service*>(user.get()), camera_pro.get(), ads.get()}) {
    if (service) service->load(*this);
  }
  list_Window.clear();
  if (check_lost_internet) check_connect_internet();
  if (make_list_app) tolvek_list_app = make_list_app(*this);
  platform::PrefStore* prefs = scene().services().prefs;
  is_sound = !prefs || prefs->get_int(kSoundKey, 0) == 0;
  is_vibrate = !prefs || prefs->get_int(kVibrateKey, 0) == 0;
  if (prefs) {
    if (const auto moved_aside = prefs->take_moved_aside()) show_msg_store_reset(moved_aside->string());
    if (!prefs->is_open()) show_msg_cannot_save();
  }
}

void Tolvek::show_msg_cannot_save() {
  if (std::exchange(told_cannot_save, true)) return;
  log("Data cannot be saved");
  show_error_with_done(localized(scene(), "save_failed", "Cannot save"),
                       localized(scene(), "save_failed_msg",
                                 "The game cannot save on this computer at the moment: the disk may be full or "
                                 "locked. Your colouring stays on the screen, and the game will keep trying to save it."));
}

void Tolvek::show_error_with_done(const std::string& title, const std::string& text) {
  Tolvek_Window_Msg* msg = show_msg(title, text, Msg_Icon::Error);
  if (!msg) return;
  platform::Ref<Tolvek_Window_Msg> window(msg);
  msg->add_btn_msg(localized(scene(), "done", "Done"), [window] {
    if (window) window->close();
  });
  msg->update_btns_gamepad_console();
}

// The store could not read its file and started empty: the player finds the level and settings
// gone (the pictures' progress lives in the data folder), and learns why once; the log names the
// file that was kept.
void Tolvek::show_msg_store_reset(const std::string& moved_aside) {
  log("Preference store reset; the unreadable file was moved to " + moved_aside);
  show_error_with_done(localized(scene(), "store_reset", "Saved data reset"),
                       localized(scene(), "store_reset_msg",
                                 "Your settings and level could not be read, so they start afresh. Your coloured "
                                 "pictures are all still here. The old file was kept beside the new one."));
}

// Replaces any earlier back-key hook; passing an empty one removes it.
void Tolvek::Load_Tolvek(Action hook) {
  Load_Tolvek();
  act_check_exit_app = std::move(hook);
}

void Tolvek::update(float) {
  const platform::Input* input = scene().services().input;
  if (input && input->get_key_down(platform::kBackKey)) act_Escape();
  platform::PrefStore* prefs = scene().services().prefs;
  if (prefs && prefs->take_write_failed()) show_msg_cannot_save();
}

// The open window in front takes the key before the app: a message over the painting screen
// closes, and the picture stays open under it.
void Tolvek::act_Escape() {
  play_sound_click();
  is_next_check_exit = true;
  if (!list_Window.empty()) {
    if (platform::UiObject* top = list_Window.back().get()) {
      if (top->name() == "window_ads") return;  // an advertisement that may not be skipped yet
      if (top->name() == "window_exit") return app_exit();
      // A box closes as by its own close button: what its owner set to run before closing runs
      // (the colour box brings the picture back).
      if (auto* box = top->get_component<Tolvek_Box>()) return box->close();
      close_window(int(list_Window.size()) - 1);
      return;
    }
  }
  if (act_check_exit_app) {
    act_check_exit_app();
    if (!is_next_check_exit) return;  // the app used the key
  }
  if (tolvek_list_app) tolvek_list_app->show_list_app_where_exit();
}

void Tolvek::app_exit() {
  platform::Device* device = scene().services().device;
  if (!device) return;
  device->console_line("Application Exit");
  device->quit();
}

void Tolvek::play_sound_click() {
  if (is_sound && sound_click) sound_click->play();
}

void Tolvek::change_sound_click(platform::AudioClipRef clip) {
  if (sound_click) sound_click->set_clip(std::move(clip));
}

void Tolvek::set_status_sound(bool is_sound_status) {
  if (platform::PrefStore* prefs = scene().services().prefs) prefs->set_int(kSoundKey, is_sound_status ? 0 : 1);
  is_sound = is_sound_status;
}

void Tolvek::play_vibrate() {
  if (!is_vibrate) return;
  if (platform::Device* device = scene().services().device) device->vibrate();
}

// Writes the line as it is, so callers must mask it first, as debug_line and add_log do.
void Tolvek::write_console(const std::string& masked_line) const {
  if (platform::Device* device = scene().services().device) device->console_line(masked_line);
}

void Tolvek::debug_line(const std::string& line) {
  // The activity log shows what the console shows, so a developer without a terminal sees it too.
  if (model_app == ModelApp::Develope) add_log(line, ConsoleLevel::info);
}

// The line joins the activity log in either mode but reaches the console only in development.
void Tolvek::log(const std::string& s_log) {
  add_log(s_log, model_app == ModelApp::Develope ? ConsoleLevel::info : ConsoleLevel::none);
}

// Unlike log, this writes to the console in a published app too.
void Tolvek::log_failure(const std::string& s_log) { add_log(s_log, ConsoleLevel::error); }

void Tolvek::add_log(const std::string& s_log, ConsoleLevel level) {
  const std::string line = mask_secrets(s_log);
  // On the console a failure says so, so that it stands out from the development trace.
  if (level == ConsoleLevel::error) write_console("error: " + line);
  if (level == ConsoleLevel::info) write_console(line);
  // The log lives for the run: its oldest lines give way, and a long reply is kept in part.
  if (list_log.size() == kMaxLogLines) {
    list_log.erase(list_log.begin());
    ++log_lines_dropped;
  }
  list_log.push_back(platform::utf8_prefix(line, kMaxLogLineBytes));
}

void Tolvek::CaptureScreenshot() {
  const platform::Services& s = scene().services();
  if (!s.device || !s.capture_screen) return;
  const int n = s.device->random_int(0, 100);
  // A draw of 42 gives screenshot42.png.
  s.capture_screen("screenshot" + std::to_string(n) + ".png");
}

void Tolvek::show_list_tolvek_app() {
  if (tolvek_list_app) tolvek_list_app->show_list_tolvek_app();
}

// --- delete all data ---------------------------------------------------------------------------

void Tolvek::delete_all_data() {
  play_sound_click();
  platform::Ref<Tolvek> self(this);
  // The gate comes first and the yes or no question second; with the gate off, the question opens
  // at once.
  ask_grown_up([self] {
    if (self) self->ask_delete_all_data();
  });
}

void Tolvek::ask_delete_all_data() {
  msg_delete_all_data = show_msg(localized(scene(), "delete_all_data", "Erase all data"),
                                 localized(scene(), "question_delete_all_data", "Erase all data and start afresh?") + "\n" +
                                     localized(scene(), "delete_all_data_keeps",
                                               "Pictures you have saved to your Pictures folder are kept."),
                                 [this] { act_delete_all_data_yes(); }, [this] { act_delete_all_data_no(); });
}

void Tolvek::act_delete_all_data_yes() {
  if (msg_delete_all_data) msg_delete_all_data->close();
  // Both texts are read before the store is cleared.
  msg_delete_all_data = show_msg(
      localized(scene(), "delete_all_data", "Erase all data"),
      localized(scene(), "delete_all_data_success", "All data has been erased."),
      Msg_Icon::Success);
  if (Tolvek_User* account = user.get()) account->delete_data_user_login();
  if (act_before_delete_all_data) act_before_delete_all_data();
  erase_stored_data();
  debug_line("Delete All Data Success!!!");
  delay_function(1.0f, [this] { restart_app(); });
}

// The whole data folder goes rather than a list of the files each part wrote, so that nothing a
// service or the app adds later is left behind by being forgotten here.
void Tolvek::erase_stored_data() {
  platform::Services& s = scene().services();
  if (s.prefs && !s.prefs->delete_all()) log_failure("Delete all data: the preference store could not be emptied");
  if (s.credentials && !s.credentials->delete_all()) log_failure("Delete all data: the credentials could not be removed");
  if (s.data && !s.data->remove_all(keep_on_delete_all_data)) {
    log_failure("Delete all data: some files of " + s.data->root().string() + " could not be removed");
  }
  if (s.forget_window_placement) s.forget_window_placement();
}

void Tolvek::act_delete_all_data_no() {
  if (msg_delete_all_data) msg_delete_all_data->close();
  debug_line("Cancel Delete All Data!");
}

// Restarts inside the running process: it closes the windows and loads the hub again, which brings
// the flags back to their defaults because the store is now empty.
void Tolvek::restart_app() {
  if (msg_delete_all_data) msg_delete_all_data->close();
  close_all_window();
  // The app's back-key hook is set aside and put back, so it is the same after the reload.
  Action hook = act_check_exit_app;
  Load_Tolvek();
  act_check_exit_app = std::move(hook);
  // Runs last, so the app's own reset finds a hub that is already loaded.
  if (act_after_delete_all_data) act_after_delete_all_data();
}

}  // namespace tolvek
