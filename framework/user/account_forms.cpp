// The account's boxes: the profile view of any user record, registration, the account update with
// its avatar, the password change, and another player's profile looked up by id.
#include "framework/hub/box.h"
#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/localized.h"
#include "framework/lang/tolvek_lang_show.h"
#include "framework/user/choice_options.h"
#include "framework/user/item_user_edit.h"
#include "framework/user/item_user_info.h"
#include "framework/user/tolvek_user.h"
#include "framework/user/window_user_login.h"
#include "platform/image/png_codec.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace tolvek {

using platform::Json;
using platform::UiObject;

namespace {

// Object name that marks a row as form input. new_edit_row sets it and edit_rows looks for it, so
// command rows such as "Done" in the same box are not sent as fields.
constexpr const char* kEditRowName = "field_update";
// Serves both as the row's id and as the name of the uploaded file's field. form_of_rows uses it
// to tell the picture row from the rows that hold text.
constexpr const char* kAvatarField = "avatar";

// The fields the account update may change, whatever else the record holds.
bool is_updatable(const std::string& id_name) {
  // The names are compared exactly. "avatar" is absent because show_update_info_user adds that row
  // itself.
  for (const char* name : {"name", "sdt", "address", "email", "sex", "status"})
    if (id_name == name) return true;
  return false;
}

// Shows a localised text in a label of the box, and keeps it following a change of language while
// the box is open.
void show_text(Tolvek_Box& box, const platform::Ref<platform::TextLabel>& label, const std::string& key,
               const std::string& english) {
  if (!label) return;
  // Without a key the English text is shown as it stands and is not registered for language
  // changes, as there is nothing to look up.
  label->text = key.empty() ? english : localized(box.scene(), key, english);
  if (key.empty()) return;
  if (auto* texts = box.object().get_component<Tolvek_lang_show>()) texts->add(key, *label);
}

// The reply as a JSON object; null (logged) when it is not one.
std::optional<Json> reply_object(Tolvek& hub, const std::string& data, const char* what) {
  auto reply = platform::parse_json(data);
  // A valid JSON array or number is refused as well, since the handlers look up members by name.
  if (reply && reply->is_object()) return reply;
  hub.log_failure(std::string(what) + ": the reply is not a JSON object");
  return std::nullopt;
}

// Collects the form's rows in the order of the area's children. The pointers belong to the box, so
// use them at once and do not keep them after it closes. A box without an item area gives an empty
// list.
std::vector<Tolvek_item_user_edit*> edit_rows(Tolvek_Box& box) {
  std::vector<Tolvek_item_user_edit*> rows;
  UiObject* area = box.area_all_item.get();
  if (!area) return rows;
  for (UiObject* child : area->children()) {
    if (child->name() != kEditRowName) continue;
    if (auto* row = child->get_component<Tolvek_item_user_edit>()) rows.push_back(row);
  }
  return rows;
}

}  // namespace

// --- shared steps --------------------------------------------------------------------------------

Tolvek_Box* Tolvek_User::open_account_box(const std::string& title, platform::PictureRef icon) {
  Tolvek* hub = tolvek.get();
  Tolvek_Box* box = hub ? hub->Create_Box(title, std::move(icon)) : nullptr;
  // Stored even when no box could be made, so that later steps do not add rows to the previous box
  // or read values from it. The account flows share this one reference, which means that opening a
  // new box takes over from the former one.
  box_info_user = box;
  return box;
}

// The account flows call this after their last row has been added, so the console controls are
// updated for the complete box.
void Tolvek_User::hand_box_to_console() {
  if (Tolvek_Box* box = box_info_user.get()) box->update_gamepad_cosonle_control();
}

// Common sending path for the account requests: the reply text goes to the given member function.
// No failure handler is passed, so on a failed request the member function does not run and an
// open form keeps its values. The reference is tested because the user object may be gone when the
// reply arrives.
void Tolvek_User::send_form(platform::PostForm form, void (Tolvek_User::*done)(const std::string&)) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  platform::Ref<Tolvek_User> self(this);
  hub->send(std::move(form), [self, done](const std::string& data) { if (self) (self.get()->*done)(data); }, nullptr);
}

// Builds a request from the edit rows of the current box. The hub is used without a test, so
// callers must check it first. The box must still be open at this point, as the values are read
// from its rows.
platform::PostForm Tolvek_User::form_of_rows(const std::string& function, bool with_avatar) {
  platform::PostForm form = tolvek->frm_act(function);
  // Someone who is registering has no account yet, so the id and language of a login are sent with
  // the other functions only.
  if (function != "register") {
    form.add_field("user_id", s_id_user_login);
    form.add_field("user_lang", get_lang_user_login());
  }
  if (Tolvek_Box* box = box_info_user.get()) {
    for (Tolvek_item_user_edit* row : edit_rows(*box)) {
      if (row->s_name == kAvatarField) {
        // The picture is uploaded when the caller allows it and a new photo was chosen in this
        // form. Otherwise the row is skipped altogether, so the request has no avatar field and no
        // text value is sent in its place.
        if (with_avatar && is_change_avatar && data_avatar_user)
          form.add_bytes(kAvatarField, *data_avatar_user, "avatar.png", "image/png");
        continue;
      }
      form.add_field(row->s_name, row->get_val());
    }
  }
  return form;
}

UiObject* Tolvek_User::add_item_info(const platform::Template& item_obj) {
  return clone_unrotated(item_obj, &object());
}

// --- the profile view ----------------------------------------------------------------------------

void Tolvek_User::show_info_user_by_data(const Json& data_user_obj) {
  // Builds the profile from a user record: first the record's fields, then the app's extra rows,
  // and, when the record belongs to the logged-in player, the account commands. It serves both the
  // player's own record and one fetched by id.
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  Tolvek_Box* box = open_account_box(localized(scene(), "acc_info", "Tolvek account"), icon_user_info);
  if (!box) return;
  box->object().set_name("Window Account Information");
  // The view opened at a login may be on screen when the account's language comes: every text of
  // it follows a change of language.
  show_text(*box, box->txt_title, "acc_info", "Tolvek account");
  const platform::PrefStore* prefs = scene().services().prefs;
  const Json* list = platform::member(data_user_obj, "list_info");
  // A record whose list is missing or is not an array gives a box without field rows; the extra
  // rows and commands still follow.
  for (std::size_t i = 0; list && list->is_array() && i < list->size(); ++i) {
    const Json& field = (*list)[i];
    const std::string val = platform::member_text(field, "val");
    // A field without a value gets no row.
    if (val.empty()) continue;
    UiObject* obj = box->add_item(item_user_info_template);
    auto* row = obj ? obj->get_component<Tolvek_item_user_info>() : nullptr;
    if (!row) {
      // Each entry uses the same template, so one without the component would fail for the rest
      // too. It is reported once and the loop ends.
      report_missing("Account box", "a Tolvek_item_user_info on item_user_info_template");
      break;
    }
    show_text(*box, row->txt_title, platform::member_text(field, "title"), platform::member_text(field, "title_en"));
    // This member marks a choice field, whose stored value is a code and not a text to show. The
    // row receives the option lists together with the value; other fields show the value directly.
    if (platform::member(field, "val_update")) {
      row->set_val_en(platform::member_text(field, "val_update_en"), val, platform::member_text(field, "val_update"));
      const std::string option_key = choice_option_key(platform::member_text(field, "val_update"), val);
      // set_val_en comes before this, because the text then in the label serves as the English
      // fallback for the option's translation. An option without a known key keeps that text.
      if (!option_key.empty() && row->txt_value) show_text(*box, row->txt_value, option_key, row->txt_value->text);
    } else if (row->txt_value) {
      row->txt_value->text = val;
    }
    if (platform::member(field, "act")) row->act = platform::member_text(field, "act");
    if (platform::member(field, "type_update")) row->type = platform::member_text(field, "type_update");
    // Asked after act and type have been taken over, so the answer fits the filled row.
    row->set_pressable(row->does_something());
    const std::string icon = platform::member_text(field, "icon");
    // The row's own icon is for commands ("Update info" shows a pencil); a field shows only its own.
    if (icon.empty() && row->img_icon) row->img_icon->object().set_active(false);
    if (!icon.empty()) {
      // An icon is kept under its own address, which must not name a key of the app's own state.
      const bool keep = !pref_keys::is_system_key(icon);
      // A stored picture is shown at once without a download. Otherwise it is fetched and stored
      // for the next time, or just fetched when its address would collide with a system key.
      if (keep && prefs && !prefs->get_string(icon, "").empty() && row->img_icon) {
        row->img_icon->picture = hub->get_tool().get_picture_to_prefStore(icon);
        row->img_icon->color = {1, 1, 1, 1};
      } else if (keep) {
        hub->get_img_and_save_prefStore(icon, row->img_icon, icon);
      } else {
        hub->get_img(icon, row->img_icon);
      }
    }
  }
  // The app's extra rows are kept as originals and copied into each profile box, so closing a box
  // does not lose them. An original that has since been destroyed is skipped.
  auto add_copies = [&](const std::vector<platform::Ref<UiObject>>& rows) {
    for (const auto& original : rows) {
      if (!original) continue;
      UiObject* copy = box->add_item(platform::Template(original.get()));
      auto* item = copy ? copy->get_component<Tolvek_Box_Item>() : nullptr;
      auto* source = original->get_component<Tolvek_Box_Item>();
      // The click action is handed from the original to the copy explicitly, so a press on the
      // copy does what the app set on the original.
      if (item && source) item->set_act(source->get_act_click());
    }
  };
  add_copies(list_field_user_info);
  const std::string user_id = platform::member_text(data_user_obj, "user_id");
  // The test for an empty id matters: with nobody logged in, a record without a "user_id" would
  // otherwise match as two empty texts and show the account commands.
  if (!s_id_user_login.empty() && user_id == s_id_user_login) {
    add_copies(list_field_user_login);
    // A command row's name and tip follow a change of language by their keys.
    auto follow = [&](Tolvek_item_user_info* row, const std::string& name_key, const std::string& tip_key) {
      auto* texts = box->object().get_component<Tolvek_lang_show>();
      // The row is null when the command could not be added, in which case there is nothing to
      // register.
      if (!row || !texts) return;
      if (row->txt_value) texts->add(name_key, *row->txt_value);
      if (row->txt_title) texts->add(tip_key, *row->txt_title);
    };
    follow(add_field_user_func(icon_user_edit, localized(scene(), "acc_edit", "Edit account"),
                               localized(scene(), "acc_edit_tip", "Change your profile picture or e-mail address"),
                               color_edit, "edit"),
           "acc_edit", "acc_edit_tip");
    follow(add_field_user_func(icon_user_change_password, localized(scene(), "acc_change_pass", "Change password"),
                               localized(scene(), "acc_change_pass_tip", "Choose a new password for your account"),
                               color_change_password, "show_change_password"),
           "acc_change_pass", "acc_change_pass_tip");
    follow(add_field_user_func(icon_user_logout, localized(scene(), "logout", "Log out"),
                               localized(scene(), "logout_tip", "Log out of your Tolvek account on this computer"), color_logout,
                               "logout"),
           "logout", "logout_tip");
  }
  const std::string avatar = platform::member_text(data_user_obj, "avatar");
  // The box keeps the general account icon when the record names no avatar.
  if (!avatar.empty()) hub->get_img(avatar, box->img_icon);
  hand_box_to_console();
}

// Adds a command row to the current box and returns it, or null when there is no box or the
// template lacks the component. The command's name goes into the value label and its tip into the
// title label, which is why the language keys in the profile view are assigned in that order.
Tolvek_item_user_info* Tolvek_User::add_field_user_func(platform::PictureRef icon, const std::string& s_name,
                                                        const std::string& s_tip, platform::Rgba32 color_func,
                                                        const std::string& act) {
  Tolvek_Box* box = box_info_user.get();
  UiObject* obj = box ? box->add_item(item_user_info_template) : nullptr;
  auto* row = obj ? obj->get_component<Tolvek_item_user_info>() : nullptr;
  if (!row) return nullptr;
  if (row->img_icon) row->img_icon->picture = std::move(icon);
  if (row->txt_title) row->txt_title->text = s_tip;
  if (row->txt_value) row->txt_value->text = s_name;
  row->act = act;
  const platform::RgbaF color = platform::to_rgbaf(color_func);
  if (auto* background = obj->get_component<platform::ImageWidget>()) background->color = color;
  // The button's normal colour is set to the same value as the background, so the two agree while
  // the row is not pressed.
  if (auto* button = obj->get_component<platform::Button>()) button->colors.normal = color;
  return row;
}

// --- commands ------------------------------------------------------------------------------------

void Tolvek_User::act_btn_filed_info_user(const std::string& s_act) {
  // Commands that lead to another window close the current box first. The three that send a form
  // leave it open, because form_of_rows still has to read its rows; their reply handlers close it
  // on success. An unknown command does nothing.
  auto close_box = [this] {
    if (Tolvek_Box* box = box_info_user.get()) box->close();
  };
  if (s_act == "logout") {
    close_box();
    // The login is deleted before the login window opens, so that window starts with no player
    // logged in.
    delete_data_user_login();
    if (Tolvek* hub = tolvek.get()) hub->show_login();
  } else if (s_act == "register_user") {
    register_user();
  } else if (s_act == "edit") {
    close_box();
    show_update_info_user();
  } else if (s_act == "update_user") {
    update_user();
  } else if (s_act == "show_change_password") {
    close_box();
    show_change_password();
  } else if (s_act == "done_change_password") {
    done_change_password();
  } else if (s_act == "field_customer") {
    if (event_customer_user_field) event_customer_user_field("field_customer");
  }
}

// --- another player's profile --------------------------------------------------------------------

void Tolvek_User::show_user_by_id(const std::string& s_id_user, const std::string& s_lang_user) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  platform::PostForm form = hub->frm_act("get_user_by_id");
  form.add_field("user_id", s_id_user);
  form.add_field("user_lang", s_lang_user);
  send_form(std::move(form), &Tolvek_User::done_show_user_buy_id);
}

void Tolvek_User::show_user_by_id(const std::string& s_id_user, const std::string& s_lang_user,
                                  TextCallback act_after) {
  // Stored in a member before the request is sent, because the reply handler receives the reply
  // text alone and takes the callback from there.
  act_after_show_view_by_id = std::move(act_after);
  show_user_by_id(s_id_user, s_lang_user);
}

void Tolvek_User::done_show_user_buy_id(const std::string& data) {
  Tolvek* hub = tolvek.get();
  const auto reply = hub ? reply_object(*hub, data, "get_user_by_id") : std::nullopt;
  if (!reply) return;
  // Here "1" means failure and a missing "error" counts as success, since the reply is the user
  // record itself. The other account replies are tested the other way round and need an explicit
  // "0".
  if (platform::member_text(*reply, "error") == "1") {
    hub->show_msg(localized(scene(), "acc_info", "Tolvek account"), server_message(scene(), *reply),
                  Msg_Icon::Error);
    return;
  }
  show_info_user_by_data(*reply);
  // The callback runs after the profile has been shown and receives the reply as raw text, not the
  // parsed object.
  if (act_after_show_view_by_id) act_after_show_view_by_id(data);
}

// --- registration --------------------------------------------------------------------------------

void Tolvek_User::show_user_register() {
  // Registration takes two requests: this one asks the server which fields the form needs, and
  // register_user later sends the values filled in.
  Tolvek* hub = tolvek.get();
  if (hub) send_form(hub->frm_act("show_register"), &Tolvek_User::act_show_user_register);
}

void Tolvek_User::act_show_user_register(const std::string& data) {
  Tolvek* hub = tolvek.get();
  const auto reply = hub ? reply_object(*hub, data, "show_register") : std::nullopt;
  if (!reply) return;
  if (!open_account_box(localized(scene(), "register", "Create account"), icon_user_register)) return;
  // With true, the server's fields are taken without the filter that the account update applies.
  if (const Json* list = platform::member(*reply, "list_info")) show_field_update_by_data(*list, true);
  add_field_user_func(
      icon_user_done, localized(scene(), "done", "Done"),
      localized(scene(), "done_tip", "Send what you have filled in above"),
      color_change_password, "register_user");
  hand_box_to_console();
}

void Tolvek_User::register_user() {
  // The hub is tested here because form_of_rows uses it without a check.
  if (tolvek) send_form(form_of_rows("register", false), &Tolvek_User::act_register_user);
}

void Tolvek_User::act_register_user(const std::string& data) {
  Tolvek* hub = tolvek.get();
  const auto reply = hub ? reply_object(*hub, data, "register") : std::nullopt;
  if (!reply) return;
  const bool done = platform::member_text(*reply, "error") == "0";
  if (done) {
    // The box closes on success only. After a refusal it stays open, so the player can correct the
    // values without typing them again.
    if (Tolvek_Box* box = box_info_user.get()) box->close();
  }
  hub->show_msg(localized(scene(), "register", "Create account"), server_message(scene(), *reply),
                done ? Msg_Icon::Success : Msg_Icon::Error);
}

// --- edit rows -----------------------------------------------------------------------------------

void Tolvek_User::show_field_update_by_data(const Json& list_field, bool is_register) {
  if (!list_field.is_array()) {
    if (Tolvek* hub = tolvek.get()) hub->log_failure("account form: \"list_info\" is not a list of fields");
    return;
  }
  for (const Json& field : list_field) {
    // The id is the name under which the value is posted, so a field without one could not be
    // sent.
    if (!platform::member(field, "id_name")) continue;
    const std::string id_name = platform::member_text(field, "id_name");
    // The filter applies to the account update alone. For example, a "user_id" field in the stored
    // record gets no edit row, while a registration form would show it.
    if (!is_register && !is_updatable(id_name)) continue;
    const std::string title =
        localized(scene(), platform::member_text(field, "title"), platform::member_text(field, "title_en"));
    // English option texts mark a choice, which gets a drop-down with the present value selected.
    // Any other field gets an input of the type the server names.
    if (platform::member(field, "val_update_en")) {
      add_field_user_edit_select_down(id_name, title, platform::member_text(field, "val_update"),
                                      platform::member_text(field, "val_update_en"), platform::member_text(field, "val"));
    } else {
      add_field_user_edit(id_name, title, platform::member_text(field, "type_update"),
                          platform::member_text(field, "val"));
    }
  }
}

namespace {

// Creates the common part of an edit row. It returns null without a box or without the row
// component, and callers then skip the field. A missing component is reported only when an object
// was in fact created.
Tolvek_item_user_edit* new_edit_row(Tolvek_Box* box, const platform::Template& tmpl, const std::string& s_id_name,
                                    const std::string& s_title) {
  UiObject* obj = box ? box->add_item(tmpl) : nullptr;
  auto* row = obj ? obj->get_component<Tolvek_item_user_edit>() : nullptr;
  if (!row) {
    if (obj) report_missing("Account box", "a Tolvek_item_user_edit on item_user_edit_template");
    return nullptr;
  }
  obj->set_name(kEditRowName);
  row->s_name = s_id_name;
  if (row->txt_title) row->txt_title->text = s_title;
  return row;
}

}  // namespace

void Tolvek_User::add_field_user_edit(const std::string& s_id_name, const std::string& s_title,
                                      const std::string& s_type, const std::string& s_val) {
  Tolvek_item_user_edit* row = new_edit_row(box_info_user.get(), item_user_edit_template, s_id_name, s_title);
  if (!row) return;
  row->set_data(s_type, s_val);
  // The rest concerns the profile picture row only; other rows are complete once their type and
  // value are set.
  if (s_id_name != kAvatarField || !row->img_avatar) return;
  Tolvek* hub = tolvek.get();
  auto stored = hub ? hub->get_tool().get_picture_to_prefStore(std::string(pref_keys::tolvek_user_avatar)) : nullptr;
  // A stored avatar is shown in its own colours, which is what the white tint does. Without one,
  // the standard user icon takes its place, tinted with the highlight colour.
  row->img_avatar->picture = stored ? stored : icon_user_login_true;
  row->img_avatar->color = stored ? platform::RgbaF{1, 1, 1, 1} : platform::to_rgbaf(hub ? hub->color_highlight : platform::Rgba32{});
}

void Tolvek_User::add_field_user_edit_select_down(const std::string& s_id_name, const std::string& s_title,
                                                  const std::string& s_val_update, const std::string& s_val_update_en,
                                                  const std::string& s_val_sel) {
  Tolvek_item_user_edit* row = new_edit_row(box_info_user.get(), item_user_edit_template, s_id_name, s_title);
  if (row) row->set_data_select_down(s_val_update, s_val_update_en, s_val_sel);
}

// --- the account update --------------------------------------------------------------------------

void Tolvek_User::show_update_info_user() {
  // Drops a photo chosen in an earlier form that was not sent. Otherwise the next update would
  // upload it although the player did not choose it this time.
  data_avatar_user.reset();
  is_change_avatar = false;
  if (!open_account_box(localized(scene(), "acc_edit", "Edit account"), icon_user_edit)) return;
  add_field_user_edit(kAvatarField, localized(scene(), "user_avatar", "Profile picture"), "6", "");
  // The fields are filled from the login record kept on the device, without a request. With no
  // record the form still offers the picture and the "Done" command.
  if (const auto record = stored_record()) {
    if (const Json* list = platform::member(*record, "list_info")) show_field_update_by_data(*list, false);
  }
  add_field_user_func(icon_user_done, localized(scene(), "done", "Done"),
                      localized(scene(), "done_tip", "Send what you have filled in above"), color_change_password,
                      "update_user");
  hand_box_to_console();
}

void Tolvek_User::set_data_field_avatar_for_update_user(const platform::Image& photo) {
  // The photo is encoded at once, so the caller's image need not outlive this call. form_of_rows
  // needs both these bytes and the flag before it uploads anything.
  data_avatar_user = platform::encode_png(photo);
  is_change_avatar = true;
}

void Tolvek_User::update_user() {
  if (!tolvek) return;
  platform::PostForm form = form_of_rows("update_account", true);
  // The rows carry no password in this form, so the login's password is added separately after
  // them.
  add_user_password(form);
  send_form(std::move(form), &Tolvek_User::done_update_user);
}

void Tolvek_User::done_update_user(const std::string& data) {
  Tolvek* hub = tolvek.get();
  const auto reply = hub ? reply_object(*hub, data, "update_account") : std::nullopt;
  if (!reply) return;
  const std::string title = localized(scene(), "acc_edit", "Edit account");
  // Success needs "0" and also a user id, because this reply is about to replace the stored login.
  // A reply without an id would leave the player with a record that belongs to no account.
  if (platform::member_text(*reply, "error") != "0" || platform::member_text(*reply, "user_id").empty()) {
    hub->show_msg(title, server_message(scene(), *reply), Msg_Icon::Error);
    return;
  }
  if (Tolvek_Box* box = box_info_user.get()) box->close();
  Tolvek_Window_Msg* msg = hub->show_msg(title, server_message(scene(), *reply), Msg_Icon::Success);
  // Done before the message window is tested, so the new record is kept even when no window could
  // be made.
  set_data_user_login(*reply);
  if (!msg) return;
  platform::Ref<Tolvek_Window_Msg> window(msg);
  platform::Ref<Tolvek_User> self(this);
  // The message window and the user object may each be gone when the button is pressed, so both
  // are held by reference and tested. The message closes before the profile opens.
  msg->add_btn_msg(localized(scene(), "acc_info", "Tolvek account"), [self, window] {
    if (window) window->close();
    if (self) self->show_user_cur_info();
  });
  msg->add_btn_msg(localized(scene(), "btn_close", "Close"), [window] {
    if (window) window->close();
  });
  // Called after both buttons have been added, so the console controls include them.
  msg->update_btns_gamepad_console();
}

// --- the password change -------------------------------------------------------------------------

void Tolvek_User::show_change_password() {
  if (!open_account_box(localized(scene(), "acc_change_pass", "Change password"), icon_user_change_password)) return;
  // The current password is asked for only when the login holds one; otherwise the form starts
  // with the two new-password fields. The ids given to these rows are the names under which their
  // values are posted.
  if (!s_password_user_login.empty())
    add_field_user_edit("password", localized(scene(), "inp_pass_current", "Current password"), "3", "");
  add_field_user_edit("password_new", localized(scene(), "inp_pass_new", "New password"), "3", "");
  add_field_user_edit("password_re_new", localized(scene(), "inp_pass_rep_new", "New password again"), "3",
                      "");
  add_field_user_func(icon_user_done, localized(scene(), "done", "Done"),
                      localized(scene(), "done_tip", "Send what you have filled in above"),
                      color_change_password, "done_change_password");
  hand_box_to_console();
}

void Tolvek_User::done_change_password() {
  if (!tolvek) return;
  // No picture belongs to this request, so the avatar is switched off even if a photo is still
  // held from the account form.
  platform::PostForm form = form_of_rows("change_password", false);
  add_user_password(form);
  send_form(std::move(form), &Tolvek_User::act_change_password);
}

void Tolvek_User::act_change_password(const std::string& data) {
  Tolvek* hub = tolvek.get();
  const auto reply = hub ? reply_object(*hub, data, "change_password") : std::nullopt;
  if (!reply) return;
  const std::string title = localized(scene(), "acc_change_pass", "Change password");
  if (platform::member_text(*reply, "error") != "0") {
    hub->show_msg(title, server_message(scene(), *reply), Msg_Icon::Error);
    return;
  }
  // Reached on success only; after a refusal the form stays open with what was typed.
  if (Tolvek_Box* box = box_info_user.get()) box->close();
  hub->show_msg(title, server_message(scene(), *reply), Msg_Icon::Success);
  // The stored login still holds the password from before the change, so it is removed and the
  // player has to log in again with the new one.
  delete_data_user_login();
}

// --- extra rows for the app ----------------------------------------------------------------------

namespace {

// Creates an original row under the user object and keeps it in the given list, from which the
// profile view copies it into each new box. The app fills in the returned row; changes to it show
// up in boxes opened afterwards, not in one already on screen. The result is null when the
// template lacks the component.
Tolvek_Box_Item* extra_row(Tolvek_User& user, std::vector<platform::Ref<UiObject>>& list, const std::string& s_name) {
  UiObject* obj = user.add_item_info(user.box_info_item_template);
  auto* row = obj ? obj->get_component<Tolvek_Box_Item>() : nullptr;
  if (!row) return nullptr;
  Tolvek* hub = user.tolvek.get();
  if (hub && row->txt_tip) row->txt_tip->color = platform::to_rgbaf(hub->color_highlight);
  obj->set_name(s_name);
  list.emplace_back(obj);
  return row;
}

}  // namespace

// Rows made here appear only in the player's own profile, after the rows meant for any profile.
Tolvek_Box_Item* Tolvek_User::create_item_field_user_login(const std::string& s_name) {
  return extra_row(*this, list_field_user_login, s_name);
}

// Rows made here appear in any profile, including one looked up by id.
Tolvek_Box_Item* Tolvek_User::create_item_field_user_info(const std::string& s_name) {
  return extra_row(*this, list_field_user_info, s_name);
}

}  // namespace tolvek
