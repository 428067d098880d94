/*
 * Sends the typed user name or e-mail to the server and shows what it answers. load() must run
 * first, since both the request and the handling of its reply need the hub it stores. A refusal
 * leaves the window open for another try, while success closes it before the message appears.
 */
#include "framework/user/window_lost_password.h"

#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/window_input.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/localized.h"
#include "framework/user/window_user_login.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace tolvek {

void Tolvek_Window_User_Lost_Password::load(Tolvek& hub) {
  tolvek = &hub;
  const platform::PrefStore* prefs = scene().services().prefs;
  // Prefilled with the name of the last successful login, which the login window saves under the
  // same key.
  if (inp_lost_password) inp_lost_password->set_text(prefs ? prefs->get_string(pref_keys::login_username, "") : "");
  show_placeholder(inp_lost_password.get(), localized(scene(), "login_user_placeholder", "Your user name or e-mail"));
}

void Tolvek_Window_User_Lost_Password::get_passowrd() {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  platform::PostForm form = hub->frm_act("get_password");
  form.add_field("inp_info", inp_lost_password ? inp_lost_password->text() : "");
  platform::Ref<Tolvek_Window_User_Lost_Password> self(this);
  // The reply can arrive after the window is gone, so the reference is tested before it is used.
  hub->send(std::move(form), [self](const std::string& data) { if (self) self->get_password_done(data); }, nullptr);
}

void Tolvek_Window_User_Lost_Password::get_password_done(const std::string& data) {
  Tolvek* hub = tolvek.get();
  const auto reply = platform::parse_json(data);
  if (!hub || !reply || !reply->is_object()) return;
  const std::string title = localized(scene(), "forgot_password", "Forgotten password");
  // Only "1" is a refusal; an object reply with another "error" value is handled as success.
  if (platform::member_text(*reply, "error") == "1") {
    hub->show_msg(title, server_message(scene(), *reply), Msg_Icon::Error);
    return;
  }
  close();
  // A server that mails the new password sends none back: only its message is shown then.
  std::string text = server_message(scene(), *reply);
  // The password is joined to the message by a space: "Done" and "abc" show as "Done abc".
  if (const std::string password = platform::member_text(*reply, "password"); !password.empty())
    text += " " + password;
  hub->show_msg(title, text, Msg_Icon::Success);
}

void Tolvek_Window_User_Lost_Password::close() {
  close_window(object(), UI.get());
}

void Tolvek_Window_User_Lost_Password::set_enable_gamepad_console(bool is_user_console) {
  set_console_enabled(tolvek.get(), is_user_console);
}

}  // namespace tolvek
