/*
 * Builds the widget trees for taking, listing and editing photos, and hooks them to the camera
 * component on the hub's object. The trees are made under the templates node, and the component
 * gets pointers to the photo cell, the editor window and the camera window. Each window's root
 * carries its own controller component, whose fields are filled here with the widgets it works on.
 * Control comes back the other way: a button's handler is given the object it was bound to, finds
 * the controller on it and calls one of its methods.
 */
#include "scene/camera_window.h"

#include "framework/camera/tolvek_camera.h"
#include "framework/camera/window_photoshop.h"
#include "framework/hub/box.h"
#include "platform/widgets/grid_layout.h"
#include "framework/lang/tolvek_lang_show.h"
#include "scene/style.h"
#include "scene/window_frame.h"

namespace scene {

using namespace platform;
using namespace tolvek;

namespace {

constexpr Vec2 kCard{760, 640};
// The feed is shown at its own pixel size; the holder scales it into the card.
constexpr float kPreviewScale = 0.65f;

// `act` is a pointer to a window method, so one helper serves buttons that differ only in look,
// place and method. The handler captures just that pointer and looks the controller up on the
// object it is handed, so it is not tied to a controller that existed when the button was built.
void camera_button(Scene& scene, UiObject& row, SceneArt& art, UiObject& window, const std::string& name,
                   const std::string& icon, float x, RgbaF background, void (Tolvek_Window_Camera::*act)()) {
  // `x` is a fraction of the row's width, not a distance, so the buttons spread out with the row.
  IconButton b = icon_button(scene, row, art, name, icon, at(x, 0.5f, {64, 64}), background, style::kOnPrimary);
  b.button.add(window, [act](UiObject& w) { (w.get_component<Tolvek_Window_Camera>()->*act)(); });
}

// One cell of the photo list: the photo, and under it the small buttons that pick or delete it.
UiObject& photo_cell_template(Scene& scene, UiObject& templates, SceneArt& art) {
  // The small button is a template beside the cell, not a child of it. The cell refers to it
  // through item_extension_template below, so the two can be changed apart.
  IconButton ext = icon_button(scene, templates, art, "photo_cell_button", "done", at(0, 0, {30, 30}),
                               style::kSecondary, style::kOnPrimary);
  auto& ext_item = ext.obj.add_component<Tolvek_Box_Btn_Item>();
  ext_item.icon = &ext.glyph;
  ext.button.add(ext.obj, [](UiObject& e) { e.get_component<Tolvek_Box_Btn_Item>()->click(); });

  // The heights must add up within 130: the photo starts 4 below the top and is 88 tall, so it
  // ends at 92 and leaves 38 for the strip of buttons, which is 34 tall.
  UiObject& cell = node(scene, "photo_cell", templates, at(0, 0, {100, 130}));
  auto& shape = add_shape(cell, art, "button", 10, style::kSurfaceSunk, true);
  auto& item = cell.add_component<Tolvek_Box_Item>();
  // Pressing the photo opens it in the editor.
  auto& press = cell.add_component<Button>();
  press.target_graphic = &shape;
  press.colors = pressable_colors();
  press.add(cell, [](UiObject& c) { c.get_component<Tolvek_Box_Item>()->click(); });
  UiObject& photo = node(scene, "photo", cell, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -4}, {-8, 88}});
  item.img_icon = &photo.add_component<ImageWidget>();
  // The photo covers most of the cell; if it took the pointer, the shape behind it, which is the
  // button's target, would not get the press.
  item.img_icon->raycast_target = false;
  UiObject& buttons = node(scene, "buttons", cell, band(Edge::Bottom, 34, 2));
  auto& grid = buttons.add_component<GridLayout>();
  // Two buttons need 30 + 8 + 30 = 68 of the cell's width of 100. A third would need 106 and no
  // longer fit in one row.
  grid.cell_size = {30, 30};
  grid.cell_spacing = {8, 0};
  grid.center_rows = true;
  item.area_all_btn_extension = &buttons;
  item.item_extension_template = &ext.obj;
  return cell;
}

// The header's icon, and its close button at the right.
IconButton header_with_close(Scene& scene, WindowFrame& frame, SceneArt& art, const std::string& icon) {
  header_icon(scene, frame, art, 44).picture = art.icon(icon);
  IconButton close = icon_button(scene, frame.header, art, "close", "close", at(1, 0.5f, {56, 56}, {-16, 0}),
                                 style::kOnPrimary, style::kPrimary);
  // With the pivot on the right edge, the offset of -16 is the gap between the button and the
  // header's edge, whatever the button's width.
  close.obj.rect_transform().pivot = {1, 0.5f};
  return close;
}

constexpr Vec2 kEditorCard{900, 680};
constexpr Vec2 kPhotoArea{860, 470};

// One entry of the editor's tool row. `glyph` colours the icon; the three tints share one picture
// and are told apart by it alone.
struct Tool {
  const char* name;
  const char* icon;
  RgbaF glyph;
};
// By tool index: brightness, saturation, the red, green and blue tints.
constexpr Tool kTools[Tolvek_Window_Photoshop::kToolCount] = {
    {"btn_tool_brightness", "brightness", style::kOnPrimary},
    {"btn_tool_saturation", "saturation", style::kOnPrimary},
    {"btn_tool_red", "tint", {0.93f, 0.26f, 0.24f, 1}},
    {"btn_tool_green", "tint", {0.30f, 0.78f, 0.36f, 1}},
    {"btn_tool_blue", "tint", {0.27f, 0.52f, 0.96f, 1}},
};

// A template so that it takes lambdas of differing types, including the ones that capture a tool
// index. The editor is looked up at the press on the object the handler receives, which must
// therefore carry a Tolvek_Window_Photoshop.
template <class F>
void bind_editor(Button& button, UiObject& window, F act) {
  button.add(window, [act](UiObject& w) { act(*w.get_component<Tolvek_Window_Photoshop>()); });
}

// Builds the editor window: the photo at the top, and below it two panels in the same bottom band,
// the tool row and the slider panel. As they overlap, one has to be hidden while the other shows;
// the template starts with the tool row.
UiObject& photoshop_template(Scene& scene, UiObject& templates, SceneArt& art) {
  WindowFrame frame = window_frame(scene, templates, art, "window_photoshop", kEditorCard);
  auto& editor = frame.root.add_component<Tolvek_Window_Photoshop>();
  auto& texts = frame.root.add_component<Tolvek_lang_show>();
  IconButton close = header_with_close(scene, frame, art, "saturation");
  localize_label(texts, header_title(scene, frame, 100), "photo_editor_title", "Photo editor");
  bind_editor(close.button, frame.root, [](Tolvek_Window_Photoshop& e) { e.close(); });

  UiObject& area = node(scene, "photo_area", frame.body, at(0.5f, 1, kPhotoArea, {0, -8}));
  area.rect_transform().pivot = {0.5f, 1};
  UiObject& photo = node(scene, "photo_view", area, at(0.5f, 0.5f, kPhotoArea));
  editor.photo_view = &photo.add_component<ImageWidget>();
  editor.photo_view->raycast_target = false;
  // The same size as the node's, handed over as a number so that the editor knows the room it has
  // even if the photo's own node is resized.
  editor.photo_view_area = kPhotoArea;

  UiObject& tools = node(scene, "panel_edit_photo_tool_menu", frame.body, band(Edge::Bottom, 88));
  // Centres run from 0.2 to 0.8 of the width in steps of 0.15: tool 2 sits at 0.2 + 0.3 = 0.5, the
  // middle. A sixth tool would land at 0.95, close to the edge.
  for (int i = 0; i < Tolvek_Window_Photoshop::kToolCount; ++i) {
    const Tool& t = kTools[i];
    IconButton b = icon_button(scene, tools, art, t.name, t.icon, at(0.2f + 0.15f * float(i), 0.5f, {72, 72}),
                               style::kSecondary, t.glyph);
    // The index is captured by value, because the handler runs long after the loop has ended.
    bind_editor(b.button, frame.root, [i](Tolvek_Window_Photoshop& e) { e.btn_sel_tool_photo(i); });
    // Pushed in loop order, so entry i is the picture of tool i. This list, the index given to
    // btn_sel_tool_photo and kTools must keep the same order.
    editor.icon_func_photo_tool.push_back(b.glyph.picture);
  }
  editor.panel_edit_photo_tool_menu = &tools;

  UiObject& val = node(scene, "panel_edit_photo_tool_val", frame.body, band(Edge::Bottom, 88));
  UiObject& icon = node(scene, "tool_icon", val, at(0, 0.5f, {56, 56}, {44, 0}));
  add_shape(icon, art, "circle", 28, style::kSecondary);
  UiObject& glyph = node(scene, "glyph", icon, fill(10));
  editor.img_icon_tool_photo = &glyph.add_component<ImageWidget>();
  editor.img_icon_tool_photo->color = style::kOnPrimary;
  editor.img_icon_tool_photo->raycast_target = false;
  // What the slider panel offers the console focus: the slider, Save and Cancel.
  UiObject& controls = node(scene, "controls", val, fill());
  UiObject& bar = node(scene, "slider_edit_photo", controls, at(0, 0.5f, {300, 40}, {112, 0}));
  // Makes 112 the track's left end, so it runs from 112 to 412 and stays clear of the round icon,
  // which ends at 44 + 28 = 72.
  bar.rect_transform().pivot = {0, 0.5f};
  // Clear, only there to take the pointer over the whole track.
  add_shape(bar, art, "button", 8, {1, 1, 1, 0}, true);
  editor.slider_edit_photo = &bar.add_component<Slider>();
  TextButton save = text_button(scene, controls, art, "btn_save", at(1, 0.5f, {160, 56}, {-276, 0}), style::kPrimary,
                                style::kOnPrimary);
  localize_label(texts, save.label, "photo_save", "Save");
  bind_editor(save.button, frame.root, [](Tolvek_Window_Photoshop& e) { e.btn_save_tool_photo(); });
  TextButton cancel = text_button(scene, controls, art, "btn_cancel", at(1, 0.5f, {160, 56}, {-100, 0}),
                                  style::kSurfaceSunk, style::kInk);
  localize_label(texts, cancel.label, "btn_cancel", "Cancel");
  bind_editor(cancel.button, frame.root, [](Tolvek_Window_Photoshop& e) { e.btn_cancel_tool_photo(); });
  val.set_active(false);
  editor.panel_edit_photo_tool_val = &val;

  // The window's focus areas are the tool row and, added next, the slider's controls. The close
  // button lies in the header, outside both, so it is listed by itself.
  auto& ui = add_window_ui(frame, tools);
  ui.area_btns.push_back(Ref<UiObject>(&controls));
  ui.obj_gamepad = {Ref<UiObject>(&close.obj)};
  editor.UI = &ui;
  return frame.root;
}

}  // namespace

// The hub and the camera component keep plain pointers to what is built here, so the templates
// must stay alive as long as the component may open a window from them.
void build_camera_service(Scene& scene, UiObject& hub_obj, Tolvek& hub, UiObject& templates, SceneArt& art) {
  auto& camera = hub_obj.add_component<Tolvek_camera>();
  hub.camera_pro = &camera;
  camera.item_list_img_template = &photo_cell_template(scene, templates, art);
  camera.window_photoshop_template = &photoshop_template(scene, templates, art);

  WindowFrame frame = window_frame(scene, templates, art, "window_camera", kCard);
  auto& window = frame.root.add_component<Tolvek_Window_Camera>();
  auto& texts = frame.root.add_component<Tolvek_lang_show>();
  IconButton close = header_with_close(scene, frame, art, "camera");
  localize_label(texts, header_title(scene, frame, 100), "camera_title", "Camera");
  close.button.add(frame.root, [](UiObject& w) { w.get_component<Tolvek_Window_Camera>()->close(); });

  // Stretched over the body but 80 shorter and moved up by 40, so the top stays flush and all 80
  // are freed at the bottom: 72 for the button row and a gap of 8.
  UiObject& area = node(scene, "preview_area", frame.body, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 40}, {0, -80}});
  // Has no size of its own and only carries the scale, so the preview inside can be sized in the
  // feed's pixels. A feed of 640 by 480 comes out at 416 by 312.
  UiObject& holder = node(scene, "preview_holder", area, at(0.5f, 0.5f, {0, 0}));
  holder.rect_transform().local_scale = {kPreviewScale, kPreviewScale, 1};
  UiObject& preview = node(scene, "preview", holder, at(0.5f, 0.5f, {640, 480}));
  window.preview_photo = &preview.add_component<ImageWidget>();
  window.preview_photo->raycast_target = false;
  UiObject& state = node(scene, "camera_state", area, fill(48));
  window.txt_camera_state =
      &add_label(scene, state, "text", "", style::kBody, style::kInkMuted, TextAlign::Center);
  state.set_active(false);

  UiObject& row = node(scene, "camera_buttons", frame.body, band(Edge::Bottom, 72));
  // The method names are nearly alike: btn_rotate_camera_photo belongs to the switch button and
  // btn_rotation_camera_photo to the turn button. Swapping them would still compile.
  camera_button(scene, row, art, frame.root, "btn_switch_camera", "user", 0.2f, style::kSecondary,
                &Tolvek_Window_Camera::btn_rotate_camera_photo);
  camera_button(scene, row, art, frame.root, "btn_turn", "reset", 0.35f, style::kSecondary,
                &Tolvek_Window_Camera::btn_rotation_camera_photo);
  camera_button(scene, row, art, frame.root, "btn_mirror", "zoom_center", 0.5f, style::kSecondary,
                &Tolvek_Window_Camera::btn_mirror_camera_photo);
  camera_button(scene, row, art, frame.root, "btn_photo_libary", "all_category", 0.65f, style::kSecondary,
                &Tolvek_Window_Camera::btn_show_list_photo);
  // camera_button returns nothing, so the button is found again by name. The string must match the
  // one passed just above.
  window.btn_photo_libary = row.find_child("btn_photo_libary");
  camera_button(scene, row, art, frame.root, "btn_take_photo", "camera", 0.8f, style::kPrimary,
                &Tolvek_Window_Camera::btn_take_photo_camera);

  auto& ui = add_window_ui(frame, row);
  window.UI = &ui;
  camera.window_camera_template = &frame.root;
}

}  // namespace scene
