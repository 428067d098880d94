/*
 * Checks the hub's stack of windows: how they are created, stacked, closed and coloured. The
 * fixture loads the hub, opens plain windows from one template and counts how often the
 * empty-stack action runs. Windows close by the back key, by their own close button or through the
 * hub's close calls, and the tests compare these ways by the window count, that counter and
 * references that turn false once a window is destroyed. The gamepad window is the exception, as
 * it is hidden and lives on.
 */
#include <gtest/gtest.h>

#include "framework/gamepad/gamepad_mapping_window.h"
#include "tests/support/hub_fixture.h"

namespace tolvek {
namespace {

using platform::UiObject;

struct StackFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testsupport::HubScene hs{app};
  Tolvek& hub = *hs.hub;
  UiObject& tmpl = hs.plain_window_template("window");
  int emptied = 0;

  StackFixture() {
    hub.Load_Tolvek();
    // Set after loading, so the count holds only what the tests themselves cause.
    hub.act_after_close_all_box = [this] { ++emptied; };
  }
  UiObject* open() { return hub.create_window(&tmpl); }
};

TEST_F(StackFixture, WindowsStackAndCloseFromTheTopWithTheBackKey) {
  std::vector<platform::Ref<UiObject>> windows;
  for (int i = 0; i < 3; ++i) windows.emplace_back(open());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(windows[i]->get_component<Tolvek_UI>()->index_window, i);
    EXPECT_EQ(windows[i]->name(), "Tolvek Window");
    EXPECT_EQ(windows[i]->parent(), hs.canvas);
  }
  hub.act_Escape();
  EXPECT_FALSE(windows[2]);
  EXPECT_TRUE(windows[1]);
  hub.act_Escape();
  EXPECT_FALSE(windows[1]);
  EXPECT_EQ(emptied, 0);
  hub.act_Escape();
  EXPECT_FALSE(windows[0]);
  EXPECT_EQ(emptied, 1);
  EXPECT_EQ(hub.window_count(), 0u);
}

TEST_F(StackFixture, CreatedWindowsStretchOverTheCanvasUnscaled) {
  // The template is spoilt on purpose: a created window must not inherit its scale, rotation or
  // depth.
  tmpl.rect_transform().local_scale = {3, 3, 1};
  tmpl.rect_transform().rotation = 45;
  tmpl.rect_transform().local_z = 7;
  UiObject* w = open();
  const auto& t = w->rect_transform();
  EXPECT_EQ(t.local_scale, (platform::Vec3{1, 1, 1}));
  EXPECT_EQ(t.rotation, 0);
  EXPECT_EQ(t.local_z, 0);
  EXPECT_EQ(t.anchor_min, (platform::Vec2{0, 0}));
  EXPECT_EQ(t.anchor_max, (platform::Vec2{1, 1}));
  EXPECT_EQ(t.size_delta, (platform::Vec2{0, 0}));
}

TEST_F(StackFixture, CloseAllAndCloseRunTheEmptyStackAction) {
  for (int i = 0; i < 3; ++i) open();
  hub.close_all_window();
  EXPECT_EQ(hub.window_count(), 0u);
  // Three windows closed, but the action ran once, when the stack was empty.
  EXPECT_EQ(emptied, 1);
  open();
  emptied = 0;
  hub.close();  // once when the window closes, once after
  EXPECT_EQ(emptied, 2);
}

TEST_F(StackFixture, ClosingPastTheEndChangesNothing) {
  open();
  // With one window open, 0 is the only valid position. A refused close must not run the
  // empty-stack action either.
  EXPECT_FALSE(hub.close_window(1));
  EXPECT_FALSE(hub.close_window(-1));
  EXPECT_EQ(hub.window_count(), 1u);
  EXPECT_EQ(emptied, 0);
}

TEST_F(StackFixture, OwnCloseButtonClosesThroughTheStack) {
  UiObject* w = open();
  platform::Ref<UiObject> ref(w);
  w->get_component<Tolvek_UI>()->close();
  EXPECT_FALSE(ref);
  EXPECT_EQ(hub.window_count(), 0u);
}

// After a lower window closed, a later window is given the same position as one still open.
TEST_F(StackFixture, OwnCloseButtonClosesItsOwnWindowAfterALowerOneClosed) {
  platform::Ref<UiObject> a(open()), b(open());
  a->get_component<Tolvek_UI>()->close();
  platform::Ref<UiObject> c(open());
  // Both b and c now hold index 1: b from when a was below it, c because one window was open when
  // it came. Closing by that index would take c, so the window itself has to be found in the
  // stack.
  b->get_component<Tolvek_UI>()->close();
  EXPECT_FALSE(b);
  ASSERT_TRUE(c);
  ASSERT_EQ(hub.window_count(), 1u);
  EXPECT_EQ(hub.window_at(0), c.get());
  EXPECT_EQ(emptied, 0);
  c->get_component<Tolvek_UI>()->close();
  EXPECT_FALSE(c);
  EXPECT_EQ(emptied, 1);
}

// A stand-in for the gamepad customise window's component.
class FakeMapping : public platform::ComponentOf<FakeMapping, GamepadMappingWindow> {
 public:
  platform::Ref<UiObject> panel;
  void hide_mapping_panel() override { panel->set_active(false); }
  void visit_refs(platform::RefVisitor& v) override { v(panel); }
};

TEST_F(StackFixture, GamepadWindowIsHiddenNotDestroyed) {
  UiObject& gp = app.scene.create("Window_Gamepad", hs.canvas);
  // Made in the scene and handed to the hub by add_window, not copied from a template.
  gp.add_component<Tolvek_UI>().is_not_destroy = true;
  UiObject& panel = app.scene.create("panel", &gp);
  gp.add_component<FakeMapping>().panel = &panel;
  platform::Ref<UiObject> ref(&gp);

  hub.add_window(gp);
  hub.act_Escape();  // back key: hidden, off the stack
  EXPECT_TRUE(ref);
  EXPECT_FALSE(panel.active_self());
  EXPECT_TRUE(gp.active_self());
  EXPECT_EQ(hub.window_count(), 0u);

  // Shown again first, so the last check proves a second hiding and not the one left by the back
  // key.
  panel.set_active(true);
  hub.add_window(gp);
  gp.get_component<Tolvek_UI>()->close();  // own close button: still alive
  EXPECT_TRUE(ref);
  EXPECT_FALSE(panel.active_self());
}

TEST_F(StackFixture, HiddenWindowIsDestroyedByItsOwnClose) {
  // The flag alone does not keep a window alive. This one has no gamepad mapping component to
  // hide, so its own close destroys it.
  tmpl.get_component<Tolvek_UI>()->is_not_destroy = true;
  UiObject* w = open();
  platform::Ref<UiObject> ref(w);
  w->get_component<Tolvek_UI>()->close();
  EXPECT_FALSE(ref);
}

TEST(ThemeColour, BlurLightensAndIsOpaque) {
  Tolvek hub;
  hub.color_highlight = {200, 40, 0, 128};
  // Adds 100 to each channel and stops at 255: red 200 becomes 255, green 40 becomes 140, blue 0
  // becomes 100. The alpha of 128 is replaced by 255, even when nothing is added.
  EXPECT_EQ(hub.get_color_highlight_blur(100), (platform::Rgba32{255, 140, 100, 255}));
  EXPECT_EQ(hub.get_color_highlight_blur(0), (platform::Rgba32{200, 40, 0, 255}));
}

TEST_F(StackFixture, WindowsTakeTheThemeWhenLoaded) {
  // Changed after the hub was loaded, so a window has to take the colour when it is shown.
  hub.color_highlight = {10, 20, 30, 255};
  auto* msg = hub.show_msg("hello");
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->UI->emp_theme[0]->color, platform::to_rgbaf({10, 20, 30, 255}));
  // The loading window too, at full strength: its white title must read on it.
  auto* l = hub.show_loading();
  EXPECT_EQ(l->UI->emp_theme[0]->color, platform::to_rgbaf({10, 20, 30, 255}));
}

}  // namespace
}  // namespace tolvek
