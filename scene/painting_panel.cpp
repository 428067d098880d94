#include "scene/painting_panel.h"

#include "game/brush_preview.h"
#include "game/game_controls.h"
#include "game/picture_history.h"
#include "platform/ui/rect_mask.h"
#include "platform/widgets/grid_layout.h"
#include "platform/widgets/slider.h"
#include "scene/kit.h"
#include "scene/orientation_layout.h"
#include "scene/picture_actions.h"
#include "scene/style.h"

namespace scene {

using namespace platform;
using colouring::Apps;
using colouring::Paint_Manager;

namespace {

constexpr float kColumn = 96;   // the tool and zoom columns
constexpr float kTray = 96;     // the colour tray
constexpr float kMargin = 12;
constexpr Vec2 kStageSize{540, 540};
// On the 720-high reference the stage spans 119 to 659 from the bottom (360 + 29 - 270 and + 270),
// just clear of the tray's top at 12 + 96 = 108.
constexpr Vec2 kStageCentre{0, 29};  // from the screen's centre: between the tray and the progress bar
constexpr Vec2 kTrayCell{56, 56};
// Portrait, from the top: the corner buttons' row, the zoom bar, the progress bar; from the
// bottom: the tool bar, the tray in two rows. The picture takes the room between.
constexpr float kCornerRow = 16 + style::kIconButton;
// With 64-unit buttons the corner row ends at 80, the zoom bar runs from 92 to 188 and the
// progress bar starts at 204.
constexpr float kTopBarTop = kCornerRow + kMargin;
constexpr float kProgressTop = kTopBarTop + kColumn + 16;
// Six columns put the twelve tray colours in two rows, which is the height kTrayPortrait allows; a
// thirteenth colour would need a third row.
constexpr int kTrayColumns = 6;
constexpr float kTrayCellsPortraitWidth = kTrayColumns * (kTrayCell.x + 12) - 12;
constexpr float kTrayPortrait = 2 * kTrayCell.y + 12 + 2 * 16;
constexpr float kTrayBottom = kMargin + kColumn + kMargin;
constexpr Vec2 kStageSizePortrait{660, 660};
// Half the difference between the room taken below and above. Below, the tray ends at 120 + 156 =
// 276; above, the progress bar ends at 204 + 28 = 232. (276 - 232) / 2 = 22 up from the screen's
// centre leaves equal gaps over and under the picture.
constexpr Vec2 kStageCentrePortrait{0, (kTrayBottom + kTrayPortrait - kProgressTop - 28) / 2};
// A place centred on a slot of a portrait bar, `slot` places from its left end (from its right end
// when < 0), `y` above the bar's middle.
Place bar_slot(float slot, Vec2 size = {style::kIconButton, style::kIconButton}, float y = 0) {
  // With 64-unit buttons slot 0 is centred at 16 + 32 = 48 and a further slot adds 76, so slot 3
  // is at 276. Negative slots count from the right: -1 becomes 0 and gives x = -48 from the right
  // edge.
  const float x = 16 + style::kIconButton / 2 + (slot < 0 ? -slot - 1 : slot) * (style::kIconButton + 12);
  const float side = slot < 0 ? 1.0f : 0.0f;
  return {{side, 0.5f}, {side, 0.5f}, {0.5f, 0.5f}, {slot < 0 ? -x : x, y}, size};
}

// The tray's colours: a friendly rainbow, browns and greys.
const std::vector<Rgba32> kTrayColours = {
    {235, 64, 52, 255},  {255, 140, 26, 255}, {255, 210, 50, 255},  {120, 200, 80, 255},
    {40, 160, 90, 255},  {64, 178, 220, 255}, {40, 90, 200, 255},   {140, 90, 210, 255},
    {240, 120, 180, 255}, {150, 95, 60, 255}, {130, 130, 140, 255}, {30, 30, 36, 255},
};

Vec2 square(float side) { return {side, side}; }

// A toolbar: a column in landscape, a bar in portrait.
UiObject& column(Scene& scene, UiObject& panel, SceneArt& art, const char* name, Edge edge, const Place& portrait,
                 Orientation_Layout& layout) {
  UiObject& col = node(scene, name, panel, band(edge, kColumn, kMargin));
  // Between the corner buttons above and the tray below.
  const float top_clear = kMargin + style::kIconButton + 16, bottom_clear = kTray + 2 * kMargin;
  // size_delta is relative to the stretched height, so both clearances come off it: 92 + 120 = 212
  // leaves 508 of a 720-high panel. The centre then moves up by (120 - 92) / 2 = 14, as the lower
  // clearance is the larger.
  col.rect_transform().size_delta.y = -top_clear - bottom_clear;
  col.rect_transform().anchored_position.y = (bottom_clear - top_clear) / 2;
  // Must follow the two adjustments above: this overload records the current transform as the
  // landscape place.
  layout.place(col, portrait);
  add_shape(col, art, "panel", style::kCorner, style::kToolbar, true);
  return col;
}

// A button of a toolbar column, `slot` places down from the top.
IconButton tool_button(Scene& scene, UiObject& col, SceneArt& art, const char* name, const char* icon, float slot,
                       RgbaF background = style::kToolbar) {
  // The offset is to the button's top edge, hence the top pivot set below: slot 0 starts 16 down,
  // slot 1 at 92.
  const float y = -16 - slot * (style::kIconButton + 12);
  IconButton b = icon_button(scene, col, art, name, icon, at(0.5f, 1, square(style::kIconButton), {0, y}),
                             background, style::kOnPrimary);
  b.obj.rect_transform().pivot = {0.5f, 1};
  return b;
}

template <typename Fn>
void bind(Button& button, UiObject& app, Fn act) {
  // The component is looked up at the press rather than captured; `app` must carry a
  // Paint_Manager, since the result is dereferenced straight away.
  button.add(app, [act](UiObject& a) { act(*a.get_component<Paint_Manager>()); });
}

// A small caption over a number of a toolbar column, saying what the number is.
UiObject& caption(Scene& scene, UiObject& parent, tolvek::Tolvek_lang_show& texts, const Place& place,
                  const std::string& key, const std::string& english) {
  UiObject& obj = node(scene, "caption", parent, place);
  localize_label(texts, add_label(scene, obj, "text", "", style::kCaption, to_rgbaf(style::kToolIdle)), key, english);
  return obj;
}

// Beside the size panel (right of the column; in portrait, the next slots of the bar): the brush
// as large as it paints, in its colour, in a window of its own that clips a larger one.
void build_brush_preview(Scene& scene, UiObject& size, Paint_Manager& paint, SceneArt& art, Orientation_Layout& layout) {
  constexpr float kCard = 80;
  UiObject& card = node(scene, "brush_preview", size, {{1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {kMargin, -10}, square(kCard)});
  layout.place(card, {{1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {kMargin, 0}, square(kCard)});
  add_shape(card, art, "panel", style::kCorner, style::kToolbar);
  UiObject& window = node(scene, "window", card, fill(8));
  add_shape(window, art, "panel", 8, style::kSurfaceSunk);  // a white brush shows on it too
  window.add_component<RectMask>();
  UiObject& dab = node(scene, "dab", window, at(0.5f, 0.5f, square(1)));
  auto& square_image = dab.add_component<ImageWidget>();
  square_image.raycast_target = false;
  auto& preview = card.add_component<colouring::Brush_Preview>();
  preview.brush = paint.Draw;
  preview.img = &square_image;
}

void build_tools(Scene& scene, UiObject& panel, UiObject& app, Paint_Manager& paint, SceneArt& art,
                 tolvek::Tolvek_lang_show& texts, Orientation_Layout& layout) {
  UiObject& col = column(scene, panel, art, "menu_left", Edge::Left, band(Edge::Bottom, kColumn, kMargin), layout);
  paint.panel_menu_left = &col;
  IconButton brush = tool_button(scene, col, art, "btn_paint_brush", "brush", 0);
  bind(brush.button, app, [](Paint_Manager& p) { p.btn_paint_brush(); });
  layout.place(brush.obj, bar_slot(0));
  paint.obj_btn_paint_brush = &brush.obj;
  paint.img_icon_paint_brush = &brush.glyph;
  IconButton bucket = tool_button(scene, col, art, "btn_paint_bucket", "bucket", 1);
  bind(bucket.button, app, [](Paint_Manager& p) { p.btn_pain_bucket(); });
  layout.place(bucket.obj, bar_slot(1));
  paint.obj_btn_paint_bucket = &bucket.obj;
  paint.img_icon_paint_bucket = &bucket.glyph;

  // Brush size: plus, the size, minus; shown while the brush is the tool.
  UiObject& size = node(scene, "panel_size_paint", col, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -16 - 2 * 76.0f}, {0, 3 * 76.0f}});
  // Portrait: minus, the size, plus, across the bar's slots 2 to 4.
  layout.place(size, bar_slot(3, {3 * 76.0f, kColumn}));
  paint.obj_panel_size_paint = &size;
  IconButton plus = tool_button(scene, size, art, "btn_add_size", "plus", 0, style::kSecondary);
  plus.obj.rect_transform().anchored_position.y = 0;
  layout.place(plus.obj, at(0.5f, 0.5f, square(style::kIconButton), {76, 0}));
  bind(plus.button, app, [](Paint_Manager& p) { p.add_paint_size(); });
  paint.obj_btn_add_size_paint = &plus.obj;
  layout.place(caption(scene, size, texts, at(0.5f, 0.5f, {kColumn - 8, 28}, {0, 26}), "game_size", "Size"),
               at(0.5f, 0.5f, {72, 24}, {0, 18}));
  UiObject& size_text = node(scene, "size_text", size, at(0.5f, 0.5f, {kColumn, 40}, {0, -10}));
  layout.place(size_text, at(0.5f, 0.5f, {76, 36}, {0, -12}));
  paint.txt_size_paint = &add_label(scene, size_text, "text", "", style::kBody, style::kOnPrimary, TextAlign::Center, true);
  IconButton minus = tool_button(scene, size, art, "btn_minus_size", "minus", 0, style::kSecondary);
  minus.obj.rect_transform().anchor_min = minus.obj.rect_transform().anchor_max = {0.5f, 0};
  minus.obj.rect_transform().pivot = {0.5f, 0};
  minus.obj.rect_transform().anchored_position.y = 0;
  layout.place(minus.obj, at(0.5f, 0.5f, square(style::kIconButton), {-76, 0}));
  bind(minus.button, app, [](Paint_Manager& p) { p.minus_paint_size(); });
  paint.obj_btn_minus_size_paint = &minus.obj;
  build_brush_preview(scene, size, paint, art, layout);

  IconButton reset = tool_button(scene, col, art, "btn_reset", "reset", 0, style::kPrimary);
  reset.obj.rect_transform().anchor_min = reset.obj.rect_transform().anchor_max = {0.5f, 0};
  reset.obj.rect_transform().pivot = {0.5f, 0};
  reset.obj.rect_transform().anchored_position.y = 16;
  layout.place(reset.obj, bar_slot(-1));
  bind(reset.button, app, [](Paint_Manager& p) { p.btn_reset(); });
}

void build_zoom(Scene& scene, UiObject& panel, UiObject& app, Paint_Manager& paint, SceneArt& art,
                tolvek::Tolvek_lang_show& texts, Orientation_Layout& layout) {
  const Place top_bar{{0, 1}, {1, 1}, {0.5f, 1}, {0, -kTopBarTop}, {-2 * kMargin, kColumn}};
  UiObject& col = column(scene, panel, art, "menu_right", Edge::Right, top_bar, layout);
  paint.panel_menu_right = &col;
  IconButton in = tool_button(scene, col, art, "btn_zoom_in", "zoom_in", 0);
  bind(in.button, app, [](Paint_Manager& p) { p.btn_zoom_in(); });
  layout.place(in.obj, bar_slot(0));
  // Between the zoom-in button (down to 80 from the top) and the zoom-out button (from 152); in
  // portrait in the slot between them.
  UiObject& label = caption(scene, col, texts, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -84}, {kColumn - 8, 24}},
                            "game_zoom", "Zoom");
  layout.place(label, bar_slot(1, {kColumn - 8, 24}, 16));
  UiObject& text = node(scene, "zoom_text", col, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -108}, {kColumn, 40}});
  layout.place(text, bar_slot(1, {kColumn - 8, 36}, -12));
  paint.txt_size_zoom = &add_label(scene, text, "text", "1.00", style::kCaption, style::kOnPrimary, TextAlign::Center, true);
  // Slot 1.8 rather than 1 keeps this button below the number, which ends at 108 + 40 = 148: it
  // starts at 16 + 1.8 * 76 = 152.8. In portrait caption and number have slot 1 to themselves, so
  // whole slots do.
  IconButton out = tool_button(scene, col, art, "btn_zoom_out", "zoom_out", 1.8f);
  bind(out.button, app, [](Paint_Manager& p) { p.btn_zoom_out(); });
  layout.place(out.obj, bar_slot(2));
  IconButton centre = tool_button(scene, col, art, "btn_zoom_center", "zoom_center", 2.8f);
  bind(centre.button, app, [](Paint_Manager& p) { p.btn_zoom_center(); });
  layout.place(centre.obj, bar_slot(3));
}

UiObject& build_tray_cell_template(Scene& scene, UiObject& templates, SceneArt& art) {
  UiObject& cell = node(scene, "paint_tool", templates, at(0, 0, kTrayCell));
  auto& item = cell.add_component<colouring::Item_paint_tool>();
  UiObject& border = node(scene, "border", cell, fill());
  // The border is a full circle of radius 28 under a swatch of radius 23, so 5 units of it show as
  // a ring. It is also the button's target graphic, so press tints leave the swatch's colour
  // alone.
  item.img_border = &add_shape(border, art, "circle", kTrayCell.y / 2, style::kInk, true);
  UiObject& swatch = node(scene, "swatch", cell, fill(5));
  item.img = &add_shape(swatch, art, "circle", kTrayCell.y / 2 - 5, style::kSurface);
  auto& button = cell.add_component<Button>();
  button.target_graphic = item.img_border.get();
  button.colors = pressable_colors();
  // The item comes from the object passed in, not from a captured reference to the template's own
  // item, so a copied cell can act on itself.
  button.add(cell, [](UiObject& c) { c.get_component<colouring::Item_paint_tool>()->click(); });
  return cell;
}

// The tray: one row of colours and the colour-box button in landscape, two rows in portrait.
void build_tray(Scene& scene, UiObject& panel, UiObject& templates, UiObject& app, Paint_Manager& paint, SceneArt& art,
                Orientation_Layout& layout) {
  UiObject& tray = node(scene, "menu_color", panel, band(Edge::Bottom, kTray, kMargin));
  layout.place(tray, {{0, 0}, {1, 0}, {0.5f, 0}, {0, kTrayBottom}, {-2 * kMargin, kTrayPortrait}});
  add_shape(tray, art, "panel", style::kCorner, style::kSurface, true);
  paint.panel_menu_color = &tray;
  const float cells_width = float(kTrayColours.size()) * (kTrayCell.x + 12) - 12;
  UiObject& cells = node(scene, "tools", tray, at(0.5f, 0.5f, {cells_width, kTrayCell.y}, {-48, 0}));
  // The same node turns from one row 804 wide into a block 396 wide and 124 high: six cells fit
  // across, so the grid wraps to two rows.
  layout.place(cells, at(0.5f, 0.5f, {kTrayCellsPortraitWidth, kTrayPortrait - 32}, {-48, 0}));
  auto& grid = cells.add_component<GridLayout>();
  grid.cell_size = kTrayCell;
  grid.cell_spacing = {12, 12};
  paint.tr_arean_all_tool = &cells;
  paint.paint_tool_template = &build_tray_cell_template(scene, templates, art);
  paint.color_tool_paint = kTrayColours;

  // The colour box: its swatch shows the last colour chosen there.
  const float x = cells_width / 2 - 48 + 24 + 36;
  // x = 402 - 48 + 24 + 36 = 414: the cells' right edge at 354, a gap of 24 and half of the
  // 72-wide button. Cells and button together run from -450 to 450, which is why the cells are
  // shifted by -48.
  UiObject& box_btn = node(scene, "btn_show_box_color", tray, at(0.5f, 0.5f, square(72), {x, 0}));
  layout.place(box_btn, at(0.5f, 0.5f, square(72), {kTrayCellsPortraitWidth / 2 - 48 + 24 + 36, 0}));
  auto& ring = add_shape(box_btn, art, "circle", 36, style::kInk, true);
  UiObject& swatch = node(scene, "swatch", box_btn, fill(5));
  paint.img_icon_paint_color = &add_shape(swatch, art, "circle", 31, style::kSurface);
  add_icon(scene, box_btn, art, "palette", style::kInk, 16);
  auto& button = box_btn.add_component<Button>();
  button.target_graphic = &ring;
  button.colors = pressable_colors();
  bind(button, app, [](Paint_Manager& p) { p.btn_show_box_color(); });
}

void build_progress(Scene& scene, UiObject& panel, Paint_Manager& paint, Orientation_Layout& layout) {
  UiObject& bar = node(scene, "slider_done", panel, at(0.5f, 1, {520, 28}, {0, -22}));
  layout.place(bar, at(0.5f, 1, {520, 28}, {0, -kProgressTop}));
  auto& slider = bar.add_component<Slider>();
  slider.interactable = false;  // shows progress; the player does not drag it
  // A widget that is not interactable takes its disabled tint; white leaves the bar's colours as
  // they are.
  slider.colors.disabled = {1, 1, 1, 1};
  slider.set_whole_numbers(true);
  paint.slider_done = &slider;
}

// The home and view buttons stay on screen while the toolbars are hidden.
void build_corner_buttons(Scene& scene, UiObject& panel, UiObject& app, Paint_Manager& paint, SceneArt& art) {
  // x = 48 + 12 = 60 is the middle of the left toolbar column, and the view button mirrors it on
  // the right. Neither goes through the layout, so both keep their corner in portrait.
  IconButton home = icon_button(scene, panel, art, "btn_back_home", "home", at(0, 1, square(style::kIconButton), {kColumn / 2 + kMargin, -16}),
                                style::kPrimary, style::kOnPrimary);
  home.obj.rect_transform().pivot = {0.5f, 1};
  home.button.add(app, [](UiObject& a) { a.get_component<Apps>()->btn_back_home(); });
  IconButton view = icon_button(scene, panel, art, "btn_view_pic", "view",
                                at(1, 1, square(style::kIconButton), {-kColumn / 2 - kMargin, -16}), style::kSecondary,
                                style::kOnPrimary);
  view.obj.rect_transform().pivot = {0.5f, 1};
  view.button.add(app, [](UiObject& a) { a.get_component<Paint_Manager>()->btn_view_pic(); });
  paint.img_btn_view = &view.glyph;
  paint.sp_icon_view = art.icon("view");
  paint.sp_icon_no_view = art.icon("no_view");
}

// The stage's place, and the brush canvas's frame's, in both layouts. The game zooms the picture
// about a pivot of its own (`keep_pivot`); what it zooms stays inside this place.
UiObject& stage_node(Scene& scene, UiObject& parent, const char* name, Orientation_Layout& layout, bool keep_pivot) {
  UiObject& obj = node(scene, name, parent, at(0.5f, 0.5f, kStageSize, kStageCentre));
  layout.place(obj, at(0.5f, 0.5f, kStageSizePortrait, kStageCentrePortrait), keep_pivot);
  return obj;
}

// The brush canvas in a frame at the stage's place, its line drawing on top (inside it, so both
// zoom together); shown for brush painting.
void build_brush_canvas(Scene& scene, UiObject& panel, Apps& apps, Paint_Manager& paint, SceneArt& art,
                        Orientation_Layout& layout) {
  UiObject& panel_draw = stage_node(scene, panel, "panel_draw", layout, false);
  panel_draw.add_component<RectMask>();
  UiObject& canvas_obj = node(scene, "canvas", panel_draw, fill());
  auto& image = canvas_obj.add_component<ImageWidget>();
  auto& draw = canvas_obj.add_component<colouring::DrawOnImage>();
  draw.img = &image;
  UiObject& sketch = node(scene, "sketch", canvas_obj, fill());
  auto& lines = sketch.add_component<ImageWidget>();
  lines.raycast_target = false;
  paint.panel_draw = &panel_draw;
  paint.img_draw = &image;
  paint.img_sketch = &lines;
  paint.Draw = &draw;
  draw.history = apps.history;
  // Where a gamepad's or the arrows' brush paints; the game moves it over the canvas.
  if (colouring::Game_Controls* controls = apps.controls.get()) {
    UiObject& cursor = node(scene, "brush_cursor", canvas_obj, at(0.5f, 0.5f, square(36)));
    add_shape(cursor, art, "ring", 18, style::kInk);
    UiObject& dot = node(scene, "dot", cursor, at(0.5f, 0.5f, square(8)));
    add_shape(dot, art, "circle", 4, style::kInk);
    cursor.set_active(false);
    controls->obj_brush_cursor = &cursor;
  }
}

// Undo, redo and replay, in a bar of their own left of the progress bar; each is shown while it
// has something to do. The replay button stops a replay while one runs.
void build_history_bar(Scene& scene, UiObject& panel, UiObject& app, Apps& apps, SceneArt& art,
                       Orientation_Layout& layout) {
  colouring::Picture_History* history = apps.history.get();
  if (!history) return;
  constexpr float kStep = style::kIconButton + 12;
  UiObject& bar = node(scene, "menu_history", panel, at(0.5f, 1, {3 * kStep, style::kIconButton}, {-290, -16}));
  bar.rect_transform().pivot = {1, 1};
  // Portrait: in the middle of the corner buttons' row.
  layout.place(bar, {{0.5f, 1}, {0.5f, 1}, {1, 1}, {1.5f * kStep, -16}, {3 * kStep, style::kIconButton}});
  history->panel_history = &bar;
  const struct {
    const char* name;
    const char* icon;
    void (colouring::Picture_History::*act)();
    platform::Ref<UiObject> colouring::Picture_History::*field;
  } buttons[] = {
      {"btn_undo", "undo", &colouring::Picture_History::btn_undo, &colouring::Picture_History::obj_btn_undo},
      {"btn_redo", "redo", &colouring::Picture_History::btn_redo, &colouring::Picture_History::obj_btn_redo},
      {"btn_replay", "replay", &colouring::Picture_History::btn_replay, &colouring::Picture_History::obj_btn_replay},
  };
  for (std::size_t i = 0; i < std::size(buttons); ++i) {
    IconButton b = icon_button(scene, bar, art, buttons[i].name, buttons[i].icon,
                               at(0, 0.5f, square(style::kIconButton), {kStep * float(i) + kStep / 2, 0}),
                               i < 2 ? style::kToolbar : style::kSecondary, style::kOnPrimary);
    const auto act = buttons[i].act;
    b.button.add(app, [act](UiObject& a) { (a.get_component<colouring::Picture_History>()->*act)(); });
    b.obj.set_active(false);
    history->*buttons[i].field = &b.obj;
    if (buttons[i].field == &colouring::Picture_History::obj_btn_replay) history->img_icon_replay = &b.glyph;
  }
  history->sp_icon_replay = art.icon("replay");
  history->sp_icon_stop = art.icon("stop");
}

}  // namespace

// The stage is itself the zoomed node: it is clipped to an empty frame at its place.
UiObject& build_picture_stage_node(Scene& scene, UiObject& canvas, Orientation_Layout& layout) {
  UiObject& frame = stage_node(scene, canvas, "picture_frame", layout, false);
  UiObject& stage = stage_node(scene, canvas, "picture_stage", layout, true);
  stage.add_component<RectMask>().frame = &frame;
  return stage;
}

void build_painting_panel(Scene& scene, UiObject& canvas, UiObject& templates, Apps& apps, Paint_Manager& paint,
                          SceneArt& art, Orientation_Layout& layout) {
  UiObject& app = apps.object();
  UiObject& panel = node(scene, "panel_play", canvas, fill());
  apps.panel_play = &panel;
  build_brush_canvas(scene, panel, apps, paint, art, layout);
  build_progress(scene, panel, paint, layout);
  auto& texts = panel.add_component<tolvek::Tolvek_lang_show>();
  build_tools(scene, panel, app, paint, art, texts, layout);
  build_zoom(scene, panel, app, paint, art, texts, layout);
  build_picture_actions(scene, *paint.panel_menu_right, apps, paint, art, layout);
  build_tray(scene, panel, templates, app, paint, art, layout);
  build_corner_buttons(scene, panel, app, paint, art);
  build_print_button(scene, panel, apps, paint, art, {-kColumn / 2 - kMargin - style::kIconButton - 16, -16});
  build_history_bar(scene, panel, app, apps, art, layout);
  if (colouring::Game_Controls* controls = apps.controls.get()) {
    UiObject& frame = node(scene, "focus_button", panel, at(0, 0, square(style::kIconButton)));
    add_shape(frame, art, "ring", style::kIconButton / 2 + 8, to_rgbaf(style::kHighlight));
    frame.set_active(false);
    controls->obj_focus_button = &frame;
  }
  paint.sp_icon_color = art.icon("palette");
  paint.color_nomal = style::kToolIdle;
  paint.color_select = style::kToolChosen;
}

}  // namespace scene
