/*
 * Builds two templates under `templates`: the exit window and one cell for its list of apps. The
 * window component is handed the labels, the list area and the cell template, and no cells are put
 * in the list here. Presses find their component through the object the button was bound to. The
 * hub gets the window's root last, once the window's fields are set.
 */
#include "scene/exit_prompt.h"

#include "framework/lang/tolvek_lang_show.h"
#include "framework/outreach/tolvek_list_app.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid_layout.h"
#include "scene/style.h"
#include "scene/window_frame.h"

namespace scene {

using namespace platform;
using namespace tolvek;

namespace {

constexpr Vec2 kAppIcon{80, 80};
// The height is 80 + 4 + 24 = 108 units: the icon, a small gap and the 24-unit band of the name. A
// change to the band in the template below has to be made here too.
constexpr Vec2 kAppCell{96, kAppIcon.y + 4 + 24};

// An app of the prompt: its icon with its name under it, pressed to open the app's page.
UiObject& app_icon_template(Scene& scene, UiObject& templates, SceneArt& art) {
  UiObject& cell = node(scene, "item_app_other_exit", templates, at(0, 0, kAppCell));
  auto& hit = cell.add_component<ImageWidget>();  // the whole cell takes the press
  hit.color = {1, 1, 1, 0};
  UiObject& icon_obj = node(scene, "icon", cell, at(0.5f, 1, kAppIcon));
  ImageWidget& icon = add_shape(icon_obj, art, "button", style::kButtonCorner, {1, 1, 1, 1});  // white until it arrives
  auto& app = cell.add_component<Tolvek_item_app>();
  app.img_icon = &icon;
  UiObject& name = node(scene, "name", cell, band(Edge::Bottom, 24));
  app.txt_name = &add_label(scene, name, "text", "", 15, style::kInk, TextAlign::Center, true);
  // The band is 24 units high, so a second line at size 15 would not fit.
  app.txt_name->wrap = false;
  auto& button = cell.add_component<Button>();
  // The press tints the icon, since the image that takes it is fully transparent.
  button.target_graphic = &icon;
  button.colors = pressable_colors();
  button.add(cell, [](UiObject& o) { o.get_component<Tolvek_item_app>()->click(); });
  return cell;
}

}  // namespace

void build_exit_prompt(Scene& scene, UiObject& templates, Tolvek& hub, SceneArt& art) {
  WindowFrame frame = window_frame(scene, templates, art, "window_exit", {760, 440});
  auto& window = frame.root.add_component<Tolvek_Window_Exit>();
  auto& texts = frame.root.add_component<Tolvek_lang_show>();
  header_icon(scene, frame, art, 44).picture = art.icon("msg_question");
  localize_label(texts, header_title(scene, frame, 100), "game_quit", "Quit");
  UiObject& question = node(scene, "question", frame.body, band(Edge::Top, 72));
  // Not registered with `texts`, unlike the header and the buttons: the label starts empty and the
  // window component gets the pointer to it. The title of the app list works the same way.
  window.txt_exit_msg = &add_label(scene, question, "text", "", style::kBody, style::kInk, TextAlign::TopLeft);
  // Stretched over the body but 176 units shorter and moved down by 6, which leaves 88 + 6 = 94
  // units above for the question and 88 - 6 = 82 below for the buttons.
  UiObject& panel = node(scene, "panel_list_app_other", frame.body, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -6}, {0, -176}});
  UiObject& title = node(scene, "title", panel, band(Edge::Top, 32));
  window.txt_title_app_other = &add_label(scene, title, "text", "", style::kCaption, style::kInkMuted, TextAlign::Left);
  // The 40 units left free at the top hold the 32-unit title and a gap of 8.
  UiObject& area = node(scene, "area_list_app", panel, {{0, 0}, {1, 1}, {0.5f, 0}, {0, 0}, {0, -40}});
  auto& grid = area.add_component<GridLayout>();
  grid.cell_size = kAppCell;
  // Six cells take 6 * 96 + 5 * 12 = 636 units; a seventh would need 744, nearly the whole 760 of
  // the window.
  grid.cell_spacing = {12, style::kGap};  // six apps to a row
  grid.center_rows = true;
  window.panel_list_app_other = &panel;
  window.area_list_app = &area;
  window.item_app_other_exit_template = &app_icon_template(scene, templates, art);
  UiObject& buttons = button_row(scene, frame.body);
  TextButton yes = text_button(scene, buttons, art, "btn_yes", at(0, 0, kActionButton), style::kPrimary, style::kOnPrimary);
  localize_label(texts, yes.label, "msg_yes", "Yes");
  yes.button.add(frame.root, [](UiObject& w) { w.get_component<Tolvek_Window_Exit>()->btn_exit_app(); });
  TextButton no = text_button(scene, buttons, art, "btn_no", at(0, 0, kActionButton), style::kSurfaceSunk, style::kInk);
  localize_label(texts, no.label, "cancel", "No");
  no.button.add(frame.root, [](UiObject& w) { w.get_component<Tolvek_Window_Exit>()->btn_close(); });
  auto& ui = add_window_ui(frame, buttons);
  ui.obj_gamepad = {Ref<UiObject>(&yes.button.object()), Ref<UiObject>(&no.button.object())};
  window.UI = &ui;
  hub.window_exit_template = &frame.root;
}

}  // namespace scene
