#include <gtest/gtest.h>

#include "platform/headless/headless_driver.h"
#include "platform/ui/pointer.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image_widget.h"
#include "platform/ui/rect_mask.h"
#include "platform/widgets/scroll_rect.h"
#include "tests/support/placed_object.h"

namespace platform {
namespace {

// Records every pointer event it receives.
class Recorder : public ComponentOf<Recorder>, public PointerHandler {
 public:
  std::vector<std::string> events;
  std::vector<Vec2> positions;
  unsigned pointer_events() const override { return kPointerDown | kPointerTap | kPointerDrag; }
  void on_pointer_down(const PointerEvent& e) override { add("down", e); }
  void on_tap(const PointerEvent& e) override { add("tap", e); }
  void on_begin_drag(const PointerEvent& e) override { add("begin", e); }
  void on_drag(const PointerEvent& e) override { add("drag", e); }
  void on_end_drag(const PointerEvent& e) override { add("end", e); }

 private:
  void add(const char* what, const PointerEvent& e) {
    events.push_back(what);
    positions.push_back(e.position);
  }
};

UiObject& box(Scene& scene, const char* name, Rect r, UiObject* parent = nullptr) {
  UiObject& o = testsupport::placed_object(scene, name, r, parent);
  o.add_component<ImageWidget>();
  return o;
}

TEST(PointerMapping, FollowsScaleAboutThePivot) {
  Scene scene({800, 600});
  UiObject& canvas = scene.create("canvas");
  canvas.rect_transform().size_delta = {100, 100};  // centred at (400, 300), pivot in the middle
  canvas.rect_transform().local_scale = {1.2f, 1.2f, 1};
  scene.layout();
  // The lower-left corner is now 60 units left of and below the centre.
  auto local = screen_to_local(canvas, {340.5f, 240.5f});
  ASSERT_TRUE(local);
  EXPECT_NEAR(local->x, -50 + 0.5f / 1.2f, 1e-3);
  EXPECT_NEAR(local->y, -50 + 0.5f / 1.2f, 1e-3);

  // Five zoom-outs of 0.2 from 1 reach zero: nothing can be mapped.
  canvas.rect_transform().local_scale = {0, 0, 1};
  scene.layout();
  EXPECT_FALSE(screen_to_local(canvas, {400, 300}));

  // Past zero the picture is mirrored: a point right of the centre maps to the left half.
  canvas.rect_transform().local_scale = {-0.2f, -0.2f, 1};
  scene.layout();
  local = screen_to_local(canvas, {405, 304});
  ASSERT_TRUE(local);
  EXPECT_NEAR(local->x, -25, 1e-3);
  EXPECT_NEAR(local->y, -20, 1e-3);
}

TEST(PointerHit, AlphaShapesPickTheTopmostOpaqueOne) {
  Scene scene({200, 200});
  // Two overlapping 100x100 shapes: the lower one is opaque everywhere, the upper one only in
  // its left half.
  auto opaque = std::make_shared<Image>(10, 10);
  opaque->fill({0, 0, 10, 10}, {255, 0, 0, 255});
  auto left_half = std::make_shared<Image>(10, 10);
  left_half->fill({0, 0, 5, 10}, {0, 0, 255, 255});
  UiObject& lower = box(scene, "lower", {0, 0, 100, 100});
  UiObject& upper = box(scene, "upper", {0, 0, 100, 100});
  lower.get_component<ImageWidget>()->picture = make_picture(opaque);
  upper.get_component<ImageWidget>()->picture = make_picture(left_half);
  for (UiObject* o : {&lower, &upper}) o->get_component<ImageWidget>()->alpha_hit_threshold = 0.5f;
  scene.layout();

  EXPECT_EQ(hit_test(scene, {20, 50}), &upper);
  EXPECT_EQ(hit_test(scene, {80, 50}), &lower);  // transparent part of the upper shape
  EXPECT_EQ(hit_test(scene, {150, 50}), nullptr);
  upper.set_active(false);
  EXPECT_EQ(hit_test(scene, {20, 50}), &lower);
  lower.destroy();
  EXPECT_EQ(hit_test(scene, {20, 50}), nullptr);
}

TEST(PointerHit, MaskClipsWhatLiesOutsideIt) {
  Scene scene({300, 300});
  UiObject& viewport = scene.create("viewport");
  viewport.rect_transform().anchor_min = viewport.rect_transform().anchor_max = {0, 0};
  viewport.rect_transform().pivot = {0, 0};
  viewport.rect_transform().size_delta = {100, 100};
  viewport.add_component<RectMask>();
  box(scene, "row", {0, 50, 100, 200}, &viewport);  // pokes out above the viewport
  scene.layout();
  EXPECT_NE(hit_test(scene, {50, 75}), nullptr);
  EXPECT_EQ(hit_test(scene, {50, 150}), nullptr);
}

// A view zoomed four times about a pivot of its own, masked to the frame it is shown in: hits
// on the zoomed content outside the frame reach nothing, wherever the pivot is.
TEST(PointerHit, AMaskWithAFrameClipsAZoomedViewToTheFrame) {
  Scene scene({300, 300});
  UiObject& frame = scene.create("frame");
  frame.rect_transform().size_delta = {100, 100};  // centred: 100..200 on both axes
  UiObject& view = box(scene, "view", {});
  view.rect_transform() = frame.rect_transform();
  view.rect_transform().local_scale = {4, 4, 1};
  view.add_component<RectMask>().frame = &frame;
  box(scene, "content", {0, 0, 100, 100}, &view);
  const struct {
    Vec2 pivot;
    Vec2 point;
    bool reached;
  } cases[] = {
      {{0.5f, 0.5f}, {150, 150}, true}, {{0.5f, 0.5f}, {199, 101}, true},  {{0.5f, 0.5f}, {90, 150}, false},
      {{0.5f, 0.5f}, {150, 210}, false}, {{0.2f, 0.8f}, {110, 190}, true}, {{0.2f, 0.8f}, {150, 90}, false},
      {{0.2f, 0.8f}, {210, 150}, false},
  };
  for (const auto& c : cases) {
    view.rect_transform().pivot = c.pivot;
    scene.layout();
    SCOPED_TRACE(testing::Message() << "pivot " << c.pivot.x << "," << c.pivot.y << " at " << c.point.x << "," << c.point.y);
    ASSERT_TRUE(view.world_rect().contains(c.point)) << "the zoomed content lies under the point";
    EXPECT_EQ(hit_test(scene, c.point) != nullptr, c.reached);
  }
}

TEST(PointerHit, ReachablePointLiesOnTheScreen) {
  Scene scene({300, 200});
  UiObject& mostly_off = box(scene, "mostly_off", {-250, 50, 300, 100});  // its centre is off the left edge
  UiObject& off = box(scene, "off", {0, 250, 100, 100});                  // above the top edge
  scene.layout();
  const auto point = reachable_point(scene, mostly_off);
  ASSERT_TRUE(point);
  EXPECT_TRUE((Rect{0, 0, 300, 200}.contains(*point))) << point->x << "," << point->y;
  EXPECT_EQ(hit_test(scene, *point), &mostly_off);
  EXPECT_FALSE(reachable_point(scene, off));
}

struct DispatchFixture : ::testing::Test {
  Scene scene{{400, 400}};
  HeadlessDriver driver{scene};
  UiObject& target = box(scene, "target", {100, 100, 100, 100});
  Recorder& rec = target.add_component<Recorder>();
};

TEST_F(DispatchFixture, TapNeedsPressAndReleaseOnTheSameTarget) {
  driver.tap({150, 150});
  EXPECT_EQ(rec.events, (std::vector<std::string>{"down", "tap"}));
  rec.events.clear();
  driver.press({150, 150});
  driver.release({350, 350});
  driver.step();
  EXPECT_EQ(rec.events, std::vector<std::string>{"down"});  // released elsewhere: no tap
}

TEST_F(DispatchFixture, DragEventsFollowThePointerOffTheWidget) {
  driver.drag({150, 150}, {50, 150}, 4);  // leaves on the left
  ASSERT_GE(rec.events.size(), 4u);
  EXPECT_EQ(rec.events.front(), "down");
  EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "drag"), 4);
  EXPECT_EQ(rec.positions[rec.events.size() - 2].x, 50);  // the last drag, outside the widget
}

TEST_F(DispatchFixture, DraggingAListCancelsTheTapOfTheButtonUnderIt) {
  UiObject& list = scene.create("list");
  list.rect_transform().stretch_full();
  list.add_component<ScrollRect>();
  UiObject& button_obj = box(scene, "button", {0, 0, 100, 100}, &list);
  int clicks = 0;
  button_obj.add_component<Button>().add([&] { ++clicks; });
  driver.drag({50, 20}, {50, 80}, 3);
  EXPECT_EQ(clicks, 0);
  driver.tap({50, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(DispatchFixture, ButtonMayDestroyItsOwnWindowFromItsHandler) {
  UiObject& window = scene.create("window");
  window.rect_transform().stretch_full();
  UiObject& close = box(scene, "close", {0, 0, 50, 50}, &window);
  Ref<UiObject> window_ref(&window);
  auto& button = close.add_component<Button>();
  button.add([&] { window.destroy(); });
  button.add([&] { EXPECT_FALSE(window_ref); });  // later actions still run, on a live button
  driver.tap({25, 25});
  EXPECT_FALSE(window_ref);
  EXPECT_EQ(scene.find("window"), nullptr);
  driver.tap({25, 25});  // nothing left to hit there
  EXPECT_EQ(hit_test(scene, {25, 25}), nullptr);
}

}  // namespace
}  // namespace platform
