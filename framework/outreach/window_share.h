#pragma once
// The share window: the link to share in an editable field, and one button per share target. The
// targets come from the server once per run and are kept in the preference store for offline use;
// a target is an address template whose "{url}" places take the link.
#include <string>

#include "framework/hub/tolvek_ui.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/text_label.h"

namespace tolvek {

class Tolvek;

class Tolvek_Window_Share : public platform::ComponentOf<Tolvek_Window_Share> {
 public:
  platform::Ref<Tolvek_UI> UI;
  platform::Ref<Tolvek> tolvek;
  platform::Ref<platform::TextLabel> txt_share_tip;
  platform::Ref<platform::InputField> inp_link_share;
  platform::Ref<platform::UiObject> area_all_item_share;
  // A target button: a Button with an ImageWidget on the template's root.
  platform::Template item_share_template;
  int length_app_share = 0;

  void load(Tolvek& hub);
  void show_list_app_share(const std::string& link_customer, const std::string& s_share_tip);
  // The tip above the targets; the default one follows a change of language while the window is open.
  void set_tip(const std::string& s_share_tip);
  void get_list_share(const std::string& s_data);
  void show_list_share_cache(const std::string& s_error);
  void act_click_btn_share(const std::string& url);
  void close();

  void visit_refs(platform::RefVisitor& v) override {
    v(UI, tolvek, txt_share_tip, inp_link_share, area_all_item_share, item_share_template);
  }

 private:
  void request_targets();
  platform::UiObject* add_target(const std::string& url);
  bool is_tip_default = true;
};

// Every "{url}" of `url_template` replaced by `link`, percent-encoded as a value of an address.
std::string fill_share_template(const std::string& url_template, const std::string& link);

}  // namespace tolvek
