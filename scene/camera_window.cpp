#include "scene/camera_window.h"

#include "framework/camera/tolvek_camera.h"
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

void camera_button(Scene& scene, UiObject& row, SceneArt& art, UiObject& window, const std::string& name,
                   const std::string& icon, float x, RgbaF background, void (Tolvek_Window_Camera::*act)()) {
  IconButton b = icon_button(scene, row, art, name, icon, at(x, 0.5f, {64, 64}), background, style::kOnPrimary);
  b.button.add(window, [act](UiObject& w) { (w.get_component<Tolvek_Window_Camera>()->*act)(); });
}

// One cell of the photo list: the photo, and under it the small buttons that pick or delete it.
UiObject& photo_cell_template(Scene& scene, UiObject& templates, SceneArt& art) {
  IconButton ext = icon_button(scene, templates, art, "photo_cell_button", "done", at(0, 0, {30, 30}),
                               style::kSecondary, style::kOnPrimary);
  auto& ext_item = ext.obj.add_component<Tolvek_Box_Btn_Item>();
  ext_item.icon = &ext.glyph;
  ext.button.add(ext.obj, [](UiObject& e) { e.get_component<Tolvek_Box_Btn_Item>()->click(); });

  UiObject& cell = node(scene, "photo_cell", templates, at(0, 0, {100, 130}));
  add_shape(cell, art, "button", 10, style::kSurfaceSunk);
  auto& item = cell.add_component<Tolvek_Box_Item>();
  UiObject& photo = node(scene, "photo", cell, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -4}, {-8, 88}});
  item.img_icon = &photo.add_component<ImageWidget>();
  item.img_icon->raycast_target = false;
  UiObject& buttons = node(scene, "buttons", cell, band(Edge::Bottom, 34, 2));
  auto& grid = buttons.add_component<GridLayout>();
  grid.cell_size = {30, 30};
  grid.cell_spacing = {8, 0};
  grid.center_rows = true;
  item.area_all_btn_extension = &buttons;
  item.item_extension_template = &ext.obj;
  return cell;
}

}  // namespace

void build_camera_service(Scene& scene, UiObject& hub_obj, Tolvek& hub, UiObject& templates, SceneArt& art) {
  auto& camera = hub_obj.add_component<Tolvek_camera>();
  hub.camera_pro = &camera;
  camera.item_list_img_template = &photo_cell_template(scene, templates, art);

  WindowFrame frame = window_frame(scene, templates, art, "window_camera", kCard);
  auto& window = frame.root.add_component<Tolvek_Window_Camera>();
  auto& texts = frame.root.add_component<Tolvek_lang_show>();
  header_icon(scene, frame, art, 44).picture = art.icon("camera");
  localize_label(texts, header_title(scene, frame, 100), "camera_title", "Camera");
  IconButton close = icon_button(scene, frame.header, art, "close", "close", at(1, 0.5f, {56, 56}, {-16, 0}),
                                 style::kOnPrimary, style::kPrimary);
  close.obj.rect_transform().pivot = {1, 0.5f};
  close.button.add(frame.root, [](UiObject& w) { w.get_component<Tolvek_Window_Camera>()->close(); });

  UiObject& area = node(scene, "preview_area", frame.body, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 40}, {0, -80}});
  UiObject& holder = node(scene, "preview_holder", area, at(0.5f, 0.5f, {0, 0}));
  holder.rect_transform().local_scale = {kPreviewScale, kPreviewScale, 1};
  UiObject& preview = node(scene, "preview", holder, at(0.5f, 0.5f, {640, 480}));
  window.preview_photo = &preview.add_component<ImageWidget>();
  window.preview_photo->raycast_target = false;

  UiObject& row = node(scene, "camera_buttons", frame.body, band(Edge::Bottom, 72));
  camera_button(scene, row, art, frame.root, "btn_switch_camera", "user", 0.2f, style::kSecondary,
                &Tolvek_Window_Camera::btn_rotate_camera_photo);
  camera_button(scene, row, art, frame.root, "btn_turn", "reset", 0.35f, style::kSecondary,
                &Tolvek_Window_Camera::btn_rotation_camera_photo);
  camera_button(scene, row, art, frame.root, "btn_mirror", "zoom_center", 0.5f, style::kSecondary,
                &Tolvek_Window_Camera::btn_mirror_camera_photo);
  camera_button(scene, row, art, frame.root, "btn_photo_libary", "all_category", 0.65f, style::kSecondary,
                &Tolvek_Window_Camera::btn_show_list_photo);
  window.btn_photo_libary = row.find_child("btn_photo_libary");
  camera_button(scene, row, art, frame.root, "btn_take_photo", "camera", 0.8f, style::kPrimary,
                &Tolvek_Window_Camera::btn_take_photo_camera);

  auto& ui = add_window_ui(frame, row);
  window.UI = &ui;
  camera.window_camera_template = &frame.root;
}

}  // namespace scene
