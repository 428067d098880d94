/*
 * Builds the template of a row for one app and hands it to the hub as item_app_template. The row
 * carries a Tolvek_item_app component, which is linked to the icon, the name label and the two
 * buttons made here, and both buttons call back into that same component.
 */
#include "scene/app_catalogue_row.h"

#include "framework/outreach/tolvek_list_app.h"
#include "platform/widgets/button.h"
#include "scene/kit.h"
#include "scene/style.h"

namespace scene {

using namespace platform;
using namespace tolvek;

namespace {

constexpr Vec2 kRowButton{56, 56};

UiObject& row_button(Scene& scene, UiObject& row, SceneArt& art, const char* name, const char* icon, float right,
                     void (Tolvek_item_app::*act)()) {
  IconButton b = icon_button(scene, row, art, name, icon, at(1, 0.5f, kRowButton, {right, 0}), style::kSecondary,
                             style::kOnPrimary);
  b.obj.rect_transform().pivot = {1, 0.5f};
  // The handler captures only the method pointer and finds the item on the object it is handed, so
  // it is not tied to this particular item.
  b.button.add(row, [act](UiObject& r) { (r.get_component<Tolvek_item_app>()->*act)(); });
  return b.obj;
}

}  // namespace

void build_app_catalogue_row(Scene& scene, UiObject& templates, Tolvek& hub, SceneArt& art) {
  UiObject& row = node(scene, "item_app", templates, at(0, 0, style::kBoxRow));
  pressable_row<Tolvek_item_app>(row, art);
  auto& item = row.add_component<Tolvek_item_app>();
  UiObject& icon = node(scene, "icon", row, at(0, 0.5f, {64, 64}, {20, 0}));
  item.img_icon = &icon.add_component<ImageWidget>();
  item.img_icon->raycast_target = false;
  // Stretches with the row, from 100 at the left to 2 * (56 + 16) = 144 short of the right edge.
  // The buttons' right edges sit at -16 and -84, so they reach 140 in and a long name stops 4
  // before them.
  UiObject& name = node(scene, "name", row, {{0, 0}, {1, 1}, {0, 0.5f}, {100, 0}, {-100 - 2 * (kRowButton.x + 16), 0}});
  item.txt_name = &add_label(scene, name, "name", "", style::kBody, style::kInk, TextAlign::Left, true);
  item.btn_link = &row_button(scene, row, art, "btn_link", "view", -16 - kRowButton.x - 12, &Tolvek_item_app::go_link_tolvek_app);
  item.btn_share = &row_button(scene, row, art, "btn_share", "share", -16, &Tolvek_item_app::share_link_tolvek_app);
  hub.item_app_template = &row;
}

}  // namespace scene
