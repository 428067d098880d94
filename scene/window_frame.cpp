/*
 * Assembles the parts that the scene's windows have in common. window_frame makes the shade, card,
 * header and body and returns references to them; the other helpers hang a title, an icon, a
 * button row or an input field on those objects, so the frame has to come first. The objects live
 * in the scene tree, and the returned structs only refer to them.
 */
#include "scene/window_frame.h"

#include "platform/widgets/button.h"
#include "platform/widgets/fit_inside.h"
#include "platform/widgets/grid_layout.h"
#include "scene/style.h"

namespace scene {

using namespace platform;
using tolvek::Tolvek_UI;

WindowFrame window_frame(Scene& scene, UiObject& templates, SceneArt& art, const std::string& name, Vec2 card_size) {
  UiObject& root = node(scene, name, templates, fill());
  auto& shade = root.add_component<ImageWidget>();
  shade.color = style::kShade;
  // On a narrow screen the card takes its width and grows into the height there is.
  auto& fit = root.add_component<FitInside>();
  fit.margin = style::kGap;
  UiObject& card = node(scene, "card", root, at(0.5f, 0.5f, card_size));
  // The card is what gets fitted, not the root this sits on, so the shade keeps covering the whole
  // screen.
  fit.reflowed = &card;
  add_shape(card, art, "panel", style::kCorner, style::kSurface, true);
  UiObject& header = node(scene, "header", card, band(Edge::Top, kHeader));
  auto& header_shape = add_shape(header, art, "panel", style::kCorner, style::kPrimary);
  // The body stands on the card's bottom edge, 16 in from each side and 16 below the header: a 760
  // by 480 card leaves 728 by 392.
  UiObject& body = node(scene, "body", card, {{0, 0}, {1, 1}, {0.5f, 0}, {0, 0}, {-2 * style::kGap, -kHeader - style::kGap}});
  return {root, card, header, header_shape, body};
}

// Both lists are assigned whole, so a caller's own entries go in after this call.
Tolvek_UI& add_window_ui(WindowFrame& frame, UiObject& button_area) {
  auto& ui = frame.root.add_component<Tolvek_UI>();
  ui.emp_theme = {Ref<ImageWidget>(&frame.header_shape)};
  ui.area_btns = {Ref<UiObject>(&button_area)};
  return ui;
}

TextLabel& header_title(Scene& scene, WindowFrame& frame, float left, float right) {
  // The pivot is on the left and the width is cut by both margins: in a 760-wide header, left 100
  // and right 96 give 564.
  UiObject& area = node(scene, "title_area", frame.header, {{0, 0}, {1, 1}, {0, 0.5f}, {left, 0}, {-left - right, 0}});
  // A title keeps to one line: a long one shrinks to fit.
  TextLabel& title = add_label(scene, area, "title", "", style::kHeading, style::kOnPrimary, TextAlign::Left, true);
  title.wrap = false;
  title.min_font_scale = 0.5f;
  return title;
}

ImageWidget& header_icon(Scene& scene, WindowFrame& frame, SceneArt& art, float x) {
  UiObject& icon = node(scene, "icon", frame.header, at(0, 0.5f, {44, 44}, {x, 0}));
  auto& image = icon.add_component<ImageWidget>();
  image.picture = art.icon("all_category");
  // Clicks pass through the picture to what lies under it.
  image.raycast_target = false;
  return image;
}

UiObject& button_row(Scene& scene, UiObject& body) {
  UiObject& row = node(scene, "buttons", body, band(Edge::Bottom, kActionButton.y, style::kGap));
  auto& grid = row.add_component<GridLayout>();
  grid.cell_size = kActionButton;
  grid.cell_spacing = {style::kGap, style::kGap};
  grid.center_rows = true;
  return row;
}

InputField& input_field(Scene& scene, SceneArt& art, UiObject& parent, const Place& place) {
  UiObject& obj = node(scene, "field", parent, place);
  auto& field = obj.add_component<InputField>();
  field.target_graphic = &add_shape(obj, art, "button", style::kButtonCorner, style::kSurfaceSunk, true);
  UiObject& area = node(scene, "area", obj, fill(16));
  field.text_component = &add_label(scene, area, "text", "", style::kBody, style::kInk, TextAlign::Left);
  field.placeholder_component = &add_label(scene, area, "placeholder", "", style::kBody, style::kInkMuted, TextAlign::Left);
  return field;
}

IconTile icon_tile(Scene& scene, UiObject& templates, SceneArt& art, const std::string& name, Vec2 size) {
  UiObject& item = node(scene, name, templates, at(0, 0, size));
  ImageWidget& icon = add_shape(item, art, "button", style::kButtonCorner, style::kSurfaceSunk, true);
  // add_shape gave it the sunk tint; plain white lets a picture set here show its own colours.
  icon.color = {1, 1, 1, 1};
  auto& button = item.add_component<Button>();
  button.target_graphic = &icon;
  return {item, button, icon};
}

}  // namespace scene
