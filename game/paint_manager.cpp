/*
 * Runs the painting screen of one picture in two modes: pouring, where a press tints a whole
 * region, and painting with a brush on a canvas. on_load() comes first, as it builds the colour
 * tray, sets the mode and points p at the picture that later calls work on. A colour chosen in the
 * tray or the colour box goes both to color_tool, which fill_region() uses, and to Draw for the
 * canvas. A pour goes through fill_region() to the history and on to add_scores(), which moves the
 * progress bar and ends the picture when it is full.
 */
#include "game/paint_manager.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "framework/hub/box.h"
#include "framework/hub/tolvek.h"
#include "framework/lang/localized.h"
#include "game/apps.h"
#include "game/picture_history.h"
#include "platform/store/pref_store.h"
#include "platform/widgets/grid_layout.h"
#include "platform/ui/scene.h"

namespace colouring {

using platform::Rgba32;
using platform::UiObject;

namespace {
constexpr int kSizeStep = 5;
constexpr float kZoomStep = 0.2f;

void show(const platform::Ref<UiObject>& obj, bool shown) {
  if (obj) obj->set_active(shown);
}
void tint(const platform::Ref<platform::ImageWidget>& img, Rgba32 c) {
  if (img) img->color = platform::to_rgbaf(c);
}
}  // namespace

// The quotient picks the hue run, the remainder the step within it, 10 per cell. With runs of 26
// the step goes from 0 to 250, which still fits a byte; cell 30 is run 1, step 4, so {255, 255,
// 40}. Runs 0 to 5 pale towards white, 6 to 8 pass from one bright hue to another, and the rest
// rise from black.
Rgba32 colour_box_cell(int i) {
  const int run = i / kColourBoxRun;
  const auto v = std::uint8_t((i % kColourBoxRun) * 10);
  const std::uint8_t F = 255, Z = 0;
  switch (run) {
    case 0: return {v, F, F, 255};
    case 1: return {F, F, v, 255};
    case 2: return {F, v, F, 255};
    case 3: return {v, v, F, 255};
    case 4: return {F, v, v, 255};
    case 5: return {v, F, v, 255};
    case 6: return {v, F, Z, 255};
    case 7: return {Z, F, v, 255};
    case 8: return {F, v, Z, 255};
    case 9: return {v, v, Z, 255};
    case 10: return {Z, v, v, 255};
    default: return {v, Z, v, 255};
  }
}

void Paint_Manager::visit_refs(platform::RefVisitor& v) {
  v(app, Draw, paint_tool_template, tr_arean_all_tool, panel_draw, img_draw, img_sketch, img_btn_view,
    obj_btn_paint_brush, obj_btn_paint_bucket, obj_btn_add_size_paint, obj_btn_minus_size_paint,
    obj_panel_size_paint, img_icon_paint_brush, img_icon_paint_bucket, img_icon_paint_color, txt_size_paint,
    txt_size_zoom, panel_menu_color, panel_menu_right, panel_menu_left, slider_done, list_tool_color, p,
    box_color);
  v(obj_btn_whats_left);
}

void Paint_Manager::play_click() const {
  if (app && app->tolvek) app->tolvek->play_sound_click();
}

void Paint_Manager::on_load(Pic& pic) {
  list_tool_color.clear();
  if (UiObject* tray_obj = tr_arean_all_tool.get()) {
    if (app && app->tolvek) {
      app->tolvek->clear_contain(*tray_obj);
    } else {
      for (UiObject* c : tray_obj->children()) c->destroy();
    }
    for (std::size_t i = 0; i < color_tool_paint.size(); ++i) {
      UiObject* cell = scene().instantiate(paint_tool_template, tray_obj);
      auto* tool = cell ? cell->get_component<Item_paint_tool>() : nullptr;
      if (!tool) continue;
      cell->rect_transform().local_scale = {1, 1, 1};
      tool->is_tray = true;
      tint(tool->img, color_tool_paint[i]);
      tool->index = int(i);
      list_tool_color.emplace_back(tool);
    }
  }
  select_tool_color(0);
  // A pour picture starts with its regions and offers both tools; a paint picture has just the
  // canvas, so the tool buttons are hidden.
  const bool pour = pic.type == pic_type::pour;
  show(panel_draw, !pour);
  show(obj_btn_paint_brush, pour);
  show(obj_btn_paint_bucket, pour);
  // The colour box hides the stage or the canvas and may close without giving it back (the back
  // key closes windows without their before-closing actions), so a new picture shows both.
  if (app) show(app->obj_pic, true);
  if (Draw) Draw->object().set_active(true);
  mode_type = pic.type;
  // The pictures are set before on_reset(), which copies what the canvas shows; the other way
  // round it would copy the previous picture.
  if (img_draw) img_draw->picture = pic.sp_avatar;
  if (img_sketch) img_sketch->picture = pic.sp_sketch;
  if (Draw) Draw->on_reset();
  check_icon_model();
  p = &pic;
  if (app && app->history) app->history->open(pic);
  update_emp_size_ui();
  is_show_pic = false;
  check_show_pic();
  scores = app && app->history ? app->history->saved_presses() : 0;
  if (slider_done) {
    // The bar's length is the number of regions and its value the number of presses: 12 regions
    // with 5 saved presses start it at 5 of 12.
    slider_done->set_max_value(float(pic.sp_renderer.size()));
    slider_done->set_value(float(scores));
  }
}

void Paint_Manager::btn_paint_brush() {
  play_click();
  show(panel_draw, true);
  if (app) show(app->obj_pic, false);
  if (Draw) Draw->on_reset();  // copies what the canvas shows: painting goes on over it
  mode_type = pic_type::paint;
  check_icon_model();
}

void Paint_Manager::btn_pain_bucket() {
  play_click();
  show(panel_draw, false);
  if (app) show(app->obj_pic, true);
  mode_type = pic_type::pour;
  check_icon_model();
}

void Paint_Manager::check_icon_model() {
  tint(img_icon_paint_brush, color_nomal);
  tint(img_icon_paint_bucket, color_nomal);
  tint(mode_type == pic_type::paint ? img_icon_paint_brush : img_icon_paint_bucket, color_select);
  show(obj_panel_size_paint, mode_type == pic_type::paint);
  show(obj_btn_whats_left, mode_type == pic_type::pour);
}

// Every tray colour keeps its ring; the chosen one stands out by a lift, larger than the others
// and still clear of its neighbours.
constexpr float kChosenLift = 1.18f;

void Paint_Manager::on_reset_stats_all_tool_color() {
  for (auto& cell : list_tool_color) {
    if (!cell) continue;
    tint(cell->img_border, {0, 0, 0, 255});
    cell->object().rect_transform().local_scale = {1, 1, 1};
  }
}

void Paint_Manager::select_tool_color(int index) {
  on_reset_stats_all_tool_color();
  // An index outside the palette lifts no cell and leaves the colour as it was. This also covers
  // an empty palette, where the 0 from on_load() is out of range.
  if (index < 0 || index >= int(color_tool_paint.size())) return;
  const Rgba32 c = color_tool_paint[std::size_t(index)];
  if (index < int(list_tool_color.size()) && list_tool_color[std::size_t(index)]) {
    list_tool_color[std::size_t(index)]->object().rect_transform().local_scale = {kChosenLift, kChosenLift, 1};
  }
  if (Draw) Draw->clr = c;
  color_tool = c;
}

void Paint_Manager::set_color_tool(Rgba32 color_set) {
  // A colour from the box belongs to no tray cell, so none keeps its lift.
  on_reset_stats_all_tool_color();
  play_click();
  if (Draw) Draw->clr = color_set;
  color_tool = color_set;
  tint(img_icon_paint_color, color_set);
  if (tolvek::Tolvek_Box* box = box_color.get()) box->close();
}

void Paint_Manager::add_paint_size() {
  play_click();
  if (Draw) Draw->set_BrushSize(Draw->get_BrushSize() + kSizeStep);
  update_emp_size_ui();
}

void Paint_Manager::minus_paint_size() {
  play_click();
  if (Draw) Draw->set_BrushSize(Draw->get_BrushSize() - kSizeStep);
  update_emp_size_ui();
}

void Paint_Manager::update_emp_size_ui() {
  if (!Draw) return;
  const int size = Draw->get_BrushSize();
  if (txt_size_paint) txt_size_paint->text = std::to_string(size);
  // At 224 the button still shows and asks for 229, after which it is hidden. The minus button
  // goes at 5, where a step would give 0; from 6 a press asks for 1.
  show(obj_btn_add_size_paint, size <= 224);
  // Down to 1, the smallest size: the brush starts above it, at a size that shows.
  show(obj_btn_minus_size_paint, size > kSizeStep);
  if (txt_size_zoom) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", double(Draw->object().rect_transform().local_scale.x));
    txt_size_zoom->text = buf;
  }
}

void Paint_Manager::show_picture(bool shown) {
  if (mode_type == pic_type::pour) {
    if (app) show(app->obj_pic, shown);
  } else if (Draw) {
    Draw->object().set_active(shown);
  }
}

void Paint_Manager::btn_show_box_color() {
  show_picture(false);
  tolvek::Tolvek* hub = app ? app->tolvek.get() : nullptr;
  tolvek::Tolvek_Box* box = hub ? hub->show_grid() : nullptr;
  box_color = box;
  if (!box) return;
  box->set_item_size({60, 60});
  // Each hue's run of 26 colours takes two whole rows: 13 columns, the cells as large as fit.
  if (auto* grid = box->area_all_item ? box->area_all_item->get_component<platform::GridLayout>() : nullptr) {
    grid->constraint = platform::GridLayout::Constraint::FixedColumnCount;
    grid->constraint_count = kColourBoxColumns;
    grid->shrink_cells_to_fit = true;
    grid->cell_spacing = {8, 8};
  }
  box->set_title(tolvek::localized(scene(), "colour_box_title", "Colour"));
  box->set_icon(sp_icon_color);
  for (int i = 0; i < kColourBoxCells; ++i) {
    UiObject* cell = box->add_item(paint_tool_template);
    auto* tool = cell ? cell->get_component<Item_paint_tool>() : nullptr;
    // Just the tint is set, not is_tray or index, since a click on a box cell reads the colour
    // back from its image.
    if (tool) tint(tool->img, colour_box_cell(i));
  }
  box->set_act_before_closing([this] { act_close_box_color(); });
  box->update_gamepad_cosonle_control();
}

// The box stays open when the back key leaves the painting screen; closed at home, it must not
// bring the picture over the home panel.
void Paint_Manager::act_close_box_color() {
  if (app && app->painting_shown()) show_picture(true);
}

void Paint_Manager::set_zoom(float x, float y) {
  // The region stage and the canvas get the same scale, so changing tools keeps the zoom and the
  // zoom buttons can read it from the canvas alone.
  if (app && app->obj_pic) app->obj_pic->rect_transform().local_scale = {x, y, 1};
  if (Draw) Draw->object().rect_transform().local_scale = {x, y, 1};
}

// Scaling turns about the pivot, so the pivot is the picture's point that stays in the middle.
void Paint_Manager::show_area(platform::Vec2 centre, float scale) {
  // Both layers share the pivot as well, in fractions of their size: {0.5, 0.5} is the middle,
  // which btn_zoom_center() uses with scale 1 to undo an earlier view.
  if (app && app->obj_pic) app->obj_pic->rect_transform().pivot = centre;
  if (Draw) Draw->object().rect_transform().pivot = centre;
  set_zoom(scale, scale);
  update_emp_size_ui();
}

void Paint_Manager::btn_zoom_in() {
  if (!Draw) return;
  const auto s = Draw->object().rect_transform().local_scale;
  set_zoom(s.x + kZoomStep, s.y + kZoomStep);
  play_click();
  update_emp_size_ui();
}

void Paint_Manager::btn_zoom_out() {
  if (!Draw) return;
  const auto s = Draw->object().rect_transform().local_scale;
  set_zoom(s.x - kZoomStep, s.y - kZoomStep);
  play_click();
  update_emp_size_ui();
}

void Paint_Manager::btn_zoom_center() {
  show_area({0.5f, 0.5f}, 1);
  play_click();
}

void Paint_Manager::btn_reset() {
  Picture_History* history = app ? app->history.get() : nullptr;
  // The history is told on both sides of the clearing, so the branches below must stay between the
  // two calls.
  if (history) history->before_reset();
  if (mode_type == pic_type::pour) {
    if (p) p->on_reset();
  } else if (p) {
    if (img_draw) img_draw->picture = p->sp_avatar;
    if (Draw) Draw->on_reset();
  }
  if (history) history->after_reset();
  play_click();
  // The count, its stored copy and the bar go to 0 together; otherwise the next press would count
  // on from the old total.
  scores = 0;
  if (history) history->store_presses(0);
  if (slider_done) slider_done->set_value(0);
}

void Paint_Manager::btn_view_pic() {
  play_click();
  is_show_pic = !is_show_pic;
  check_show_pic();
}

void Paint_Manager::check_show_pic() {
  if (img_btn_view) img_btn_view->picture = is_show_pic ? sp_icon_no_view : sp_icon_view;
  for (auto* panel : {&panel_menu_color, &panel_menu_left, &panel_menu_right}) show(*panel, !is_show_pic);
  if (slider_done) slider_done->object().set_active(!is_show_pic);
}

void Paint_Manager::fill_region(platform::ImageWidget& region) {
  // The tint, the press and a level it brings are kept together or not at all.
  std::optional<platform::PrefStore::Batch> one_write;
  // The batch lives to the end of the method, so the press count stored in add_scores() falls
  // inside it too.
  if (platform::PrefStore* prefs = scene().services().prefs) one_write.emplace(*prefs);
  Picture_History* history = app ? app->history.get() : nullptr;
  // A replay is finished before the old colour is read below, so the history records the region's
  // settled tint.
  if (history) history->finish_replay();
  // A region that is not in the picture gives the list's size, for example 12 with 12 regions, and
  // no picture gives -1; either way the press is tinted and counted but not recorded.
  const int index = p ? int(std::find(p->sp_renderer.begin(), p->sp_renderer.end(), platform::Ref<platform::ImageWidget>(&region)) -
                            p->sp_renderer.begin())
                      : -1;
  const Rgba32 before = platform::to_rgba32(region.color);
  region.color = platform::to_rgbaf(color_tool);
  if (history && p && index < int(p->sp_renderer.size())) history->record_fill(index, before, color_tool);
  add_scores();
}

void Paint_Manager::add_scores() {
  ++scores;
  if (app && app->history) app->history->store_presses(scores);
  if (!slider_done) return;
  slider_done->set_value(float(scores));
  // Equality, not "at least", gives the level once: with 12 regions press 12 finishes the picture
  // and press 13 adds no second level. Presses are counted, so pouring twice over one region
  // counts as two.
  if (slider_done->max_value() == float(scores) && app) {
    app->add_level();
    app->show_finished();
  }
}

void Item_paint_tool::click() {
  // The cell holds no link to its manager and finds it by name at the click. A tray cell passes
  // its index, so that it can be lifted; a box cell passes its own tint.
  UiObject* app_obj = scene().find("App");
  Paint_Manager* paint = app_obj ? app_obj->get_component<Paint_Manager>() : nullptr;
  if (!paint) return;
  if (is_tray) {
    paint->select_tool_color(index);
  } else if (img) {
    paint->set_color_tool(platform::to_rgba32(img->color));
  }
}

}  // namespace colouring
