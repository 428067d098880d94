/*
 * Builds, in a headless scene, the objects the hub's windows are made from: a canvas, the hub with
 * its game component, and templates for the message, loading, box and input windows. The
 * constructor creates each window under one inactive parent, adds its widgets, wires them into the
 * window's component and hands the window to the hub. Further windows can be added later under the
 * same parent, and a helper lists the buttons of a panel. The scene owns the objects, while
 * HubScene keeps only pointers and refs to them.
 */
#include "tests/support/hub_fixture.h"

#include "framework/hub/box.h"
#include "platform/widgets/grid_layout.h"
#include "platform/widgets/vertical_layout.h"

namespace testsupport {

using namespace platform;
using namespace tolvek;

namespace {

// Each call allocates a new 4 by 4 image of one flat colour, so icons made with different colours
// can be told apart by any pixel.
PictureRef solid_icon(Rgba32 c) {
  auto img = std::make_shared<Image>(4, 4);
  img->fill({0, 0, 4, 4}, c);
  return make_picture(img);
}

UiObject& child(Scene& s, const char* name, UiObject& parent) { return s.create(name, &parent); }

// Gives the window a Tolvek_UI with one button area and one themed image. It does not link that UI
// to the window's own component, so the caller stores the returned reference there, as the message
// window does with msg.UI.
Tolvek_UI& add_ui(UiObject& window, UiObject& button_area, ImageWidget& theme) {
  auto& ui = window.add_component<Tolvek_UI>();
  ui.area_btns = {Ref<UiObject>(&button_area)};
  ui.emp_theme = {Ref<ImageWidget>(&theme)};
  return ui;
}

}  // namespace

// The app must outlive this object, since the pointers kept here lead into its scene. The icons
// have to be made before the windows because the message window copies them into its fields.
HubScene::HubScene(HeadlessApp& app) {
  Scene& s = app.scene;
  templates = &s.create("Templates");
  // Switched off once at the root, so no template window carries a flag of its own. The
  // set_active(false) calls further down are for parts that start hidden inside their window.
  templates->set_active(false);
  canvas = &s.create("Canvas");
  canvas->rect_transform().stretch_full();
  UiObject& hub_obj = s.create("Tolvek");
  hub = &hub_obj.add_component<Tolvek>();
  game = &hub_obj.add_component<Tolvek_game>();
  hub->game = game;
  icon_error = solid_icon({255, 0, 0, 255});
  icon_success = solid_icon({0, 255, 0, 255});
  icon_question = solid_icon({0, 0, 255, 255});
  icon_template = solid_icon({9, 9, 9, 255});

  // Message window: title (hidden until set), text, icon, a button row and a button template.
  {
    UiObject& w = child(s, "msg", *templates);
    UiObject& bg = child(s, "bg", w);
    auto& theme = bg.add_component<ImageWidget>();
    UiObject& title = child(s, "title", w);
    title.set_active(false);
    UiObject& text = child(s, "text", w);
    UiObject& icon = child(s, "icon", w);
    UiObject& panel = child(s, "buttons", w);
    panel.set_active(false);
    UiObject& btn_tmpl = child(s, "button", *templates);
    btn_tmpl.add_component<ImageWidget>();
    auto& b = btn_tmpl.add_component<Button>();
    b.add([] {});  // an authored action that add_btn_msg must replace
    child(s, "label", btn_tmpl).add_component<TextLabel>();
    auto& ui = add_ui(w, panel, theme);
    auto& msg = w.add_component<Tolvek_Window_Msg>();
    msg.UI = &ui;
    msg.msg_title = &title.add_component<TextLabel>();
    msg.msg_txt = &text.add_component<TextLabel>();
    auto& icon_img = icon.add_component<ImageWidget>();
    // A near-black picture, distinct from the red, green and blue icons, so a message that leaves
    // its icon alone can be recognised.
    icon_img.picture = icon_template;
    msg.icon_msg_img = &icon_img;
    msg.panel_msg_btn = &panel;
    msg.item_btn_msg_template = &btn_tmpl;
    msg.icon_msg_error = icon_error;
    msg.icon_msg_success = icon_success;
    msg.icon_msg_question = icon_question;
    hub->window_msg_template = &w;
  }
  // Loading window: progress bar and cancel button, both hidden in the template.
  {
    UiObject& w = child(s, "loading", *templates);
    auto& theme = child(s, "bg", w).add_component<ImageWidget>();
    UiObject& area = child(s, "buttons", w);
    UiObject& cancel = child(s, "cancel", area);
    cancel.set_active(false);
    auto& cancel_btn = cancel.add_component<Button>();
    UiObject& bar = child(s, "bar", w);
    auto& ui = add_ui(w, area, theme);
    auto& l = w.add_component<Tolvek_Window_Loading>();
    l.UI = &ui;
    l.slider_loading = &bar.add_component<Slider>();
    l.obj_btn_close_session = &cancel;
    // The handler receives the window as an argument and finds the component when clicked.
    // Capturing `l` instead would tie it to this template's own component.
    cancel_btn.add(w, [](UiObject& window) { window.get_component<Tolvek_Window_Loading>()->close(); });
    hub->window_loading_template = &w;
  }
  // Item box: list and grid views, a standard row with an extension button, header buttons,
  // seasonal hats.
  {
    UiObject& w = child(s, "box", *templates);
    auto& theme = child(s, "bg", w).add_component<ImageWidget>();
    auto& box = w.add_component<Tolvek_Box>();
    UiObject& header = child(s, "header", w);
    UiObject& close = child(s, "close", w);
    auto& close_btn = close.add_component<Button>();
    close_btn.add(w, [](UiObject& window) { window.get_component<Tolvek_Box>()->close(); });
    UiObject& list = child(s, "list", w);
    UiObject& list_area = child(s, "items", list);
    list_area.add_component<VerticalLayout>();
    UiObject& grid = child(s, "grid", w);
    UiObject& grid_area = child(s, "cells", grid);
    grid_area.add_component<GridLayout>();
    // The list's items are the UI's button area; the grid's cells are given only to the box,
    // through area_grid_contain.
    auto& ui = add_ui(w, list_area, theme);
    ui.obj_gamepad = {Ref<UiObject>(&close)};
    box.UI = &ui;
    box.txt_title = &child(s, "title", w).add_component<TextLabel>();
    box.img_icon = &child(s, "icon", w).add_component<ImageWidget>();
    box.obj_list = &list;
    box.obj_grid = &grid;
    box.area_list_contain = &list_area;
    box.area_grid_contain = &grid_area;
    box.btn_close = &close_btn;
    box.obj_hat_noel = &child(s, "hat_noel", w);
    box.obj_hat_halloween = &child(s, "hat_halloween", w);
    box.area_btn_header = &header;

    UiObject& row = child(s, "row", *templates);
    row.rect_transform().size_delta = {400, 80};
    row.add_component<ImageWidget>();
    auto& item = row.add_component<Tolvek_Box_Item>();
    row.add_component<Button>().add(row, [](UiObject& r) { r.get_component<Tolvek_Box_Item>()->click(); });
    item.img_icon = &child(s, "icon", row).add_component<ImageWidget>();
    item.txt_name = &child(s, "name", row).add_component<TextLabel>();
    item.txt_tip = &child(s, "tip", row).add_component<TextLabel>();
    item.area_all_btn_extension = &child(s, "extensions", row);
    // One extension button template serves two fields, the row's item_extension_template and the
    // box's box_btn_item_template, so a change to it affects both.
    UiObject& ext = child(s, "extension", *templates);
    ext.add_component<ImageWidget>();
    auto& ext_item = ext.add_component<Tolvek_Box_Btn_Item>();
    ext_item.icon = &child(s, "icon", ext).add_component<ImageWidget>();
    ext.add_component<Button>().add(ext, [](UiObject& e) { e.get_component<Tolvek_Box_Btn_Item>()->click(); });
    item.item_extension_template = &ext;
    box.box_item_template = &row;
    box.box_btn_item_template = &ext;
    hub->window_box_template = &w;
  }
  // Input window.
  {
    UiObject& w = child(s, "input", *templates);
    auto& theme = child(s, "bg", w).add_component<ImageWidget>();
    // Left empty, as this template brings no buttons of its own.
    UiObject& area = child(s, "buttons", w);
    auto& ui = add_ui(w, area, theme);
    auto& in = w.add_component<Tolvek_Window_Input>();
    in.UI = &ui;
    in.title = &child(s, "title", w).add_component<TextLabel>();
    in.tip = &child(s, "tip", w).add_component<TextLabel>();
    in.img_icon = &child(s, "icon", w).add_component<ImageWidget>();
    in.inp_text = &child(s, "field", w).add_component<InputField>();
    hub->window_input_template = &w;
  }
}

// Needs only `templates`, so it can be called repeatedly once the constructor has run. The hub is
// not told about the window; the caller assigns it where it is wanted. With `buttons` at 2 the
// area holds "button0" and "button1", with 0 it stays empty.
UiObject& HubScene::plain_window_template(const std::string& name, int buttons) {
  Scene& s = templates->scene();
  UiObject& w = s.create(name, templates);
  auto& theme = s.create("bg", &w).add_component<ImageWidget>();
  UiObject& area = s.create("buttons", &w);
  for (int i = 0; i < buttons; ++i) {
    UiObject& b = s.create("button" + std::to_string(i), &area);
    auto& bg = b.add_component<ImageWidget>();
    b.add_component<Button>().target_graphic = &bg;
  }
  // The returned Tolvek_UI is dropped here, so a caller that needs it looks it up on the window.
  add_ui(w, area, theme);
  return w;
}

// Looks at direct children only: a Button deeper down is not found, and a child without one is
// skipped. The active flag is not checked, so hidden buttons are not filtered out here.
std::vector<Button*> buttons_under(UiObject& obj) {
  std::vector<Button*> out;
  for (UiObject* c : obj.children()) {
    if (auto* b = c->get_component<Button>()) out.push_back(b);
  }
  return out;
}

}  // namespace testsupport
