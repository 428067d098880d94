#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

namespace colouring {
namespace {

using platform::IntRect;
using platform::Rgba32;

constexpr Rgba32 kInk{10, 20, 30, 255};
constexpr Rgba32 kBase{250, 250, 250, 255};

// A paint picture on a 100 x 100 canvas whose screen rect is (0, 0)-(100, 100).
struct BrushFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testing::GameScene gs{app, {0}};
  BrushFixture() {
    app.driver.step();
    gs.apps->btn_play(0);
    gs.canvas->clr = kInk;
    app.driver.step();
  }
  platform::Image& tex() { return *gs.canvas->texture(); }
  // The pixels painted with ink, as their bounding block.
  IntRect painted() {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (int y = 0; y < tex().height(); ++y)
      for (int x = 0; x < tex().width(); ++x)
        if (tex().get_pixel32(x, y) == kInk) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    return x1 < 0 ? IntRect{} : IntRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }
  int ink_count() {
    int n = 0;
    for (int y = 0; y < tex().height(); ++y)
      for (int x = 0; x < tex().width(); ++x) n += tex().get_pixel32(x, y) == kInk;
    return n;
  }
  void tap_pixel(int x, int y) { app.driver.tap({float(x) + 0.5f, float(y) + 0.5f}); }
};

TEST_F(BrushFixture, SizeOnePaintsTheSinglePixelUnderThePointer) {
  app.driver.tap({0.5f, 0.5f});
  EXPECT_EQ(painted(), (IntRect{0, 0, 1, 1}));
  EXPECT_EQ(ink_count(), 1);
}

TEST_F(BrushFixture, BlocksArePushedInAtTheLowerEdgesAndCutAtTheUpperOnes) {
  struct Case {
    int x, y;
    IntRect block;
  } cases[] = {{10, 10, {7, 7, 7, 7}}, {1, 1, {0, 0, 7, 7}}, {99, 99, {96, 96, 4, 4}}};
  for (const Case& c : cases) {
    gs.paint->btn_reset();
    gs.canvas->set_BrushSize(6);
    tap_pixel(c.x, c.y);
    EXPECT_EQ(painted(), c.block) << c.x << "," << c.y;
    EXPECT_EQ(ink_count(), c.block.w * c.block.h);
  }
}

TEST_F(BrushFixture, DragsLeavingTheCanvas) {
  // Left: keeps painting column 0. Bottom: row 0. Right and top: nothing until it comes back.
  struct Case {
    platform::Vec2 from, to;
    bool painted_outside;
    IntRect last_pixel;
  } cases[] = {
      {{50.5f, 50.5f}, {-30.5f, 50.5f}, true, {0, 50, 1, 1}},
      {{50.5f, 50.5f}, {50.5f, -30.5f}, true, {50, 0, 1, 1}},
      {{50.5f, 50.5f}, {130.5f, 50.5f}, false, {}},
      {{50.5f, 50.5f}, {50.5f, 130.5f}, false, {}},
  };
  for (const Case& c : cases) {
    gs.paint->btn_reset();
    app.driver.press(c.from);
    app.driver.step();
    app.driver.move({c.from.x + 10, c.from.y});  // starts the drag inside
    app.driver.step();
    const int before = ink_count();
    app.driver.move(c.to);
    app.driver.step();
    const int after = ink_count();
    EXPECT_EQ(after > before, c.painted_outside) << c.to.x << "," << c.to.y;
    if (c.painted_outside) {
      EXPECT_EQ(tex().get_pixel32(c.last_pixel.x, c.last_pixel.y), kInk);
    }
    app.driver.release(c.to);
    app.driver.step();
  }
}

TEST_F(BrushFixture, ResetRightAfterANewPictureStartsFromIt) {
  tap_pixel(5, 5);
  gs.canvas->on_load();  // same as on_reset: copies what the widget shows, the painting included
  EXPECT_EQ(tex().get_pixel32(5, 5), kInk);
  gs.paint->btn_reset();  // puts the base image back first
  EXPECT_EQ(tex().get_pixel32(5, 5), kBase);
}

TEST_F(BrushFixture, ZoomedCanvasMapsThroughItsScale) {
  gs.paint->btn_zoom_in();  // 1.2 about the canvas centre (50, 50)
  app.driver.step();
  // Screen (50 - 36, 50 - 36) lies 30 canvas units left of and below the centre: pixel (20, 20).
  app.driver.tap({14.1f, 14.1f});
  EXPECT_EQ(painted(), (IntRect{20, 20, 1, 1}));
  for (int i = 0; i < 6; ++i) gs.paint->btn_zoom_out();  // scale 0: nothing can be painted
  app.driver.step();
  const int n = ink_count();
  app.driver.tap({50, 50});
  EXPECT_EQ(ink_count(), n);
}

}  // namespace
}  // namespace colouring
