/*
 * Plays the painting screen in a headless app through taps and the buttons' own methods, then
 * reads back the level, progress, tints, canvas pixels and labels. The scene holds two pictures:
 * number 0 has three regions to pour colour into, and number 1 has none and is painted with a
 * brush. A test opens one with btn_play before touching the screen. Pouring changes a region's
 * tint while the brush changes the canvas texture, and several tests check that one leaves the
 * other alone.
 */
#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

namespace colouring {
namespace {

using platform::Rgba32;
using platform::UiObject;

// app must stay declared before gs, which is built from it, because members are initialised in
// that order.
struct PaintFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testing::GameScene gs{app, {3, 0}};
  PaintFixture() { app.driver.step(); }
  // Taps regions of picture 0 whichever picture is open, so use it only after btn_play(0).
  void tap_region(int region) { app.driver.tap(gs.region_centre(0, region)); }
  int level() const { return gs.apps->get_level(); }
  // How far tray cell i stands out from the others (1: not at all).
  float lift(std::size_t i) const { return gs.paint->tray()[i]->object().rect_transform().local_scale.x; }
};

TEST_F(PaintFixture, ThreeRegionsTappedOnceEachCompleteThePictureOnce) {
  gs.apps->btn_play(0);
  tap_region(0);
  tap_region(1);
  EXPECT_EQ(level(), 0);
  tap_region(2);
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(gs.paint->slider_done->value(), 3);
  tap_region(1);  // a fourth press changes nothing
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(gs.paint->slider_done->value(), 3);
  // The score counts the fourth press although progress stopped at 3, so the two must not be
  // derived from each other.
  EXPECT_EQ(gs.paint->score(), 4);
}

// Progress counts presses, not different regions: three on region 0 complete the picture while
// region 1 is still white.
TEST_F(PaintFixture, OneRegionPressedThreeTimesAlsoCompletes) {
  gs.apps->btn_play(0);
  gs.paint->select_tool_color(2);
  for (int i = 0; i < 3; ++i) tap_region(0);
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(gs.pics[0]->sp_renderer[0]->color, platform::to_rgbaf({0, 0, 255, 255}));
  EXPECT_EQ(gs.pics[0]->sp_renderer[1]->color, (platform::RgbaF{1, 1, 1, 1}));
}

TEST_F(PaintFixture, PaintPictureHasNoRegionsAndNeverCompletes) {
  gs.apps->btn_play(1);
  // With a maximum of 0, a plain "value has reached the maximum" test would hold from the start;
  // the level must stay 0 all the same.
  EXPECT_EQ(gs.paint->slider_done->max_value(), 0);
  EXPECT_EQ(gs.paint->mode(), pic_type::paint);
  EXPECT_TRUE(gs.paint->panel_draw->active_self());
  EXPECT_FALSE(gs.paint->obj_btn_paint_brush->active_self());
  app.driver.tap({50, 50});  // paints on the canvas, counts nothing
  EXPECT_EQ(level(), 0);
}

TEST_F(PaintFixture, OpeningSelectsTheFirstTrayColourAndRegionTintsSurviveReopening) {
  gs.apps->btn_play(0);
  ASSERT_EQ(gs.paint->tray().size(), 3u);
  EXPECT_EQ(gs.paint->color_tool, (Rgba32{255, 0, 0, 255}));
  EXPECT_GT(lift(0), 1.0f);
  EXPECT_EQ(lift(1), 1.0f);
  tap_region(0);
  gs.apps->btn_back_home();
  gs.apps->btn_play(0);
  EXPECT_EQ(gs.pics[0]->sp_renderer[0]->color, platform::to_rgbaf({255, 0, 0, 255}));
  // Tints outlive the visit but progress does not: it starts again from 0 with region 0 still red.
  EXPECT_EQ(gs.paint->slider_done->value(), 0);
}

TEST_F(PaintFixture, TrayPickLiftsTheCellKeepingEveryRingAndLeavesTheColourIcon) {
  gs.apps->btn_play(0);
  const platform::RgbaF icon_before = gs.paint->img_icon_paint_color->color;
  gs.paint->tray()[1]->click();
  EXPECT_EQ(gs.paint->color_tool, (Rgba32{0, 255, 0, 255}));
  // The pick must reach the brush canvas too, or pouring and painting would use different colours.
  EXPECT_EQ(gs.canvas->clr, (Rgba32{0, 255, 0, 255}));
  EXPECT_GT(lift(1), 1.0f);
  EXPECT_EQ(lift(0), 1.0f) << "the colour chosen before sinks back";
  for (int i : {0, 1}) EXPECT_EQ(gs.paint->tray()[std::size_t(i)]->img_border->color, platform::to_rgbaf({0, 0, 0, 255}));
  EXPECT_EQ(gs.paint->img_icon_paint_color->color, icon_before);
}

TEST_F(PaintFixture, ColourBoxHas312CellsAndAPickClosesIt) {
  gs.apps->btn_play(0);
  gs.paint->btn_show_box_color();
  tolvek::Tolvek_Box* box = gs.paint->colour_box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->txt_title->text, "Colour");
  EXPECT_FALSE(gs.stage->active_self());  // the picture is hidden while the box is open
  // Twelve runs of 26 cells each.
  ASSERT_EQ(box->area_all_item->child_count(), 312u);
  // Run 7 is (v, 255, 0); its 4th cell has v = 30.
  Item_paint_tool* cell = gs.box_cell(6 * 26 + 3);
  cell->click();
  EXPECT_EQ(gs.paint->color_tool, (Rgba32{30, 255, 0, 255}));
  EXPECT_EQ(gs.paint->img_icon_paint_color->color, platform::to_rgbaf({30, 255, 0, 255}));
  EXPECT_EQ(lift(0), 1.0f) << "a box colour is not one of the tray's";
  // After the pick the screen has let go of the box, so box and cell are not used again from here
  // on.
  EXPECT_EQ(gs.paint->colour_box(), nullptr);
  EXPECT_TRUE(gs.stage->active_self());
}

// A cell's index is run * 26 + step, and the varying channel is step * 10. Cell 27 is run 1, step
// 1, hence the 10; cell 311 is the last, with 25 * 10 = 250.
TEST(ColourBox, RunsFollowTheTable) {
  EXPECT_EQ(colour_box_cell(0), (Rgba32{0, 255, 255, 255}));
  EXPECT_EQ(colour_box_cell(25), (Rgba32{250, 255, 255, 255}));
  EXPECT_EQ(colour_box_cell(26 + 1), (Rgba32{255, 255, 10, 255}));
  EXPECT_EQ(colour_box_cell(11 * 26 + 25), (Rgba32{250, 0, 250, 255}));
  for (int i = 0; i < kColourBoxCells; ++i) {
    const Rgba32 c = colour_box_cell(i);
    EXPECT_EQ(platform::to_rgba32(platform::to_rgbaf(c)), c);  // lossless through a swatch
  }
}

// The brush starts above 1, whose line is under a screen pixel at the default window size; the
// sizes still run in fives from 1 to 226.
TEST_F(PaintFixture, BrushSizesRunInFivesFrom1To226AndTheButtonsHideAtTheEnds) {
  // The start of 16 is three steps above 1, and 226 is 45 steps above it. Both loops end when a
  // button hides, so a button that stays visible would keep the test running.
  gs.apps->btn_play(1);
  EXPECT_EQ(gs.paint->txt_size_paint->text, "16");
  EXPECT_TRUE(gs.paint->obj_btn_minus_size_paint->active_self());
  while (gs.paint->obj_btn_add_size_paint->active_self()) gs.paint->add_paint_size();
  EXPECT_EQ(gs.canvas->get_BrushSize(), 226);
  gs.paint->minus_paint_size();
  EXPECT_TRUE(gs.paint->obj_btn_add_size_paint->active_self());
  while (gs.paint->obj_btn_minus_size_paint->active_self()) gs.paint->minus_paint_size();
  EXPECT_EQ(gs.canvas->get_BrushSize(), 1);
  EXPECT_EQ(gs.paint->txt_size_paint->text, "1");
}

TEST_F(PaintFixture, ZoomSharesOneScaleWithoutBounds) {
  gs.apps->btn_play(0);
  EXPECT_EQ(gs.paint->txt_size_zoom->text, "1.00");
  gs.paint->btn_zoom_in();
  EXPECT_EQ(gs.paint->txt_size_zoom->text, "1.20");
  // Regions and canvas must scale together, or brush strokes would drift off the picture under
  // them.
  EXPECT_EQ(gs.stage->rect_transform().local_scale, gs.canvas_obj->rect_transform().local_scale);
  gs.paint->btn_zoom_center();
  // Each press changes the scale by 0.20, so five presses from 1.00 reach 0.00 and a sixth goes
  // below zero without a stop.
  for (int i = 0; i < 5; ++i) gs.paint->btn_zoom_out();
  EXPECT_EQ(gs.paint->txt_size_zoom->text, "0.00");
  gs.paint->btn_zoom_out();
  EXPECT_EQ(gs.paint->txt_size_zoom->text, "-0.20");
}

TEST_F(PaintFixture, ViewToggleHidesAndShowsTheToolbars) {
  gs.apps->btn_play(0);
  gs.paint->btn_view_pic();
  EXPECT_TRUE(gs.paint->toolbars_hidden());
  EXPECT_EQ(gs.paint->img_btn_view->picture, gs.paint->sp_icon_no_view);
  for (auto* panel : {&gs.paint->panel_menu_color, &gs.paint->panel_menu_left, &gs.paint->panel_menu_right}) {
    EXPECT_FALSE((*panel)->active_self());
  }
  EXPECT_FALSE(gs.paint->slider_done->object().active_self());
  gs.paint->btn_view_pic();
  EXPECT_EQ(gs.paint->img_btn_view->picture, gs.paint->sp_icon_view);
  EXPECT_TRUE(gs.paint->panel_menu_left->active_self());
}

TEST_F(PaintFixture, ResetInEachModeTouchesOnlyItsOwnSurface) {
  gs.apps->btn_play(0);
  tap_region(0);
  gs.paint->btn_paint_brush();
  app.driver.tap({50, 50});
  const Rgba32 painted = gs.canvas->texture()->get_pixel32(50, 50);
  ASSERT_EQ(painted, (Rgba32{255, 0, 0, 255}));

  // Reset acts on the current mode, so the bucket has to be chosen before it is pressed.
  gs.paint->btn_pain_bucket();
  gs.paint->btn_reset();  // pour: regions back to white, canvas untouched
  EXPECT_EQ(gs.pics[0]->sp_renderer[0]->color, (platform::RgbaF{1, 1, 1, 1}));
  EXPECT_EQ(gs.canvas->texture()->get_pixel32(50, 50), painted);
  EXPECT_EQ(gs.paint->slider_done->value(), 0);

  // Tints a region again after the first reset, so that the second one has something it must leave
  // alone.
  tap_region(1);
  gs.paint->btn_paint_brush();
  gs.paint->btn_reset();  // paint: a fresh canvas, regions untouched
  EXPECT_EQ(gs.canvas->texture()->get_pixel32(50, 50), (Rgba32{250, 250, 250, 255}));
  EXPECT_EQ(gs.pics[0]->sp_renderer[1]->color, platform::to_rgbaf({255, 0, 0, 255}));
  // The score is cleared in paint mode too, although region 1 was tapped since the first reset.
  EXPECT_EQ(gs.paint->score(), 0);
}

}  // namespace
}  // namespace colouring
