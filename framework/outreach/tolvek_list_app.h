#pragma once
// The developer's other apps: the exit prompt, which asks before the app quits and shows their
// icons beneath the question. The list comes from the server and is kept in the preference store,
// which is shown when the server cannot be reached.
#include <string>

#include "framework/hub/app_catalogue.h"
#include "framework/hub/tolvek_ui.h"
#include "platform/ui/task.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/text_label.h"

namespace tolvek {

class Tolvek;

// An app row: a press opens the app's address.
class Tolvek_item_app : public platform::ComponentOf<Tolvek_item_app> {
 public:
  platform::Ref<platform::TextLabel> txt_name;
  platform::Ref<platform::ImageWidget> img_icon;
  std::string link;
  std::string link_tolvek_app;
  int index = 0;
  int type = 0;  // 0: a press opens `link`

  void click();
  void visit_refs(platform::RefVisitor& v) override { v(txt_name, img_icon); }
};

class Tolvek_Window_Exit : public platform::ComponentOf<Tolvek_Window_Exit> {
 public:
  platform::Ref<platform::TextLabel> txt_exit_msg;
  platform::Ref<platform::TextLabel> txt_title_app_other;
  platform::Ref<platform::UiObject> area_list_app;
  platform::Ref<platform::UiObject> panel_list_app_other;
  platform::Template item_app_other_exit_template;
  platform::Ref<Tolvek_UI> UI;

  void btn_close();
  void btn_exit_app();
  void visit_refs(platform::RefVisitor& v) override {
    v(txt_exit_msg, txt_title_app_other, area_list_app, panel_list_app_other, item_app_other_exit_template, UI);
  }
};

class Tolvek_list_app : public AppCatalogue {
 public:
  explicit Tolvek_list_app(Tolvek& hub);
  // The catalogue box is not part of this build: the prompt is where the other apps are shown.
  void show_list_tolvek_app() override {}
  void show_list_app_where_exit() override;
  void show_list_app_cache();

  int length_app = 0;
  bool is_ready_cache_app_other = false;
  platform::Ref<Tolvek_Window_Exit> window_exit;

 private:
  void fill(const std::string& s_data);
  Tolvek_item_app* add_row(const std::string& link, const std::string& link_tolvek_app);
  platform::Ref<Tolvek> tolvek;
};

}  // namespace tolvek
