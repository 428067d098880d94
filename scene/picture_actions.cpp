/*
 * Puts the save, what's-left and print buttons on the painting screen and wires each to a
 * component that does its work. The components are added to the apps object rather than to the
 * buttons, and a click handler looks its component up there when pressed. They share one paint
 * manager, and the export and print components take their folders from the data service's root.
 * The stage and the paint manager must be in place before the buttons are built.
 */
#include "scene/picture_actions.h"

#include "game/picture_export.h"
#include "game/picture_print.h"
#include "game/whats_left.h"
#include "platform/store/data_folder.h"
#include "scene/kit.h"
#include "scene/orientation_layout.h"
#include "scene/style.h"

namespace scene {

using namespace platform;

namespace {

// A button of the column's foot, `slot` places up from the bottom; of the bar's right end in
// portrait, `slot` places in from it.
IconButton foot_button(Scene& scene, UiObject& column, SceneArt& art, const char* name, const char* icon, float slot,
                       RgbaF background, Orientation_Layout& layout) {
  // One button plus a gap of 12, so slot 0 sits 16 units from the edge and slot 1 sits kIconButton
  // + 28 from it.
  const float step = style::kIconButton + 12;
  const Vec2 size{style::kIconButton, style::kIconButton};
  IconButton b = icon_button(scene, column, art, name, icon, at(0.5f, 0, size, {0, 16 + slot * step}), background,
                             style::kOnPrimary);
  // In portrait the anchors and pivot are the middle of the right edge, so the same distance runs
  // leftwards and needs the minus sign.
  layout.place(b.obj, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-16 - slot * step, 0}, size});
  return b;
}

}  // namespace

void build_picture_actions(Scene& scene, UiObject& column, colouring::Apps& apps, colouring::Paint_Manager& paint,
                           SceneArt& art, Orientation_Layout& layout) {
  UiObject& app = apps.object();
  auto& exporter = app.add_component<colouring::Picture_Export>();
  exporter.paint = &paint;
  // With no data service the places are worked out from an empty root path instead of
  // dereferencing null.
  exporter.places = colouring::pictures_places_of_user(scene.services().data ? scene.services().data->root()
                                                                             : std::filesystem::path());
  IconButton save = foot_button(scene, column, art, "btn_export", "save", 0, style::kPrimary, layout);
  // The looked-up component is used without a null check, so it must stay on the apps object as
  // long as the button can be pressed.
  save.button.add(app, [](UiObject& a) { a.get_component<colouring::Picture_Export>()->btn_export(); });


  auto& left = app.add_component<colouring::Whats_Left>();
  left.paint = &paint;
  left.color_mark = to_rgbaf(style::kHighlight);
  // With no stage yet, obj_marks stays unset while the button is still built.
  if (UiObject* stage = apps.obj_pic.get()) {
    UiObject& marks = node(scene, "whats_left_marks", *stage, fill());
    marks.set_active(false);
    left.obj_marks = &marks;
  }
  IconButton hint = foot_button(scene, column, art, "btn_whats_left", "hint", 1, style::kAccent, layout);
  hint.button.add(app, [](UiObject& a) { a.get_component<colouring::Whats_Left>()->btn_whats_left(); });
  paint.obj_btn_whats_left = &hint.obj;
}

void build_print_button(Scene& scene, UiObject& panel, colouring::Apps& apps, colouring::Paint_Manager& paint,
                        SceneArt& art, Vec2 corner) {
  UiObject& app = apps.object();
  auto& printer = app.add_component<colouring::Picture_Print>();
  printer.paint = &paint;
  printer.places = colouring::pictures_places_of_user(scene.services().data ? scene.services().data->root()
                                                                            : std::filesystem::path());
  printer.spool = printer.places.data / "print";
  IconButton print = icon_button(scene, panel, art, "btn_print", "print", at(1, 1, {style::kIconButton, style::kIconButton}, corner),
                                 style::kPrimary, style::kOnPrimary);
  print.obj.rect_transform().pivot = {0.5f, 1};
  print.button.add(app, [](UiObject& a) { a.get_component<colouring::Picture_Print>()->btn_print(); });
}

}  // namespace scene
