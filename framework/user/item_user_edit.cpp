#include "framework/user/item_user_edit.h"

#include "framework/camera/tolvek_camera.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/window_input.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/localized.h"
#include "framework/user/avatar_photo.h"
#include "framework/user/choice_options.h"
#include "framework/user/tolvek_user.h"
#include "platform/ui/scene.h"

namespace tolvek {

using ContentType = platform::InputField::ContentType;

namespace {

void show(const platform::Ref<platform::UiObject>& obj, bool shown) {
  if (obj) obj->set_active(shown);
}

// The cross removes a row so that its field is not sent; the server needs the user name and the
// passwords, so their rows keep their field.
bool may_be_left_out(const std::string& s_name, const std::string& s_type) {
  return s_name != "user_name" && s_type != "3";
}

// Codes not listed, including an empty one, give a plain text input.
ContentType content_type_of(const std::string& type) {
  if (type == "3") return ContentType::Password;
  if (type == "4" || type == "8") return ContentType::DecimalNumber;
  if (type == "5") return ContentType::EmailAddress;
  return ContentType::Standard;
}

// What to type in the field the server names `s_name`.
std::string placeholder_of(const platform::Scene& scene, const std::string& s_name) {
  if (s_name == "user_name") return localized(scene, "user_name_placeholder", "Your user name");
  if (s_name == "password") return localized(scene, "password_placeholder", "Your password");
  if (s_name == "password_new") return localized(scene, "new_password_placeholder", "A new password");
  if (s_name == "password_re" || s_name == "password_re_new") {
    return localized(scene, "password_again_placeholder", "The same password again");
  }
  if (s_name == "email") return localized(scene, "email_placeholder", "Your e-mail address");
  return localized(scene, "inp_tip", "Type here");
}

}  // namespace

// Both fill methods call this first, so a row filled again with another type does not keep the
// earlier type's widget on screen.
void Tolvek_item_user_edit::hide_all_emp() {
  if (inp_val) inp_val->object().set_active(false);
  if (dropdown_val) dropdown_val->object().set_active(false);
  show(panel_avatar, false);
  if (img_view_pass) img_view_pass->object().set_active(false);
}

void Tolvek_item_user_edit::set_data(const std::string& s_type_field, const std::string& s_val) {
  hide_all_emp();
  show_placeholder(inp_val.get(), placeholder_of(scene(), s_name));
  s_type = s_type_field;
  show(button_delete, may_be_left_out(s_name, s_type));
  if (s_type == "2") return;
  if (s_type == "6") {
    show(panel_avatar, true);
    return;
  }
  if (inp_val) {
    inp_val->content_type = content_type_of(s_type);
    inp_val->set_text(s_val);
    inp_val->force_label_update();
    inp_val->object().set_active(true);
  }
  if (s_type == "3" && img_view_pass) {
    img_view_pass->picture = icon_view_pass;
    img_view_pass->object().set_active(true);
  }
}

void Tolvek_item_user_edit::set_data_select_down(const std::string& s_data_val, const std::string& s_val_en,
                                                 const std::string& s_val) {
  hide_all_emp();
  s_type = "2";
  show(button_delete, may_be_left_out(s_name, s_type));
  val_select = s_data_val;
  val_select_en = s_val_en;
  platform::Dropdown* dropdown = dropdown_val.get();
  if (!dropdown) return;
  dropdown->object().set_active(true);
  dropdown->options = choice_option_texts(scene(), s_data_val, s_val_en);
  const auto index = choice_index(s_val, dropdown->options.size());
  dropdown->set_value_without_notify(index ? int(*index) : platform::Dropdown::kNone);
  dropdown->refresh_shown_value();
}

std::string Tolvek_item_user_edit::get_val() const {
  // Returns the index as decimal text, the same form set_data_select_down accepts, so a value
  // survives a round trip.
  if (s_type == "2") {
    const platform::Dropdown* dropdown = dropdown_val.get();
    if (!dropdown || dropdown->value() == platform::Dropdown::kNone) return "";
    return std::to_string(dropdown->value());
  }
  return inp_val ? inp_val->text() : "";
}

void Tolvek_item_user_edit::btn_view_pass() {
  if (!inp_val || !img_view_pass) return;
  // The icon is the only record of the state: icon_view_pass means the password is masked, so a
  // press reveals it and swaps the icon.
  if (img_view_pass->picture == icon_view_pass) {
    img_view_pass->picture = icon_no_view_pass;
    inp_val->content_type = ContentType::Standard;
  } else {
    img_view_pass->picture = icon_view_pass;
    inp_val->content_type = ContentType::Password;
  }
  inp_val->object().set_active(false);
  inp_val->object().set_active(true);
  inp_val->force_label_update();
}

void Tolvek_item_user_edit::btn_delete() { object().destroy(); }

// The photo taken, or picked from the photo list, becomes the avatar.
void Tolvek_item_user_edit::btn_show_camera() {
  Tolvek* hub = find_hub(scene());
  auto* camera = hub ? dynamic_cast<Tolvek_camera*>(hub->camera_pro.get()) : nullptr;
  if (!camera) return;
  // The callback runs later, when btn_delete may already have destroyed the row, so it holds a Ref
  // and tests it instead of using a bare this.
  platform::Ref<Tolvek_item_user_edit> self(this);
  camera->show_camera([self](const platform::Image& photo) {
    const auto avatar = avatar_of(photo);
    if (self && avatar) self->done_camera(*avatar);
  });
}

void Tolvek_item_user_edit::btn_show_avatar_file() {
  Tolvek* hub = find_hub(scene());
  if (!hub) return;
  Tolvek_Window_Input* input =
      hub->show_input(localized(scene(), "user_avatar", "Profile picture"),
                      localized(scene(), "avatar_file_tip", "Type the path of a PNG or JPEG file"), "");
  if (!input) return;
  input->set_type(Window_Input_Type::act_done);
  input->set_placeholder(localized(scene(), "path_placeholder", "Path of the file"));
  platform::Ref<Tolvek_item_user_edit> self(this);
  platform::Ref<Tolvek_Window_Input> window(input);
  input->set_act_done([self, window](const std::string& path) {
    if (!self) return;
    Tolvek* h = find_hub(self->scene());
    std::string why;
    const auto photo = read_avatar_photo(path, &why);
    if (!photo) {
      if (!h) return;
      h->log_failure(why);
      h->show_msg(localized(self->scene(), "user_avatar", "Profile picture"),
                  localized(self->scene(), "avatar_file_bad", "This file could not be read as a PNG or JPEG image."),
                  Msg_Icon::Error);
      return;
    }
    if (window) window->close();
    self->done_camera(*photo);
  });
}

// The preview needs both the image widget and the hub, but the user object receives the photo even
// when either is absent.
void Tolvek_item_user_edit::done_camera(const platform::Image& photo) {
  Tolvek* hub = find_hub(scene());
  if (img_avatar && hub) {
    // The caller keeps ownership of the photo, so the preview gets its own shared copy.
    hub->get_tool().show_image_in(*img_avatar, std::make_shared<platform::Image>(photo));
  }
  if (Tolvek_User* user = find_user(scene())) user->set_data_field_avatar_for_update_user(photo);
}

}  // namespace tolvek
