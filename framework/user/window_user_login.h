#pragma once
// The login window: user name, masked password, and the ways on to registration, the lost
// password and the language list.
#include <functional>
#include <string>

#include "framework/hub/tolvek_ui.h"
#include "platform/base/json.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/text_label.h"

namespace tolvek {

class Tolvek;
using Action = std::function<void()>;

class Tolvek_Window_User_Login : public platform::ComponentOf<Tolvek_Window_User_Login> {
 public:
  platform::Ref<Tolvek_UI> UI;
  platform::Ref<Tolvek> tolvek;
  platform::Ref<platform::InputField> inp_login_username;
  platform::Ref<platform::InputField> inp_login_password;  // masks its text
  Action act_after_login_success;                           // may be empty
  // "Remember me on this computer", shown only where the password would be kept unprotected:
  // the row, the tick it shows when on, and the label that says where the password would go.
  platform::Ref<platform::UiObject> obj_remember;
  platform::Ref<platform::UiObject> img_remember_tick;
  platform::Ref<platform::TextLabel> txt_remember_place;
  bool is_remember = false;

  void load(Tolvek& hub);
  void btn_user_login();
  void btn_remember();
  void btn_show_register();
  void btn_show_lost_password();
  void btn_show_list_lang();
  void close();
  void act_user_login(const std::string& data);
  void after_select_lang(const std::string& s_data);
  void set_enable_gamepad_console(bool is_user_console);

  void visit_refs(platform::RefVisitor& v) override {
    v(UI, tolvek, inp_login_username, inp_login_password, obj_remember, img_remember_tick, txt_remember_place);
  }

 private:
  void show_remember();
  std::string password_sent_;  // of the login on its way
};

// Sets a window's texts and language-flag images to the current language.
void apply_current_language(platform::UiObject& window, Tolvek& hub, bool with_flags);
// Hands a window's buttons to the console focus navigation, when the app has a console control.
void hand_window_to_console(Tolvek& hub, Tolvek_UI* ui);
// Turns the console navigation on or off, when the app has a console control.
void set_console_enabled(Tolvek* hub, bool is_user_console);
// The server message of a reply: the text of key "msg", "msg_en" as its default.
std::string server_message(const platform::Scene& scene, const platform::Json& reply);

}  // namespace tolvek
