/*
 * Drives the focus ring that lets a gamepad or keyboard work the windows: a list of elements is
 * handed over, the keys move an index through it, and the element at the index carries a frame and
 * is the scene's selection. Hidden elements are dropped at the handover, so ring indices can
 * differ from indices in the list passed in. The key handlers obey the on/off switch and scroll
 * the list, while setting the index directly does neither. Enter acts after a delay, which is why
 * several tests let simulated time run before they look at the clicks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/content_size_fitter.h"
#include "platform/widgets/vertical_layout.h"
#include "tests/support/hub_fixture.h"

namespace tolvek {
namespace {

using platform::Button;
using platform::RgbaF;
using platform::UiObject;

// The ring starts empty; each test hands over the elements it needs. The hub and game references
// depend on the scene above them, so the order of these members matters.
struct NavFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testsupport::HubScene hs{app};
  Tolvek& hub = *hs.hub;
  Tolvek_game& game = *hs.game;
  UiObject& area = app.scene.create("area", hs.canvas);
  std::vector<UiObject*> elements;
  std::vector<int> clicks = std::vector<int>(4, 0);
  const RgbaF normal{0.5f, 0.5f, 0.5f, 1};  // the buttons' normal state, multiplied with their own colour

  // The frame template and the control type are in place before the hub loads, and the four
  // buttons come afterwards. The highlight colour is a dark red that none of the buttons has, so a
  // focus that tinted a button would show up in the colour checks.
  NavFixture() {
    UiObject& frame = app.scene.create("focus_frame", hs.templates);
    frame.add_component<platform::ImageWidget>().raycast_target = false;
    game.obj_focus_frame_template = &frame;
    hub.type_app = TypeApp::Game;
    hub.type_control = TypeControl::GamePad;
    hub.color_highlight = {100, 0, 0, 255};
    hub.Load_Tolvek();
    for (int i = 0; i < 4; ++i) {
      UiObject& e = app.scene.create("e" + std::to_string(i), &area);
      auto& bg = e.add_component<platform::ImageWidget>();
      // The red part rises with the index, 0 for the first button up to 0.3 for the fourth, so a
      // colour put back on the wrong button is noticed too.
      bg.color = authored(i);
      auto& b = e.add_component<Button>();
      b.target_graphic = &bg;
      b.colors.normal = normal;
      // Clicks are counted per button, which catches a double click as well as one that lands on
      // the wrong button.
      b.add([this, i] { ++clicks[i]; });
      elements.push_back(&e);
    }
  }
  RgbaF colour(int i) { return elements[i]->get_component<platform::ImageWidget>()->color; }
  static RgbaF authored(int i) { return {0.1f * float(i), 0.2f, 0.9f, 1}; }
  // A scroll view's content that stacks its rows and grows to fit them, in a 300 x 200 view.
  UiObject& list_content() {
    UiObject& view = app.scene.create("view", hs.canvas);
    view.rect_transform().size_delta = {300, 200};
    UiObject& content = app.scene.create("content", &view);
    // Anchored to the top edge of the view and with its pivot at its own top, the content grows
    // downwards. Rows further down therefore have lower y values, which the scroll formula takes
    // as its input.
    content.rect_transform().anchor_min = {0, 1};
    content.rect_transform().anchor_max = {1, 1};
    content.rect_transform().pivot = {0.5f, 1};
    content.add_component<platform::VerticalLayout>();
    content.add_component<platform::ContentSizeFitter>();
    return content;
  }
  // How many focus frames element i holds.
  int frames(int i) {
    // Counts the frames instead of looking for one, so a second frame left on the same element
    // fails the check.
    int n = 0;
    for (UiObject* child : elements[i]->children()) n += child->name() == "focus_frame";
    return n;
  }
  // Only the focused element wears the frame, and every element keeps its own colour.
  void expect_only_focused(int focused) {
    // Looks at all four elements, including those no longer in the ring, so a frame left behind by
    // an earlier list is found.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(frames(i), i == focused ? 1 : 0) << i;
      EXPECT_EQ(colour(i), authored(i)) << i;
    }
  }
};

// With element 0 hidden, the ring holds elements 1, 2 and 3, and ring index 0 means element 1.
TEST_F(NavFixture, HandoverFocusesTheFirstShownElement) {
  elements[0]->set_active(false);
  game.set_list_button_gamepad_console(elements, 100);
  ASSERT_EQ(game.list_obj_gamapad_console.size(), 3u);
  expect_only_focused(1);
  EXPECT_EQ(app.scene.selected(), elements[1]);
}

// From index 0, up goes to 3, the last of four; down from there goes back to 0.
TEST_F(NavFixture, UpAndDownWrapAround) {
  game.set_list_button_gamepad_console(elements, 100);
  game.gamepad_keydown_up_console();
  EXPECT_EQ(game.index_gampad_item, 3);
  expect_only_focused(3);
  game.gamepad_keydown_down_console();
  EXPECT_EQ(game.index_gampad_item, 0);
  EXPECT_EQ(app.scene.selected(), elements[0]);
}

// Buttons keep the colours they were authored with, focused or not: the focus is a frame that
// leaves with the focus, however the focus leaves.
TEST_F(NavFixture, TheFrameFollowsTheFocusAndButtonsKeepTheirOwnColours) {
  game.set_list_button_gamepad_console(elements, 100);
  // The handover puts the focus on 0, so four presses visit 1, 2, 3 and, by wrapping, 0.
  for (int focused : {1, 2, 3, 0}) {
    game.gamepad_keydown_down_console();
    expect_only_focused(focused);
  }
  game.set_index_button_gamepad_console(2);
  expect_only_focused(2);
  game.set_list_button_gamepad_console({elements[3], elements[0]}, 100);  // another window comes to the top
  expect_only_focused(3);
  // The switch stops the keys but not a direct change of index: ring index 1 of the two-element
  // list is element 0, and the frame moves there.
  game.set_enable_gamepad_console(false);
  game.set_index_button_gamepad_console(1);
  expect_only_focused(0);
}

// Visibility is read at the handover and not at each key press, so the ring keeps four places and
// down still stops at the element hidden since.
TEST_F(NavFixture, ElementHiddenAfterTheHandoverStaysInTheRing) {
  game.set_list_button_gamepad_console(elements, 100);
  elements[1]->set_active(false);
  game.gamepad_keydown_down_console();
  EXPECT_EQ(game.index_gampad_item, 1);
}

// Enter fixes the moment of the click but not its target, which is read when the delay ends.
// Nothing has happened after 0.25 seconds; after 0.35 the click lands on button 1, where the focus
// has moved meanwhile.
TEST_F(NavFixture, EnterClicksWhatHasTheFocusAfterThreeTenths) {
  game.set_list_button_gamepad_console(elements, 100);
  game.gamepad_keydown_enter_console();
  game.gamepad_keydown_down_console();  // focus moves before the click lands
  app.driver.run_for(0.25);
  EXPECT_EQ(clicks, (std::vector<int>{0, 0, 0, 0}));
  app.driver.run_for(0.1);
  EXPECT_EQ(clicks, (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(NavFixture, NothingMovesWhileNavigationIsOff) {
  game.set_list_button_gamepad_console(elements, 100);
  game.set_enable_gamepad_console(false);
  game.gamepad_keydown_down_console();
  game.gamepad_keydown_enter_console();
  // Longer than the delay of an Enter click, so a click that was merely postponed would be
  // counted.
  app.driver.run_for(0.5);
  EXPECT_EQ(game.index_gampad_item, 0);
  expect_only_focused(0);  // the frame stays where it was
  EXPECT_EQ(clicks, (std::vector<int>{0, 0, 0, 0}));
}

// An empty ring must survive the keys: down has no index to wrap around and Enter has nothing to
// click.
TEST_F(NavFixture, HandoverWithNothingShownFocusesNothing) {
  for (UiObject* e : elements) e->set_active(false);
  game.set_list_button_gamepad_console(elements, 100);
  game.gamepad_keydown_down_console();
  game.gamepad_keydown_enter_console();
  app.driver.run_for(0.5);
  EXPECT_EQ(app.scene.selected(), nullptr);
  EXPECT_EQ(clicks, (std::vector<int>{0, 0, 0, 0}));
}

// Both windows come from one template, so the check compares object identity: the ring must hold
// the lower window's own two buttons and not those of the closed one.
TEST_F(NavFixture, ClosingAWindowHandsTheNewTopWindowItsButtons) {
  UiObject& tmpl = hs.plain_window_template("w", 2);
  UiObject* below = hub.create_window(&tmpl);
  hub.create_window(&tmpl);
  hub.close_window(1);
  const auto below_buttons = below->get_component<Tolvek_UI>()->get_list_btn();
  ASSERT_EQ(game.list_obj_gamapad_console.size(), 2u);
  EXPECT_EQ(game.list_obj_gamapad_console[0].get(), below_buttons[0]);
  EXPECT_EQ(app.scene.selected(), below_buttons[0]);
}

// The result is a normalised position with 1 at the top and 0 at the bottom. In the first case the
// divisor is 1000 - 100 = 900, which gives about 0.722. In the second, 1000 / 900 exceeds 1, so
// the result would fall below zero and is held at 0.
TEST(FocusScroll, FormulaAndItsClamp) {
  const auto p = focus_scroll_position(0, -250, 5, 10, 1000, 100);
  ASSERT_TRUE(p);
  EXPECT_NEAR(*p, 1 - 250.5f / 900, 1e-5);
  EXPECT_EQ(focus_scroll_position(0, -1000, 9, 10, 1000, 100), 0.0f);
  EXPECT_FALSE(focus_scroll_position(0, -10, 1, 0, 1000, 100));  // no children
  // Equal heights would make the divisor zero, so the function returns no value and there is
  // nothing to scroll to.
  EXPECT_FALSE(focus_scroll_position(0, -10, 1, 3, 100, 100));    // C equals H
}

// Ten rows of 100 make a content 1000 high in a view of 200, so there is something to scroll. The
// handover and the jump to row 5 leave the list at the top; the key press after them moves it.
TEST_F(NavFixture, ScrollFollowsUpAndDownButNotHandovers) {
  UiObject& content = list_content();
  UiObject& view = *content.parent();
  std::vector<UiObject*> rows;
  for (int i = 0; i < 10; ++i) {
    UiObject& r = app.scene.create("row", &content);
    r.rect_transform().size_delta = {0, 100};
    r.add_component<Button>();
    rows.push_back(&r);
  }
  auto& sr = view.add_component<platform::ScrollRect>();
  sr.content = &content;
  // One frame lets the layout place the rows and the fitter set the content's height. The expected
  // position further down is computed from both.
  app.driver.step();

  game.set_list_button_gamepad_console(rows, &sr);
  EXPECT_FLOAT_EQ(sr.vertical_normalized_position(), 1);
  game.set_index_button_gamepad_console(5);
  EXPECT_FLOAT_EQ(sr.vertical_normalized_position(), 1);
  game.gamepad_keydown_down_console();  // row 6
  const auto expected = focus_scroll_position(0.5f, rows[6]->rect_transform().anchored_position.y, 6, 10,
                                              content.rect_transform().size_delta.y, 100);
  ASSERT_TRUE(expected);
  EXPECT_NEAR(sr.vertical_normalized_position(), *expected, 1e-4);
  // Without this, an expected value of 1 would let the test pass though nothing had scrolled.
  EXPECT_LT(*expected, 1.0f);
}


// A row's buttons follow the row in the ring, in their order, so the keys reach what the pointer
// reaches; the frame and the scroll of an extension button are its own and its row's.
TEST_F(NavFixture, RowButtonsFollowTheirRowAndScrollItIntoView) {
  UiObject& content = list_content();
  UiObject& view = *content.parent();
  std::vector<UiObject*> rows, extensions;
  for (int i = 0; i < 8; ++i) {
    UiObject& r = app.scene.create("row" + std::to_string(i), &content);
    r.rect_transform().size_delta = {0, 100};
    r.add_component<Button>();
    UiObject& area = app.scene.create("extensions", &r);  // not a button: only what it holds is reached
    UiObject& ext = app.scene.create("ext" + std::to_string(i), &area);
    ext.add_component<Button>();
    app.scene.create("label", &ext);
    rows.push_back(&r);
    extensions.push_back(&ext);
  }
  // Hidden before the list is read: the window still reports the button, giving 16 entries, and
  // the handover drops it, giving 15.
  extensions[1]->set_active(false);
  auto& sr = view.add_component<platform::ScrollRect>();
  sr.content = &content;
  UiObject& window = app.scene.create("window", hs.canvas);
  auto& ui = window.add_component<Tolvek_UI>();
  ui.area_btns = {platform::Ref<UiObject>(&content)};
  app.driver.step();

  const std::vector<UiObject*> list = ui.get_list_btn();
  ASSERT_EQ(list.size(), 16u);
  // In the window's list, row i is at 2i and its extension button at 2i + 1, for example row 5 at
  // 10 and its button at 11.
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(list[2 * i], rows[i]) << i;
    EXPECT_EQ(list[2 * i + 1], extensions[i]) << i;
  }
  game.set_list_button_gamepad_console(list, &sr);
  ASSERT_EQ(game.list_obj_gamapad_console.size(), 15u) << "the hidden extension is left out";
  // In the full list row 5 is at 10, but the hidden button of row 1, at 3, is gone from the ring,
  // so everything after it moves up by one: row 5 is at 9 and its button at 10.
  game.set_index_button_gamepad_console(9);  // row 5
  game.gamepad_keydown_down_console();       // its extension button
  ASSERT_EQ(game.list_obj_gamapad_console[std::size_t(game.index_gampad_item)].get(), extensions[5]);
  EXPECT_EQ(extensions[5]->child_count(), 2u) << "its label and the focus frame";
  // The frame is the last child, after the label, and so is added without displacing what the
  // button already held.
  EXPECT_EQ(extensions[5]->child(1)->name(), "focus_frame");
  EXPECT_EQ(rows[5]->child_count(), 1u) << "the row itself has no frame";
  // Uses the row's y, its place 5 and the row count 8, not the button's place 10 among the ring's
  // 15 entries.
  const auto expected = focus_scroll_position(0.5f, rows[5]->rect_transform().anchored_position.y, 5, 8,
                                              content.rect_transform().size_delta.y, 100);
  ASSERT_TRUE(expected);
  EXPECT_LT(*expected, 1.0f);
  EXPECT_NEAR(sr.vertical_normalized_position(), *expected, 1e-4) << "scrolled as for its row";
}

}  // namespace
}  // namespace tolvek
