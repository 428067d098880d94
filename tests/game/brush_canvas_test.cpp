#include <gtest/gtest.h>

#include "platform/ui/rect_mask.h"
#include "tests/game/game_fixture.h"

namespace colouring {
namespace {

using platform::IntRect;
using platform::Rgba32;

constexpr Rgba32 kInk{10, 20, 30, 255};
constexpr Rgba32 kBase{250, 250, 250, 255};

// A paint picture on a 100 x 100 canvas whose screen rect is (0, 0)-(100, 100), painted with the
// single-pixel brush unless a test sets another size.
struct BrushFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testing::GameScene gs{app, {0}};
  BrushFixture() {
    app.driver.step();
    gs.apps->btn_play(0);
    gs.canvas->clr = kInk;
    gs.canvas->set_BrushSize(1);
    app.driver.step();
  }
  // Whether some pixel within `reach` pixels (across and up) of the one under `at` is ink.
  bool ink_near(platform::Vec2 at, int reach) {
    const int x = int(at.x), y = int(at.y);
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx)
        if (tex().contains(x + dx, y + dy) && tex().get_pixel32(x + dx, y + dy) == kInk) return true;
    return false;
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
  // The line is painted up to the edge. Beyond it, left: a move paints along column 0; bottom:
  // along row 0; right and top: nothing until it comes back.
  struct Case {
    platform::Vec2 out, along;
    IntRect edge_pixel;
    bool painted_outside;
    IntRect along_pixel;
  } cases[] = {
      {{-30.5f, 50.5f}, {-30.5f, 70.5f}, {0, 50, 1, 1}, true, {0, 70, 1, 1}},
      {{50.5f, -30.5f}, {70.5f, -30.5f}, {50, 0, 1, 1}, true, {70, 0, 1, 1}},
      {{130.5f, 50.5f}, {130.5f, 70.5f}, {99, 50, 1, 1}, false, {}},
      {{50.5f, 130.5f}, {70.5f, 130.5f}, {50, 99, 1, 1}, false, {}},
  };
  for (const Case& c : cases) {
    gs.paint->btn_reset();
    const platform::Vec2 from{50.5f, 50.5f};
    app.driver.press(from);
    app.driver.step();
    app.driver.move({from.x + (c.out.x - from.x) / 8, from.y + (c.out.y - from.y) / 8});  // starts the drag inside
    app.driver.step();
    app.driver.move(c.out);
    app.driver.step();
    EXPECT_EQ(tex().get_pixel32(c.edge_pixel.x, c.edge_pixel.y), kInk) << c.out.x << "," << c.out.y;
    const int before = ink_count();
    app.driver.move(c.along);
    app.driver.step();
    EXPECT_EQ(ink_count() > before, c.painted_outside) << c.along.x << "," << c.along.y;
    if (c.painted_outside) {
      EXPECT_EQ(tex().get_pixel32(c.along_pixel.x, c.along_pixel.y), kInk);
    }
    app.driver.release(c.along);
    app.driver.step();
  }
}

// Zoomed in twice about its middle and shown through the stage's 100 x 100 frame, the canvas shows
// texture pixels 25 to 75 across: a drag that leaves the frame paints up to its edge, nothing
// beyond it, and the line again where it comes back in.
TEST_F(BrushFixture, AZoomedCanvasIsPaintedOnlyWhereItsFrameShowsIt) {
  gs.canvas->object().parent()->add_component<platform::RectMask>().frame = gs.stage;
  gs.paint->show_area({0.5f, 0.5f}, 2);
  app.driver.step();
  const platform::Vec2 path[] = {{50.5f, 50.5f}, {60.5f, 50.5f}, {190.5f, 50.5f}, {190.5f, 90.5f}, {50.5f, 90.5f}};
  app.driver.press(path[0]);
  app.driver.step();
  for (std::size_t i = 1; i < std::size(path); ++i) {
    app.driver.move(path[i]);
    app.driver.step();
  }
  app.driver.release(path[std::size(path) - 1]);
  app.driver.step();
  const IntRect ink = painted();
  EXPECT_LE(ink.x + ink.w, 76) << "painted beyond the frame's right edge";
  EXPECT_EQ(tex().get_pixel32(75, 50), kInk) << "the line out reaches the frame";
  EXPECT_EQ(tex().get_pixel32(75, 70), kInk) << "the line back in starts at the frame";
  EXPECT_EQ(tex().get_pixel32(50, 70), kInk) << "the line back in";
}

// However far apart the pointer's reports are, a drag leaves one line from the press to the
// release: no point of the path is further from the paint than the brush's own step.
TEST_F(BrushFixture, AFastDragLeavesAJoinedLineFromThePress) {
  struct Case {
    int size;
    int reach;  // a one-pixel brush steps diagonally from pixel to pixel
  } cases[] = {{1, 1}, {6, 0}, {16, 0}};
  const platform::Vec2 press{5.5f, 10.5f}, first{15.5f, 10.5f}, last{95.5f, 90.5f};
  for (const Case& c : cases) {
    gs.paint->btn_reset();
    gs.canvas->set_BrushSize(c.size);
    app.driver.press(press);
    app.driver.step();
    app.driver.move(first);
    app.driver.step();
    app.driver.move(last);  // one report across most of the canvas
    app.driver.step();
    app.driver.release(last);
    app.driver.step();
    const platform::Vec2 path[] = {press, first, last};
    for (int leg = 0; leg < 2; ++leg) {
      const platform::Vec2 a = path[leg], b = path[leg + 1];
      for (int i = 0; i <= 400; ++i) {
        const float f = float(i) / 400;
        const platform::Vec2 at{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
        ASSERT_TRUE(ink_near(at, c.reach)) << "size " << c.size << ": a gap at " << at.x << "," << at.y;
      }
    }
  }
}

// Far outside the canvas (a picture zoomed far out maps the screen to huge pixel positions) the
// line still follows the edges' rules: past the lower-left corner it runs to the corner.
TEST_F(BrushFixture, ALineFarPastTheLowerLeftCornerRunsToTheCorner) {
  gs.canvas->set_BrushSize(1);
  platform::PointerEvent e;
  e.position = e.press_position = {50.5f, 50.5f};
  gs.canvas->Draw(e);
  e.position = {-1e7f, -1e7f};
  gs.canvas->Draw(e);
  gs.canvas->end_stroke();
  for (int i = 0; i <= 50; ++i) EXPECT_TRUE(ink_near({float(i) + 0.5f, float(i) + 0.5f}, 1)) << i;
  EXPECT_EQ(tex().get_pixel32(0, 0), kInk);
  EXPECT_EQ(painted(), (IntRect{0, 0, 51, 51}));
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
