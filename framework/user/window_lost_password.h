#pragma once
// The lost-password window: one field for the user name or e-mail address, sent to the server,
// which answers how the account gets a new password.
#include <string>

#include "framework/hub/tolvek_ui.h"
#include "platform/widgets/input_field.h"

namespace tolvek {

class Tolvek;

class Tolvek_Window_User_Lost_Password : public platform::ComponentOf<Tolvek_Window_User_Lost_Password> {
 public:
  platform::Ref<Tolvek_UI> UI;
  platform::Ref<Tolvek> tolvek;
  platform::Ref<platform::InputField> inp_lost_password;

  void load(Tolvek& hub);
  void get_passowrd();
  void get_password_done(const std::string& data);
  void close();
  void set_enable_gamepad_console(bool is_user_console);

  void visit_refs(platform::RefVisitor& v) override { v(UI, tolvek, inp_lost_password); }
};

}  // namespace tolvek
