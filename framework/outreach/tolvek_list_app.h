#pragma once
// The developer's other apps, in two places: the catalogue box, which lists them with their names
// under three category buttons (all, apps, games), and the exit prompt, which asks before the app
// quits and shows their icons beneath the question. The list comes from the server and is kept in
// the preference store, which is shown when the server cannot be reached.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/hub/app_catalogue.h"
#include "framework/hub/tolvek_ui.h"
#include "framework/outreach/icon_queue.h"
#include "platform/net/post_form.h"
#include "platform/ui/task.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/text_label.h"

namespace tolvek {

class Tolvek;
class Tolvek_Box;
class Tolvek_Box_Btn_Item;

// An app row: a press opens the app's address; its buttons open the app's page on the framework's
// store or share that page.
class Tolvek_item_app : public platform::ComponentOf<Tolvek_item_app> {
 public:
  platform::Ref<platform::TextLabel> txt_name;
  platform::Ref<platform::ImageWidget> img_icon;
  std::string link;
  std::string link_tolvek_app;
  int index = 0;
  int type = 0;  // 0: a press opens `link`
  platform::Ref<platform::UiObject> btn_delete, btn_share, btn_link, btn_download;
  std::string s_data;

  void click();
  void go_link_tolvek_app();
  void share_link_tolvek_app();
  void visit_refs(platform::RefVisitor& v) override { v(txt_name, img_icon, btn_delete, btn_share, btn_link, btn_download); }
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
  Tolvek_list_app(const Tolvek_list_app&) = delete;
  Tolvek_list_app& operator=(const Tolvek_list_app&) = delete;

  void show_list_tolvek_app() override;
  void show_list_app_where_exit() override;
  platform::FrameTask act_get_list_app_tolvek(bool is_show_list);
  void show_list_app_cache(bool is_show_list);

  void act_btn_header_all_category();
  void act_btn_header_app_category();
  void act_btn_header_game_category();
  platform::PostForm frm_list_app_tolvek_by_category(const std::string& s_type);
  void act_list_app_category_success(const std::string& s_data);
  void act_list_app_category_fail(const std::string& s_error);
  void reset_all_color_btn_header();

  int length_app = 0;
  bool is_ready_cache_app_other = false;
  platform::Ref<Tolvek_Box> box_list_app;
  platform::Ref<Tolvek_Box_Btn_Item> btn_header_all, btn_header_game, btn_header_app;
  platform::Ref<Tolvek_Window_Exit> window_exit;
  std::vector<platform::Ref<platform::UiObject>> list_btn_gamepad;
  // A longer list is a broken reply: the rest is neither shown nor stored.
  std::size_t max_apps = 200;

 private:
  struct Entry {
    std::string name, url, icon, link_tolvek_app;
  };
  // The reply's entries that have an address, at most max_apps; nothing when it is not a list.
  std::optional<std::vector<Entry>> read_list(const std::string& s_data) const;
  Tolvek_item_app* add_row(bool is_show_list, const std::string& link, const std::string& link_tolvek_app);
  void open_box(bool with_categories);
  void start_focus_list(bool is_show_list);
  // Adds the reply's rows; the full list is also stored, a category's list is only shown.
  void fill_from_reply(bool is_show_list, const std::string& s_data, bool is_full_list);
  void send_category(Tolvek_Box_Btn_Item* pressed, const std::string& s_type);
  void hand_over_focus(bool is_show_list);

  platform::Ref<Tolvek> tolvek;
  IconQueue icons;
  // What callbacks and tasks reach the catalogue through: the hub replaces the catalogue when it
  // restarts, while a request of the old one may still be on its way.
  std::shared_ptr<Tolvek_list_app*> self = std::make_shared<Tolvek_list_app*>(this);
};

}  // namespace tolvek
