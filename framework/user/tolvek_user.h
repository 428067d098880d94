#pragma once
// The user service: who is logged in, the stored user record that makes the login survive
// restarts, the login icon, and the account's windows and forms (the profile view, registration,
// the account update with its avatar, the password change, another player's profile).
//
// A user is logged in exactly when the stored record is not empty. The record goes to the
// preference store without its password; the password goes to the platform's credential store.
// Operations that act for the user send that password as "user_password", last, so the server can
// check who asks.
//
// The login operations are in user/tolvek_user.cpp, the account forms in user/account_forms.cpp.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/hub/tolvek_service.h"
#include "platform/base/color.h"
#include "platform/base/json.h"
#include "platform/image/image.h"
#include "platform/net/post_form.h"
#include "platform/ui/ref.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/image_widget.h"

namespace tolvek {

class Tolvek;
class Tolvek_Box;
class Tolvek_Box_Item;
class Tolvek_item_user_info;
using Action = std::function<void()>;
using TextCallback = std::function<void(const std::string&)>;

class Tolvek_User : public platform::ComponentOf<Tolvek_User, Tolvek_service> {
 public:
  // --- login and the stored user ---
  platform::Ref<Tolvek> tolvek;
  Action event_after_login_user;  // raised after a user record has been stored
  std::string s_data_user_login;      // the record as JSON text, without its password; "" = logged out
  std::string s_id_user_login;        // its "user_id"
  std::string s_password_user_login;  // its "user_password", from the credential store
  // Whether the login outlives the session where the credential store does not protect secrets
  // (no Secret Service): the player ticks it on the login window. A protected store always keeps it.
  bool is_remember_login = false;
  platform::PictureRef icon_user_login_true, icon_user_login_false;
  platform::Template window_login_template, window_lost_password_template;

  // --- account forms ---
  platform::Ref<Tolvek_Box> box_info_user;  // the account box opened last
  TextCallback act_after_show_view_by_id;
  TextCallback event_customer_user_field;
  platform::PictureRef icon_user_register, icon_user_edit, icon_user_info, icon_user_logout, icon_user_done,
      icon_user_change_password;
  platform::Template item_user_info_template, item_user_edit_template, box_info_item_template;
  platform::Rgba32 color_edit{64, 178, 170, 255}, color_logout{214, 40, 57, 255},
      color_change_password{255, 200, 87, 255};
  std::optional<std::vector<std::uint8_t>> data_avatar_user;  // PNG of the new avatar photo
  bool is_change_avatar = false;
  std::vector<platform::Ref<platform::UiObject>> list_field_user_login;
  std::vector<platform::Ref<platform::UiObject>> list_field_user_info;

  void load(Tolvek& hub) override;

  void show_login(Action act_afte_login);
  void show_user_cur_info();
  void show_window_login(Action act_login_success);
  void show_window_lost_password();
  void set_data_user_login(const platform::Json& data_user);
  void delete_data_user_login();
  // Where a remembered password would be kept unprotected; empty when the store protects it.
  std::string plain_password_place() const;
  bool keeps_login() const { return is_remember_login || plain_password_place().empty(); }
  void check_btn_login();
  void load_avatar_user_login(platform::ImageWidget* img_emp_user);
  const std::string& get_id_user_login() const { return s_id_user_login; }
  std::string get_lang_user_login() const;
  // Makes `s_lang` the logged-in account's language on the server, unseen, and keeps the record
  // the server answers; nothing when nobody is logged in or the account has that language.
  void set_lang_user_login(const std::string& s_lang);
  std::string get_data_user_login(const std::string& key_data) const;
  // Adds the stored password as "user_password": the server's check that the user asks.
  void add_user_password(platform::PostForm& form) const;

  // --- account forms (user/account_forms.cpp) ---
  void show_info_user_by_data(const platform::Json& data_user_obj);
  void show_user_by_id(const std::string& s_id_user, const std::string& s_lang_user);
  void show_user_by_id(const std::string& s_id_user, const std::string& s_lang_user, TextCallback act_after);
  void show_user_register();
  void show_update_info_user();
  void show_change_password();
  void register_user();
  void update_user();
  void done_change_password();
  void act_btn_filed_info_user(const std::string& s_act);
  // The row added, or null when the box or its row template is missing.
  Tolvek_item_user_info* add_field_user_func(platform::PictureRef icon, const std::string& s_name,
                                             const std::string& s_tip, platform::Rgba32 color_func,
                                             const std::string& act);
  void add_field_user_edit(const std::string& s_id_name, const std::string& s_title, const std::string& s_type,
                           const std::string& s_val);
  void add_field_user_edit_select_down(const std::string& s_id_name, const std::string& s_title,
                                       const std::string& s_val_update, const std::string& s_val_update_en,
                                       const std::string& s_val_sel);
  void show_field_update_by_data(const platform::Json& list_field, bool is_register);
  void set_data_field_avatar_for_update_user(const platform::Image& photo);
  Tolvek_Box_Item* create_item_field_user_login(const std::string& s_name);
  Tolvek_Box_Item* create_item_field_user_info(const std::string& s_name);
  platform::UiObject* add_item_info(const platform::Template& item_obj);

  void act_show_user_register(const std::string& data);
  void act_register_user(const std::string& data);
  void done_update_user(const std::string& data);
  void act_change_password(const std::string& data);
  void done_show_user_buy_id(const std::string& data);

  void visit_refs(platform::RefVisitor& v) override {
    v(tolvek, window_login_template, window_lost_password_template, box_info_user, item_user_info_template,
      item_user_edit_template, box_info_item_template, list_field_user_login, list_field_user_info);
  }

 private:
  // A list box of the account, kept in box_info_user.
  Tolvek_Box* open_account_box(const std::string& title, platform::PictureRef icon);
  // The stored record parsed; null when nobody is logged in or it does not parse.
  std::optional<platform::Json> stored_record() const;
  // Sends a filled form under the loading cover; the reply goes to `done` while this lives.
  void send_form(platform::PostForm form, void (Tolvek_User::*done)(const std::string&));
  // A form of `function` with one field per edit row of the account box.
  platform::PostForm form_of_rows(const std::string& function, bool with_avatar);
  void hand_box_to_console();
};

// The hub's user service, found through the scene object named "Tolvek"; null when there is none.
Tolvek_User* find_user(const platform::Scene& scene);

}  // namespace tolvek
