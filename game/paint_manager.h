#pragma once
// The painting screen: palette tray, brush and bucket tools, brush size, zoom, view, reset, the
// 312-colour box and the progress of region taps.
#include <vector>

#include "framework/hub/box.h"
#include "game/draw_on_image.h"
#include "game/pic.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text_label.h"

namespace colouring {

class Apps;
class Item_paint_tool;

class Paint_Manager : public platform::ComponentOf<Paint_Manager> {
 public:
  platform::Ref<Apps> app;
  platform::Ref<DrawOnImage> Draw;
  platform::Template paint_tool_template;
  platform::Ref<platform::UiObject> tr_arean_all_tool;
  platform::PictureRef sp_icon_color;
  platform::PictureRef sp_icon_view;
  platform::PictureRef sp_icon_no_view;
  platform::Ref<platform::UiObject> panel_draw;
  platform::Ref<platform::ImageWidget> img_draw;
  platform::Ref<platform::ImageWidget> img_sketch;
  platform::Ref<platform::ImageWidget> img_btn_view;
  platform::Ref<platform::UiObject> obj_btn_paint_brush;
  platform::Ref<platform::UiObject> obj_btn_paint_bucket;
  platform::Ref<platform::UiObject> obj_btn_add_size_paint;
  platform::Ref<platform::UiObject> obj_btn_minus_size_paint;
  platform::Ref<platform::UiObject> obj_panel_size_paint;
  platform::Ref<platform::ImageWidget> img_icon_paint_brush;
  platform::Ref<platform::ImageWidget> img_icon_paint_bucket;
  platform::Ref<platform::ImageWidget> img_icon_paint_color;
  platform::Ref<platform::TextLabel> txt_size_paint;
  platform::Ref<platform::TextLabel> txt_size_zoom;
  platform::Ref<platform::UiObject> panel_menu_color;
  platform::Ref<platform::UiObject> panel_menu_right;
  platform::Ref<platform::UiObject> panel_menu_left;
  platform::Ref<platform::Slider> slider_done;
  platform::Ref<platform::UiObject> obj_btn_whats_left;  // shown with the bucket: it points at regions
  std::vector<platform::Rgba32> color_tool_paint;
  platform::Rgba32 color_nomal{120, 120, 120, 255};
  platform::Rgba32 color_select{255, 255, 255, 255};
  platform::Rgba32 color_tool{255, 255, 255, 255};

  void on_load(Pic& pic);
  void btn_paint_brush();
  void btn_pain_bucket();
  void select_tool_color(int index);
  void on_reset_stats_all_tool_color();
  platform::Rgba32 get_color_select() const { return color_tool; }
  void set_color_tool(platform::Rgba32 color_set);
  void check_icon_model();
  void add_paint_size();
  void minus_paint_size();
  void update_emp_size_ui();
  void btn_show_box_color();
  void act_close_box_color();
  void btn_zoom_in();
  void btn_zoom_out();
  void btn_zoom_center();
  void btn_reset();
  void btn_view_pic();
  void check_show_pic();
  void add_scores();
  // Zooms the stage and the canvas to `scale` with the picture's point `centre` (0..1 of the
  // picture, from its lower-left corner) in the middle of the view; the zoom buttons keep it there.
  void show_area(platform::Vec2 centre, float scale);
  // A press on a region of the picture: the region takes color_tool, a step of the history.
  void fill_region(platform::ImageWidget& region);

  pic_type mode() const { return mode_type; }
  int score() const { return scores; }
  bool toolbars_hidden() const { return is_show_pic; }
  tolvek::Tolvek_Box* colour_box() const { return box_color.get(); }
  Pic* picture() const { return p.get(); }  // the picture being painted
  const std::vector<platform::Ref<Item_paint_tool>>& tray() const { return list_tool_color; }

  void visit_refs(platform::RefVisitor& v) override;

 private:
  void play_click() const;
  void set_zoom(float x, float y);
  void show_picture(bool shown);  // the stage in mode pour, the canvas object otherwise

  std::vector<platform::Ref<Item_paint_tool>> list_tool_color;
  pic_type mode_type = pic_type::pour;
  platform::Ref<Pic> p;
  platform::Ref<tolvek::Tolvek_Box> box_color;
  bool is_show_pic = false;
  int scores = 0;
};

// One colour cell, in the tray or in the colour box.
class Item_paint_tool : public platform::ComponentOf<Item_paint_tool> {
 public:
  platform::Ref<platform::ImageWidget> img;
  platform::Ref<platform::ImageWidget> img_border;
  int index = 0;
  bool is_tray = false;

  void click();

  void visit_refs(platform::RefVisitor& v) override { v(img, img_border); }
};

// The colour of cell i (0..311) of the colour box: 12 runs of 26 cells, v = 0, 10, ..., 250.
platform::Rgba32 colour_box_cell(int i);
inline constexpr int kColourBoxCells = 312;
inline constexpr int kColourBoxRun = 26;
inline constexpr int kColourBoxColumns = kColourBoxRun / 2;  // a run never shares a row with the next

}  // namespace colouring
