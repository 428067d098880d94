/*
 * Declares the box, its rows and its buttons, which pass a click on to a stored callback. A caller
 * loads the box with the hub, picks a type, and then creates rows and sets their texts and actions
 * through the returned pointers. Those pointers are null when a template or container is missing,
 * so they need a check. Rows carry a change flag that the box reads on closing, so that the caller
 * learns the names of the edited ones.
 */
#pragma once
// The item box: the framework's window for choosing among items, as a vertical list of rows or a
// grid of equal cells, with a title, an icon, header buttons and a close button.
#include <functional>
#include <string>
#include <vector>

#include "framework/hub/tolvek_ui.h"
#include "platform/widgets/button.h"

namespace tolvek {

class Tolvek;
using Action = std::function<void()>;
using ChangedRowsCallback = std::function<void(const std::vector<std::string>&)>;

// Decides which view is shown and which container becomes area_all_item.
enum class Tolvek_Box_Type { List_Box = 0, Grid_Box = 1 };

// A header button of a box, or an extension button at the end of a row.
class Tolvek_Box_Btn_Item : public platform::ComponentOf<Tolvek_Box_Btn_Item> {
 public:
  // The picture inside the button; set_color paints the button's own image instead.
  platform::Ref<platform::ImageWidget> icon;

  void click();
  // Replaces the earlier action; a click without an action does nothing.
  void set_act(Action act) { act_click = std::move(act); }
  void set_icon(platform::PictureRef sp);
  void set_icon_color(platform::Rgba32 color);
  void set_color(platform::Rgba32 color);  // the button's own background

  void visit_refs(platform::RefVisitor& v) override { v(icon); }

 private:
  Action act_click;
};

// A standard row: icon, title, tip, a click action and extension buttons. Its object's name is the
// row's identifier.
class Tolvek_Box_Item : public platform::ComponentOf<Tolvek_Box_Item> {
 public:
  platform::Ref<platform::ImageWidget> img_icon;
  platform::Ref<platform::TextLabel> txt_name;
  platform::Ref<platform::TextLabel> txt_tip;
  platform::Ref<platform::UiObject> area_all_btn_extension;
  // Template that create_item clones into area_all_btn_extension; it must carry a
  // Tolvek_Box_Btn_Item, or create_item returns null.
  platform::Template item_extension_template;

  void click();
  void set_title(const std::string& s_title);
  void set_tip(const std::string& s_tip);
  // Sets the key alone; the label keeps its text until load_lang_data.
  void set_key_lang_title(const std::string& s_key_lang) { s_lang_title = s_key_lang; }
  void set_key_lang_tip(const std::string& s_key_lang) { s_lang_tip = s_key_lang; }
  void set_lang_data(const std::string& s_key_title, const std::string& s_key_tip);
  void load_lang_data();
  void set_icon(platform::PictureRef sp_icon);
  void set_icon_white(platform::PictureRef sp_icon);
  void set_act(Action act) { act_click = std::move(act); }
  // Accepts any template and returns the bare object, while create_item uses the row's own
  // template and returns its button component.
  platform::UiObject* add_item_extension(const platform::Template& item_obj);
  Tolvek_Box_Btn_Item* create_item();
  bool get_change_status() const { return is_change; }
  // Set by whoever edits the row; Tolvek_Box::close lists the rows where it is true.
  void set_change_status(bool is_update) { is_change = is_update; }
  const Action& get_act_click() const { return act_click; }

  void visit_refs(platform::RefVisitor& v) override {
    v(img_icon, txt_name, txt_tip, area_all_btn_extension, item_extension_template);
  }

 private:
  Action act_click;
  std::string s_lang_title;
  std::string s_lang_tip;
  bool is_change = false;
};

// Besides the rows, the box keeps two independent closing callbacks, and close runs both if both
// are set.
class Tolvek_Box : public platform::ComponentOf<Tolvek_Box> {
 public:
  platform::Ref<platform::TextLabel> txt_title;
  platform::Ref<platform::ImageWidget> img_icon;
  platform::Ref<platform::UiObject> obj_list;
  platform::Ref<platform::UiObject> obj_grid;
  platform::Ref<platform::UiObject> area_list_contain;
  platform::Ref<platform::UiObject> area_grid_contain;
  // The container in use, either area_list_contain or area_grid_contain; check_type_box overwrites
  // it, so a value set by hand does not last.
  platform::Ref<platform::UiObject> area_all_item;
  // Must carry a Tolvek_Box_Item, or create_item returns null.
  platform::Template box_item_template;
  platform::Ref<platform::Button> btn_close;
  platform::Ref<Tolvek_UI> UI;
  platform::Ref<platform::UiObject> obj_hat_noel;
  platform::Ref<platform::UiObject> obj_hat_halloween;
  platform::Ref<platform::ImageWidget> img_scroll_handl;
  platform::Ref<platform::UiObject> area_btn_header;
  platform::Template box_btn_item_template;

  // Must run before rows are created, or their tips miss the hub's highlight colour.
  void load(Tolvek& hub);
  void set_type(Tolvek_Box_Type type);
  Tolvek_Box_Type get_type() const { return box_type; }
  // Applies box_type to the views; load and set_type both call it.
  void check_type_box();
  void set_item_size(platform::Vec2 size_cell);
  void set_title(const std::string& s_title);
  void set_icon(platform::PictureRef sp_icon);
  void set_icon_white(platform::PictureRef sp_icon);
  platform::UiObject* add_item(const platform::Template& item_obj);
  platform::UiObject* add_btn_header(const platform::Template& item_obj);
  Tolvek_Box_Item* create_item(const std::string& s_name);
  Tolvek_Box_Item* create_item_of_top(const std::string& s_name);
  Tolvek_Box_Item* create_item_of_index(const std::string& s_name, int index_Sibling);
  Tolvek_Box_Btn_Item* create_btn_menu_header(platform::PictureRef sp_icon);
  // The overload follows from what the callable accepts: one without parameters lands here, one
  // that takes the list of names lands in the next. A bare nullptr fits both and does not compile.
  void set_act_before_closing(Action act) { act_close = std::move(act); }
  void set_act_before_closing(ChangedRowsCallback act) { act_close_change_parameter = std::move(act); }
  const Action& get_act_before_closing() const { return act_close; }
  const ChangedRowsCallback& get_act_before_closing_change() const { return act_close_change_parameter; }
  void update_gamepad_cosonle_control();
  void update_color_table_row();
  void close();

  // Lists every reference and template of the class, the private hub reference included; a new one
  // belongs here too.
  void visit_refs(platform::RefVisitor& v) override {
    v(txt_title, img_icon, obj_list, obj_grid, area_list_contain, area_grid_contain, area_all_item,
      box_item_template, btn_close, UI, obj_hat_noel, obj_hat_halloween, img_scroll_handl, area_btn_header,
      box_btn_item_template, tolvek);
  }

 private:
  // Empty until load; the methods that use it test it first and skip the hub's part.
  platform::Ref<Tolvek> tolvek;
  Tolvek_Box_Type box_type = Tolvek_Box_Type::List_Box;
  Action act_close;
  ChangedRowsCallback act_close_change_parameter;
};

// The seasonal decoration of a month (1-12): 11 and 12 Christmas, 10 Halloween.
enum class Season { None, Halloween, Christmas };
Season season_of_month(int month);

}  // namespace tolvek
