// The grown-up gate of the authored scene: links that leave the game and clearing all data ask for
// the number shown in words first.
#include <gtest/gtest.h>

#include "framework/hub/box.h"
#include "framework/hub/window_input.h"
#include "framework/hub/window_msg.h"
#include "framework/outreach/window_share.h"
#include "platform/widgets/button.h"
#include "tests/outreach/outreach_scene.h"
#include "tests/support/gate_digits.h"

namespace tolvek {
namespace {

// Drives the gate through the window it puts on top: a test triggers an action, finds the gate
// with gate(), reads the number from it and passes a reply to answer(). What got through is seen
// in the opened addresses or in the next window.
struct GateScene : OutreachScene {
  void start_with_gate() {
    start();
    hub->set_status_grown_up_gate(true);
  }
  // Null when the window on top is not an input window, which the tests use to say that no gate is
  // up.
  Tolvek_Window_Input* gate() const { return top<Tolvek_Window_Input>(); }
  static std::string digits_of(const Tolvek_Window_Input& gate) { return testsupport::gate_digits(gate); }
  // Calls the Done action directly, then steps one frame so that the outcome can be checked at
  // once.
  void answer(Tolvek_Window_Input& gate, const std::string& text) {
    gate.inp_text->set_text(text);
    gate.inp_done_act();
    app.driver.step();
  }
  // Waits until no hub task is running, as the share targets must be in the window before a test
  // presses the first.
  Tolvek_Window_Share* share() {
    hub->show_share();
    app.step_until([&] { return hub->tasks().running_count() == 0; }, 4000);
    return top<Tolvek_Window_Share>();
  }
  const std::vector<std::string>& opened() const { return app.platform.device.opened_urls(); }
};

TEST_F(GateScene, AShareTargetOpensOnlyAfterTheRightNumber) {
  start_with_gate();
  Tolvek_Window_Share* window = share();
  ASSERT_NE(window, nullptr);
  platform::Button* target = window->area_all_item_share->children().front()->get_component<platform::Button>();
  target->click();
  Tolvek_Window_Input* asked = gate();
  ASSERT_NE(asked, nullptr) << "the gate comes first";
  EXPECT_TRUE(opened().empty());
  const std::string digits = digits_of(*asked);
  ASSERT_EQ(digits.size(), 3u);
  // Always wrong: 123 is the reply unless it happens to be the number asked for, in which case 321
  // is sent.
  answer(*asked, digits == "123" ? "321" : "123");
  EXPECT_TRUE(opened().empty()) << "a wrong answer opens nothing";
  // One wrong answer closes the gate; there is no second try in the same window.
  EXPECT_EQ(gate(), nullptr);
  Tolvek_Window_Msg* told = top<Tolvek_Window_Msg>();
  ASSERT_NE(told, nullptr) << "and says so";
  told->close();
  app.driver.step();

  target->click();
  asked = gate();
  ASSERT_NE(asked, nullptr);
  // The digits are read again from the new gate, as the number may differ from the first one.
  answer(*asked, digits_of(*asked));
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_TRUE(opened()[0].starts_with("https://"));
  EXPECT_EQ(top<Tolvek_Window_Share>(), window) << "back at the share window";
}

TEST_F(GateScene, ClearingAllDataAsksTheGateBeforeTheQuestion) {
  start_with_gate();
  hub->delete_all_data();
  Tolvek_Window_Input* asked = gate();
  ASSERT_NE(asked, nullptr);
  // The gate and the question are separate steps, so passing the gate has not yet cleared
  // anything.
  EXPECT_EQ(top<Tolvek_Window_Msg>(), nullptr) << "no question yet";
  // Confirmed with Return in the field, as with the Done button.
  asked->inp_text->set_text(digits_of(*asked));
  asked->inp_text->end_edit();
  app.driver.step();
  EXPECT_NE(top<Tolvek_Window_Msg>(), nullptr) << "the question";
  EXPECT_EQ(gate(), nullptr);
}

TEST_F(GateScene, TurningTheGateOffAsksFirstThenLinksOpenAtOnce) {
  start_with_gate();
  Tolvek_Box* box = hub->Create_Setting();
  app.driver.step();
  Tolvek_Box_Item* row = nullptr;
  // The row is found by its object name, so the test does not depend on its position or its
  // translated label.
  for (platform::UiObject* child : box->area_all_item->children())
    if (child->name() == "grown_up_gate") row = child->get_component<Tolvek_Box_Item>();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->img_icon->picture, hub->sp_icon_gate_on);
  row->click();
  Tolvek_Window_Input* asked = gate();
  ASSERT_NE(asked, nullptr) << "turning it off is for grown-ups too";
  // The click alone changes nothing: the status stays on until the right number is given.
  EXPECT_TRUE(hub->get_status_grown_up_gate());
  answer(*asked, digits_of(*asked));
  EXPECT_FALSE(hub->get_status_grown_up_gate());
  EXPECT_EQ(row->img_icon->picture, hub->sp_icon_gate_off);
  EXPECT_TRUE(row->get_change_status());

  Tolvek_Window_Share* window = share();
  ASSERT_NE(window, nullptr);
  window->area_all_item_share->children().front()->get_component<platform::Button>()->click();
  // The first address opened in this test, so a count of 1 means that the press went straight
  // through.
  EXPECT_EQ(opened().size(), 1u) << "no gate while it is off";
  window->close();
  app.driver.step();
  row->click();
  // Only switching off is guarded, so the status changes within the click itself.
  EXPECT_EQ(gate(), nullptr) << "turning it on needs no answer";
  EXPECT_TRUE(hub->get_status_grown_up_gate());
}

}  // namespace
}  // namespace tolvek
