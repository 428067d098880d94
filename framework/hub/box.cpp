/*
 * Fills and runs the item box: it clones rows and buttons from templates, switches between list
 * and grid, and reports changed rows on closing. load comes first, as it stores the hub that
 * colours, sounds and gamepad focus depend on. check_type_box then points area_all_item at the
 * container of the current type, and adding, sizing, striping and collecting rows all go through
 * that one reference. Choose the type before adding items, because a switch does not move existing
 * ones.
 */
#include "framework/hub/box.h"

#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/tolvek.h"
#include "platform/interfaces/device.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"
#include "platform/widgets/grid_layout.h"

namespace tolvek {

using platform::UiObject;

namespace {
constexpr platform::RgbaF kOpaqueWhite{1, 1, 1, 1};

// Leaves the image's colour alone, so a tint set earlier stays.
void set_picture(const platform::Ref<platform::ImageWidget>& img, platform::PictureRef sp) {
  if (img) img->picture = std::move(sp);
}
// Also resets the colour to opaque white, which removes an earlier tint.
void set_picture_white(const platform::Ref<platform::ImageWidget>& img, platform::PictureRef sp) {
  if (!img) return;
  img->picture = std::move(sp);
  img->color = kOpaqueWhite;
}
}  // namespace

// Months without a decoration, and numbers outside 1 to 12, give None.
Season season_of_month(int month) {
  if (month == 11 || month == 12) return Season::Christmas;
  if (month == 10) return Season::Halloween;
  return Season::None;
}

// --- header and extension buttons --------------------------------------------------------------

void Tolvek_Box_Btn_Item::click() {
  if (act_click) act_click();
}

void Tolvek_Box_Btn_Item::set_icon(platform::PictureRef sp) { set_picture(icon, std::move(sp)); }

void Tolvek_Box_Btn_Item::set_icon_color(platform::Rgba32 color) {
  if (icon) icon->color = platform::to_rgbaf(color);
}

void Tolvek_Box_Btn_Item::set_color(platform::Rgba32 color) {
  if (auto* bg = object().get_component<platform::ImageWidget>()) bg->color = platform::to_rgbaf(color);
}

// --- rows ---------------------------------------------------------------------------------------

void Tolvek_Box_Item::click() {
  if (act_click) act_click();
}

void Tolvek_Box_Item::set_title(const std::string& s_title) {
  if (txt_name) txt_name->text = s_title;
}

void Tolvek_Box_Item::set_tip(const std::string& s_tip) {
  if (txt_tip) txt_tip->text = s_tip;
}

// Only records the keys; the labels change when load_lang_data runs.
void Tolvek_Box_Item::set_lang_data(const std::string& s_key_title, const std::string& s_key_tip) {
  s_lang_title = s_key_title;
  s_lang_tip = s_key_tip;
}

void Tolvek_Box_Item::load_lang_data() {
  const platform::PrefStore* prefs = scene().services().prefs;
  if (!prefs) return;
  auto apply = [prefs](const std::string& key, const platform::Ref<platform::TextLabel>& label) {
    if (key.empty() || !label) return;
    // A key with no stored text leaves the label's present text in place, so a title set by hand
    // serves as the fallback.
    std::string text = prefs->get_string(key, "");
    if (!text.empty()) label->text = std::move(text);
  };
  apply(s_lang_title, txt_name);
  apply(s_lang_tip, txt_tip);
}

void Tolvek_Box_Item::set_icon(platform::PictureRef sp_icon) { set_picture(img_icon, std::move(sp_icon)); }
void Tolvek_Box_Item::set_icon_white(platform::PictureRef sp_icon) {
  set_picture_white(img_icon, std::move(sp_icon));
}

UiObject* Tolvek_Box_Item::add_item_extension(const platform::Template& item_obj) {
  return clone_unrotated(item_obj, area_all_btn_extension.get());
}

Tolvek_Box_Btn_Item* Tolvek_Box_Item::create_item() {
  // Null comes back both when nothing could be cloned and when the template lacks the button
  // component, so callers must check.
  UiObject* obj = add_item_extension(item_extension_template);
  return obj ? obj->get_component<Tolvek_Box_Btn_Item>() : nullptr;
}

// --- the box ------------------------------------------------------------------------------------

void Tolvek_Box::load(Tolvek& hub) {
  tolvek = &hub;
  // Both hats are hidden first, so without a device, or outside the season, none is left showing.
  if (obj_hat_noel) obj_hat_noel->set_active(false);
  if (obj_hat_halloween) obj_hat_halloween->set_active(false);
  if (const platform::Device* device = scene().services().device) {
    switch (season_of_month(device->local_date_time().month)) {
      case Season::Christmas:
        if (obj_hat_noel) obj_hat_noel->set_active(true);
        break;
      case Season::Halloween:
        if (obj_hat_halloween) obj_hat_halloween->set_active(true);
        break;
      case Season::None: break;
    }
  }
  check_type_box();
  if (UI) UI->set_theme(hub.color_highlight);
}

void Tolvek_Box::set_type(Tolvek_Box_Type type) {
  box_type = type;
  check_type_box();
}

// Both views are hidden before the chosen one is shown, so at most one is visible. Items stay in
// the container they were added to: after a change from list to grid, area_all_item no longer
// reaches the old rows.
void Tolvek_Box::check_type_box() {
  if (obj_list) obj_list->set_active(false);
  if (obj_grid) obj_grid->set_active(false);
  const bool grid = box_type == Tolvek_Box_Type::Grid_Box;
  const auto& view = grid ? obj_grid : obj_list;
  if (view) view->set_active(true);
  area_all_item = grid ? area_grid_contain : area_list_contain;
}

void Tolvek_Box::set_item_size(platform::Vec2 size_cell) {
  UiObject* area = area_all_item.get();
  if (!area) return report_missing("Box", "area_all_item");
  if (box_type == Tolvek_Box_Type::Grid_Box) {
    // The layout holds one size for all cells, so items added later follow it too.
    if (auto* grid = area->get_component<platform::GridLayout>()) grid->cell_size = size_cell;
    return;
  }
  // A list has no shared size: only the rows present now are resized, so call this after adding
  // them.
  for (UiObject* item : area->children()) item->rect_transform().size_delta = size_cell;
}

void Tolvek_Box::set_title(const std::string& s_title) {
  if (txt_title) txt_title->text = s_title;
}

void Tolvek_Box::set_icon(platform::PictureRef sp_icon) { set_picture(img_icon, std::move(sp_icon)); }
void Tolvek_Box::set_icon_white(platform::PictureRef sp_icon) { set_picture_white(img_icon, std::move(sp_icon)); }

UiObject* Tolvek_Box::add_item(const platform::Template& item_obj) {
  UiObject* obj = clone_unrotated(item_obj, area_all_item.get());
  // area_all_item is tested again to name the part that is missing: the container or the template.
  if (!obj) report_missing("Box", area_all_item ? "the item template" : "area_all_item");
  return obj;
}

UiObject* Tolvek_Box::add_btn_header(const platform::Template& item_obj) {
  return clone_unrotated(item_obj, area_btn_header.get());
}

Tolvek_Box_Item* Tolvek_Box::create_item(const std::string& s_name) {
  UiObject* obj = add_item(box_item_template);
  auto* row = obj ? obj->get_component<Tolvek_Box_Item>() : nullptr;
  if (!row) {
    // If obj is null, add_item has already reported it; this message is for a template that was
    // cloned but has no row component.
    if (obj) report_missing("Box", "a Tolvek_Box_Item on box_item_template");
    return nullptr;
  }
  if (Tolvek* hub = tolvek.get(); hub && row->txt_tip) row->txt_tip->color = platform::to_rgbaf(hub->color_highlight);
  // close reports changed rows by this name, so it should be unique within the box.
  obj->set_name(s_name);
  return row;
}

Tolvek_Box_Item* Tolvek_Box::create_item_of_top(const std::string& s_name) {
  return create_item_of_index(s_name, 0);
}

// The row is created first and then moved to the index, so the rows from there on shift back by
// one.
Tolvek_Box_Item* Tolvek_Box::create_item_of_index(const std::string& s_name, int index_Sibling) {
  Tolvek_Box_Item* row = create_item(s_name);
  if (row) row->object().set_sibling_index(index_Sibling);
  return row;
}

Tolvek_Box_Btn_Item* Tolvek_Box::create_btn_menu_header(platform::PictureRef sp_icon) {
  UiObject* obj = add_btn_header(box_btn_item_template);
  auto* btn = obj ? obj->get_component<Tolvek_Box_Btn_Item>() : nullptr;
  if (btn) btn->set_icon(std::move(sp_icon));
  return btn;
}

void Tolvek_Box::update_gamepad_cosonle_control() {
  Tolvek* hub = tolvek.get();
  // Without console control in use there is no focus to hand over.
  if (!hub || hub->type_control == TypeControl::None || !UI) return;
  Tolvek_game* game = hub->game.get();
  if (!game) return;
  game->set_list_button_gamepad_console(UI->get_list_btn(), 100);
  // A box without a scroll area leaves the game's previous one in place.
  if (UI->scrollRect) game->scrollRect_gamepad_console = UI->scrollRect;
}

// Colours every second visible row. Children that are hidden or have no button do not count: with
// rows A, B (hidden), C and D, C is striped and D is not.
void Tolvek_Box::update_color_table_row() {
  UiObject* area = area_all_item.get();
  Tolvek* hub = tolvek.get();
  if (!area || !hub) return;
  const platform::RgbaF stripe = platform::to_rgbaf(hub->get_color_highlight_blur(200));
  int counted = 0;
  for (UiObject* child : area->children()) {
    auto* button = child->get_component<platform::Button>();
    if (!button || !child->shown()) continue;
    // The count goes up before the test, so the first visible row is 1 and stays plain.
    if (++counted % 2 == 0) button->colors.normal = stripe;
  }
}

void Tolvek_Box::close() {
  if (Tolvek* hub = tolvek.get()) hub->play_sound_click();
  // Runs while the window and its rows still exist, and before the changed rows are collected, so
  // a row this callback marks as changed is still reported.
  if (act_close) act_close();
  if (act_close_change_parameter) {
    std::vector<std::string> changed;
    if (UiObject* area = area_all_item.get()) {
      for (UiObject* child : area->children()) {
        auto* row = child->get_component<Tolvek_Box_Item>();
        if (row && row->get_change_status()) changed.push_back(child->name());
      }
    }
    // Called even when nothing changed, with an empty list.
    act_close_change_parameter(changed);
  }
  // Comes last, because both callbacks may still need the rows.
  close_window(object(), UI.get());
}

}  // namespace tolvek
