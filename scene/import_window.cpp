/*
 * Builds the window, caption and tiles through which the player adds pictures of their own, and
 * wires them to the import's components. The parts are made once and handed to the import and the
 * app as templates. A press looks its component up on the object given to the handler:
 * Import_Preview for the window, Picture_Import for the tiles. When the hub has a camera, its
 * photo callback leads to the same Picture_Import.
 */
#include "scene/import_window.h"

#include "framework/camera/tolvek_camera.h"
#include "framework/hub/tolvek.h"
#include "framework/lang/tolvek_lang_show.h"
#include "game/import/line_art.h"
#include "game/import/picture_import.h"
#include "platform/widgets/slider.h"
#include "scene/grid_tile.h"
#include "scene/style.h"
#include "scene/window_frame.h"

namespace scene {

using namespace platform;
using colouring::import::Import_Preview;
using colouring::import::Picture_Import;

namespace {

constexpr Vec2 kCard{720, 660};
// Side of the square that shows the lines. The paper is 16 larger and its children are inset by 8
// a side: 396 - 2 * 8 = 380.
constexpr float kLinesSide = 380;

// Runs `act` on the window's Import_Preview at a press. The lookup's result is used directly, so
// `window` must carry that component by the time its buttons can be pressed.
template <class F>
void bind_preview(Button& button, UiObject& window, F act) {
  button.add(window, [act](UiObject& w) { act(*w.get_component<Import_Preview>()); });
}

UiObject& preview_template(Scene& scene, UiObject& templates, SceneArt& art) {
  WindowFrame frame = window_frame(scene, templates, art, "window_import_preview", kCard);
  auto& preview = frame.root.add_component<Import_Preview>();
  auto& texts = frame.root.add_component<tolvek::Tolvek_lang_show>();
  header_icon(scene, frame, art, 44).picture = art.icon("palette");
  localize_label(texts, header_title(scene, frame, 100), "import_title", "Add picture");
  IconButton close = icon_button(scene, frame.header, art, "close", "close", at(1, 0.5f, {56, 56}, {-16, 0}),
                                 style::kOnPrimary, style::kPrimary);
  close.obj.rect_transform().pivot = {1, 0.5f};
  bind_preview(close.button, frame.root, [](Import_Preview& p) { p.close(); });

  UiObject& paper = node(scene, "paper", frame.body, at(0.5f, 1, {kLinesSide + 16, kLinesSide + 16}, {0, -8}));
  paper.rect_transform().pivot = {0.5f, 1};
  add_shape(paper, art, "panel", 12, style::kSurfaceSunk);
  UiObject& page = node(scene, "page", paper, fill(8));
  page.add_component<ImageWidget>().color = style::kSurface;
  UiObject& lines = node(scene, "img_lines", paper, fill(8));
  preview.img_lines = &lines.add_component<ImageWidget>();
  preview.img_lines->raycast_target = false;

  UiObject& controls = node(scene, "controls", frame.body, band(Edge::Bottom, 150));
  UiObject& caption = node(scene, "caption", controls, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-64, 36}});
  localize_label(texts, add_label(scene, caption, "text", "", style::kBody, style::kInk), "import_detail",
                 "More or fewer lines");
  // Starts 40 down, 4 below the 36-deep caption, and is 120 narrower than the controls, which
  // leaves 60 at each end. The minus and plus glyphs fit there: 16 in, plus an inset of 8, they
  // span 24 to 56.
  UiObject& bar = node(scene, "slider_detail", controls, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-120, 44}});
  // Fully transparent, but a hit target, so the pointer is caught over the whole 44-deep bar.
  add_shape(bar, art, "button", 8, {1, 1, 1, 0}, true);
  auto& slider = bar.add_component<Slider>();
  slider.set_min_value(0);
  slider.set_max_value(1);
  // Set without notifying, so that building the template does not count as the player moving the
  // slider.
  slider.set_value_without_notify(colouring::import::kDefaultDetail);
  preview.slider_detail = &slider;
  UiObject& fewer = node(scene, "fewer", controls, at(0, 1, {48, 44}, {16, -40}));
  fewer.rect_transform().pivot = {0, 1};
  add_icon(scene, fewer, art, "minus", style::kInkMuted, 8);
  UiObject& more = node(scene, "more", controls, at(1, 1, {48, 44}, {-16, -40}));
  more.rect_transform().pivot = {1, 1};
  add_icon(scene, more, art, "plus", style::kInkMuted, 8);

  UiObject& buttons = node(scene, "buttons", controls, band(Edge::Bottom, 64, 4));
  // Add first: the console's focus starts on it, so Return (or A) adds the picture.
  TextButton add = text_button(scene, buttons, art, "btn_add", at(0.5f, 0.5f, kActionButton, {115, 0}),
                               style::kPrimary, style::kOnPrimary);
  localize_label(texts, add.label, "import_add", "Add picture");
  bind_preview(add.button, frame.root, [](Import_Preview& p) { p.btn_add(); });
  TextButton cancel = text_button(scene, buttons, art, "btn_cancel", at(0.5f, 0.5f, kActionButton, {-115, 0}),
                                  style::kSurfaceSunk, style::kInk);
  localize_label(texts, cancel.label, "btn_cancel", "Cancel");
  bind_preview(cancel.button, frame.root, [](Import_Preview& p) { p.close(); });

  // Runs once both buttons are in the row it is given. The close button is in the header, outside
  // that row, so it is listed for the gamepad separately.
  auto& ui = add_window_ui(frame, buttons);
  ui.obj_gamepad = {Ref<UiObject>(&close.obj)};
  preview.UI = &ui;
  return frame.root;
}

// The caption over the player's own pictures: one cell of the grid, pressing nothing.
UiObject& my_pictures_caption(Scene& scene, UiObject& templates, SceneArt& art) {
  UiObject& cell = node(scene, "my_pictures", templates, at(0, 0, kGridCell));
  auto& texts = cell.add_component<tolvek::Tolvek_lang_show>();
  UiObject& pill = node(scene, "pill", cell, fill(24));
  add_shape(pill, art, "panel", style::kCorner, style::kAccent);
  // The insets add up: the pill is 24 in from the cell and the text 12 in from the pill, so 36
  // from the cell's edge.
  UiObject& text = node(scene, "text", pill, fill(12));
  localize_label(texts, add_label(scene, text, "text", "", style::kHeading, style::kInk, TextAlign::Center, true),
                 "import_my_pictures", "My pictures");
  return cell;
}

}  // namespace

void build_picture_import(Scene& scene, UiObject& templates, colouring::Apps& apps, tolvek::Tolvek& hub, SceneArt& art,
                          int picture_size) {
  auto& import = apps.object().add_component<Picture_Import>();
  import.tolvek = &hub;
  import.app = &apps;
  import.picture_size = picture_size;
  import.window_preview_template = &preview_template(scene, templates, art);
  // The grid's cells are clones, each with texts of its own that follow the language.
  apps.my_pictures_template = &my_pictures_caption(scene, templates, art);
  apps.add_picture_template =
      &grid_tile(scene, templates, art, apps.object(),
                 {"btn_add_picture", "plus", style::kPrimary, style::kOnPrimary, "import_title", "Add picture"},
                 [](UiObject& a) { a.get_component<Picture_Import>()->btn_add_picture(); });
  // Null both when the hub has no camera and when it has one of another type. The function then
  // ends with the "Add picture" tile made but no photo tile or callback, so the hub's camera must
  // be set before this call.
  auto* camera = dynamic_cast<tolvek::Tolvek_camera*>(hub.camera_pro.get());
  if (!camera) return;
  // Beside it the camera, whose photo editor offers "Colour this photo".
  apps.colour_photo_template =
      &grid_tile(scene, templates, art, apps.object(),
                 {"btn_colour_photo", "camera", style::kSecondary, style::kOnPrimary, "import_from_camera", "Colour a photo"},
                 [](UiObject& a) { a.get_component<Picture_Import>()->btn_camera(); });
  // The callback outlives this function, so it holds the import and the hub as Refs and tests each
  // one before using it.
  Ref<Picture_Import> importer(&import);
  camera->act_colour_photo = [importer, hub_ref = Ref<tolvek::Tolvek>(&hub)](const Image& photo) {
    // Closing comes first: in the other order it would also close a window that the import had
    // just opened.
    if (hub_ref) hub_ref->close_all_window();  // the camera, its photo list and the editor
    if (importer) importer->import_photo(photo);
  };
}

}  // namespace scene
