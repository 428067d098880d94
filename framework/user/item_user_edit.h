#pragma once
// An edit row of the account forms: one field, edited by an input of the field's type, a choice
// of options, or the avatar panel. Every edit row is named "field_update"; a form sends one field
// per such row, named by the row's `s_name`.
#include <string>

#include "platform/image/image.h"
#include "platform/ui/ref.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/text_label.h"

namespace tolvek {

class Tolvek_item_user_edit : public platform::ComponentOf<Tolvek_item_user_edit> {
 public:
  std::string s_name;
  std::string s_type;
  platform::Ref<platform::TextLabel> txt_title;
  platform::Ref<platform::InputField> inp_val;
  platform::Ref<platform::Dropdown> dropdown_val;
  platform::Ref<platform::UiObject> button_delete;
  platform::Ref<platform::ImageWidget> img_view_pass;
  std::string val_select, val_select_en;
  platform::Ref<platform::UiObject> panel_avatar;
  platform::Ref<platform::ImageWidget> img_avatar;
  platform::PictureRef icon_view_pass, icon_no_view_pass;

  void hide_all_emp();
  // Both set the row up for a field of `s_name`, given before: the delete button is offered only
  // on fields the form may go without (never the user name or a password).
  void set_data(const std::string& s_type_field, const std::string& s_val);
  // A "val" that names no option (not a whole number, or past the options) selects none.
  void set_data_select_down(const std::string& s_data_val, const std::string& s_val_en, const std::string& s_val);
  // The chosen option's index for a choice ("" when none is chosen), else the input's text.
  std::string get_val() const;
  void btn_view_pass();
  void btn_delete();
  // The avatar taken with the camera, or read from a picture file the player names.
  void btn_show_camera();
  void btn_show_avatar_file();
  void done_camera(const platform::Image& photo);

  void visit_refs(platform::RefVisitor& v) override {
    v(txt_title, inp_val, dropdown_val, button_delete, img_view_pass, panel_avatar, img_avatar);
  }
};

}  // namespace tolvek
