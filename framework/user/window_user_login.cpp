/*
 * Runs the login window and holds the helpers it shares with the other account windows for texts,
 * console navigation and server messages. btn_user_login() sends the form, and act_user_login()
 * passes the reply to the user service, which stores it. The window then closes and either the
 * caller's action runs or the profile opens. The tick and the sent password live here until a
 * login succeeds, so a refused attempt changes nothing in the user service.
 */
#include "framework/user/window_user_login.h"

#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/window_input.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/localized.h"
#include "framework/lang/tolvek_lang.h"
#include "framework/lang/tolvek_lang_show.h"
#include "framework/user/tolvek_user.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace tolvek {

void apply_current_language(platform::UiObject& window, Tolvek& hub, bool with_flags) {
  // Gives null when the hub has no language service or one of another type; the texts are then
  // loaded without a flag image.
  auto* lang = dynamic_cast<Tolvek_lang*>(hub.lang.get());
  for (Tolvek_lang_show* texts : window.get_components<Tolvek_lang_show>()) {
    if (with_flags && lang) {
      texts->load_lang_emp(lang->get_sp_lang_cur());
    } else {
      texts->load_lang_emp();
    }
  }
}

void hand_window_to_console(Tolvek& hub, Tolvek_UI* ui) {
  // Without a console control, or for a window without a Tolvek_UI, the focus navigation keeps the
  // buttons it had.
  if (hub.type_control == TypeControl::None || !ui) return;
  if (Tolvek_game* game = hub.game.get()) game->set_list_button_gamepad_console(ui->get_list_btn(), 100);
}

void set_console_enabled(Tolvek* hub, bool is_user_console) {
  if (!hub || hub->type_control == TypeControl::None) return;
  if (Tolvek_game* game = hub->game.get()) game->set_enable_gamepad_console(is_user_console);
}

std::string server_message(const platform::Scene& scene, const platform::Json& reply) {
  return localized(scene, platform::member_text(reply, "msg"), platform::member_text(reply, "msg_en"));
}

void Tolvek_Window_User_Login::load(Tolvek& hub) {
  tolvek = &hub;
  const platform::PrefStore* prefs = scene().services().prefs;
  if (inp_login_username) inp_login_username->set_text(prefs ? prefs->get_string(pref_keys::login_username, "") : "");
  show_placeholder(inp_login_username.get(), localized(scene(), "login_user_placeholder", "Your user name or e-mail"));
  show_placeholder(inp_login_password.get(), localized(scene(), "password_placeholder", "Your password"));
  if (UI) UI->set_theme(hub.color_highlight);
  const Tolvek_User* user = hub.user.get();
  // An empty place, also the result when there is no user service, hides the remember row: the
  // player has no choice to make there.
  const std::string place = user ? user->plain_password_place() : std::string();
  if (obj_remember) obj_remember->set_active(!place.empty());
  if (txt_remember_place) txt_remember_place->text = place;
  // Each load starts unticked, so keeping a password unprotected takes a fresh choice at each
  // login. show_remember() then brings the tick image in line.
  is_remember = false;
  show_remember();
}

void Tolvek_Window_User_Login::btn_remember() {
  if (Tolvek* hub = tolvek.get()) hub->play_sound_click();
  is_remember = !is_remember;
  show_remember();
}

void Tolvek_Window_User_Login::show_remember() {
  if (img_remember_tick) img_remember_tick->set_active(is_remember);
}

void Tolvek_Window_User_Login::btn_user_login() {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  platform::PostForm form = hub->frm_act("login");
  // Only the name is trimmed; the password goes out exactly as typed, since spaces can belong to
  // it.
  form.add_field("login_username", trim(inp_login_username ? inp_login_username->text() : ""));
  // Remembered at sending, because the field can be edited before the reply comes, and the
  // password to keep is the one the server accepted.
  password_sent_ = inp_login_password ? inp_login_password->text() : "";
  form.add_field("login_password", password_sent_);
  platform::Ref<Tolvek_Window_User_Login> self(this);
  hub->send(std::move(form), [self](const std::string& data) { if (self) self->act_user_login(data); }, nullptr);
}

void Tolvek_Window_User_Login::act_user_login(const std::string& data) {
  Tolvek* hub = tolvek.get();
  Tolvek_User* user = hub ? hub->user.get() : nullptr;
  const auto reply = platform::parse_json(data);
  if (!hub || !user || !reply || !reply->is_object()) return;
  if (platform::member_text(*reply, "error") == "1") {
    hub->show_msg(localized(scene(), "login", "Log in"), server_message(scene(), *reply), Msg_Icon::Error);
    return;
  }
  // Stops a reply without an id before it could replace the stored record and leave a login with
  // an empty id.
  if (platform::member_text(*reply, "user_id").empty()) {
    hub->log_failure("login: the reply holds no user record");
    return;
  }
  // The tick and the password must be in place before set_data_user_login(), which reads both to
  // decide what goes to the credential store. Set afterwards, they would leave the previous
  // login's values to be kept.
  user->is_remember_login = is_remember;
  user->s_password_user_login = password_sent_;  // the record carries no password
  user->set_data_user_login(*reply);
  platform::PrefStore* prefs = scene().services().prefs;
  const std::string user_lang = platform::member_text(*reply, "user_lang");
  // The account's language wins over the app's: with "en" in the preferences and "fr" in the
  // reply, "fr" is downloaded; equal values download nothing.
  if ((prefs ? prefs->get_string(pref_keys::lang, "") : "") != user_lang) {
    if (auto* lang = dynamic_cast<Tolvek_lang*>(hub->lang.get())) lang->dowwnload_lang_by_key(user_lang);
  }
  if (prefs && inp_login_username) prefs->set_string(pref_keys::login_username, inp_login_username->text());
  // Storing the record does not redraw the icon from the new id, so that is asked for here.
  user->check_btn_login();
  // Copied because closing may take the window and its members away; after close() only local
  // variables are used.
  const Action after = act_after_login_success;
  close();
  if (after) {
    after();
  } else {
    // Uses the reply itself, so the profile opens without parsing the stored record again.
    user->show_info_user_by_data(*reply);
  }
}

void Tolvek_Window_User_Login::btn_show_register() {
  if (Tolvek* hub = tolvek.get()) hub->show_user_register();
}

void Tolvek_Window_User_Login::btn_show_lost_password() {
  Tolvek* hub = tolvek.get();
  if (Tolvek_User* user = hub ? hub->user.get() : nullptr) user->show_window_lost_password();
}

void Tolvek_Window_User_Login::btn_show_list_lang() {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  platform::Ref<Tolvek_Window_User_Login> self(this);
  hub->show_list_lang([self](const std::string& s_data) { if (self) self->after_select_lang(s_data); });
}

void Tolvek_Window_User_Login::after_select_lang(const std::string&) {
  // The selection passed in is not needed, as the current language is read from the hub; flags are
  // included so the window's flag image changes too.
  if (Tolvek* hub = tolvek.get()) apply_current_language(object(), *hub, true);
}

void Tolvek_Window_User_Login::close() {
  if (Tolvek* hub = tolvek.get()) hub->play_sound_click();
  close_window(object(), UI.get());
}

void Tolvek_Window_User_Login::set_enable_gamepad_console(bool is_user_console) {
  set_console_enabled(tolvek.get(), is_user_console);
}

}  // namespace tolvek
