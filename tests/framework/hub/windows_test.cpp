/*
 * Opens message, loading and input windows through the hub and checks their texts, icons, buttons
 * and callbacks. The show calls return the window's component, which the tests then set up and
 * drive as an app would. Closing is left to the hub or to the owner's action: pressing a message
 * button or confirming an input runs the callback but leaves the window open. The fixture loads
 * the hub first, so the stack is ready before a window is shown.
 */
#include <gtest/gtest.h>

#include "tests/support/hub_fixture.h"
#include "tests/support/log_capture.h"

namespace tolvek {
namespace {

using platform::UiObject;

struct WindowsFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testsupport::HubScene hs{app};
  Tolvek& hub = *hs.hub;
  WindowsFixture() { hub.Load_Tolvek(); }
};

TEST_F(WindowsFixture, MessageShowsTextWithoutTitleUntilOneIsSet) {
  Tolvek_Window_Msg* msg = hub.show_msg("Saved");
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->object().name(), "Window Msg");
  EXPECT_EQ(msg->msg_txt->text, "Saved");
  EXPECT_FALSE(msg->msg_title->object().active_self());
  msg->set_title("Done");
  EXPECT_TRUE(msg->msg_title->object().active_self());
  EXPECT_EQ(msg->msg_title->text, "Done");
  // Without buttons the whole button panel stays hidden.
  EXPECT_FALSE(msg->panel_msg_btn->active_self());
}

TEST_F(WindowsFixture, IconsFollowTheKindAndAlertKeepsTheTemplateIcon) {
  struct Case {
    Msg_Icon icon;
    platform::PictureRef expected;
  } cases[] = {{Msg_Icon::Error, hs.icon_error},
               {Msg_Icon::Success, hs.icon_success},
               {Msg_Icon::Question, hs.icon_question},
               {Msg_Icon::Alert, hs.icon_template}};
  for (const Case& c : cases) {
    Tolvek_Window_Msg* msg = hub.show_msg("t", "m", c.icon);
    EXPECT_EQ(msg->icon_msg_img->picture, c.expected) << int(c.icon);
  }
}

TEST_F(WindowsFixture, QuestionHasYesThenNoEachRunningOnlyItsAction) {
  std::vector<std::string> ran;
  Tolvek_Window_Msg* msg = hub.show_msg("Delete", "Sure?", [&] { ran.push_back("yes"); }, [&] { ran.push_back("no"); });
  EXPECT_EQ(msg->icon_msg_img->picture, hs.icon_question);
  auto buttons = testsupport::buttons_under(*msg->panel_msg_btn);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->object().get_component_in_children<platform::TextLabel>()->text, "Yes");
  EXPECT_EQ(buttons[1]->object().get_component_in_children<platform::TextLabel>()->text, "No");
  // No is pressed before Yes, so the recorded order shows that each button runs its own action and
  // that neither press disables the other.
  buttons[1]->click();
  buttons[0]->click();
  EXPECT_EQ(ran, (std::vector<std::string>{"no", "yes"}));
  EXPECT_EQ(hub.window_count(), 1u);  // the buttons do not close the window themselves
}

TEST_F(WindowsFixture, ButtonLabelsAreLocalised) {
  // The label is looked up under this key in the preferences. With nothing stored there it is the
  // English "Yes", as in the test before.
  app.platform.prefs.set_string("msg_yes", "Có");
  Tolvek_Window_Msg* msg = hub.show_msg("t", "m", [] {}, [] {});
  auto buttons = testsupport::buttons_under(*msg->panel_msg_btn);
  EXPECT_EQ(buttons[0]->object().get_component_in_children<platform::TextLabel>()->text, "Có");
}

TEST_F(WindowsFixture, TemplateMissingAFieldIsLoggedNotACrash) {
  // The fields are cleared on the template before the window is made from it, so the new window
  // lacks them too.
  hs.hub->window_msg_template->get_component<Tolvek_Window_Msg>()->msg_txt = nullptr;
  hs.hub->window_msg_template->get_component<Tolvek_Window_Msg>()->panel_msg_btn = nullptr;
  testsupport::LogCapture log;
  Tolvek_Window_Msg* msg = hub.show_msg("text");
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->add_btn_msg("ok", [] {}), nullptr);
  // One line comes from showing the text without its label and one from adding a button without
  // its panel. The window is still returned, so callers need no special case for an incomplete
  // template.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[0].find("msg_txt"), std::string::npos);
}

// The pointer is used only after the wait is over, so callers may pass null as long as the task
// never gets that far. The tests here wait 100 seconds and run far less.
platform::FrameTask wait_then(std::vector<std::string>* ran, double seconds) {
  co_await platform::wait_seconds(seconds);
  ran->push_back("session done");
}

// What stops when a loading window closes is tested with real requests beside the request channel.
TEST_F(WindowsFixture, LoadingWindowShowsItsCancelButtonAndIsForgottenWhenClosed) {
  Tolvek_Window_Loading* l = hub.show_loading(wait_then(nullptr, 100));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->object().name(), "window_loading");
  EXPECT_EQ(hub.get_loading_cur(), l);
  EXPECT_TRUE(l->obj_btn_close_session->active_self());
  // The progress bar stays hidden here, as it belongs to the variant that asks for it.
  EXPECT_FALSE(l->slider_loading->object().active_self());
  hub.hide_loading();
  EXPECT_EQ(hub.get_loading_cur(), nullptr);
  EXPECT_EQ(hub.window_count(), 0u);
  hub.hide_loading();  // already closed: nothing happens
}

// The owner's cancel action may close its loading window itself and tell the user so.
TEST_F(WindowsFixture, ACancelActionMayCloseItsWindowAndOpenAnother) {
  // A window lies underneath so that one close too many would show: it would take this window or
  // the new message.
  UiObject& below = *hub.create_window(&hs.plain_window_template("below"));
  Tolvek_Window_Loading* l = hub.show_loading(wait_then(nullptr, 100));
  int cancels = 0;
  l->set_act_cancel_session([&] {
    ++cancels;
    // This runs while the hub is already closing the same window, so the stack changes in the
    // middle of that close. The cancel action must still run only once, and the close must not go
    // on to remove whatever is now on top.
    hub.hide_loading();
    hub.show_msg("Cancelled");
  });
  hub.act_Escape();
  app.driver.step();
  EXPECT_EQ(cancels, 1);
  ASSERT_EQ(hub.window_count(), 2u);
  EXPECT_EQ(hub.window_at(0), &below);
  EXPECT_EQ(hub.window_at(1)->name(), "Window Msg");
}

TEST_F(WindowsFixture, ProgressBarShowsOnlyWhenAsked) {
  Tolvek_Window_Loading* l = hub.show_loading_with_process_bar(wait_then(nullptr, 100));
  EXPECT_TRUE(l->slider_loading->object().active_self());
}

TEST_F(WindowsFixture, InputConfirmTrimsAndSkipsBlanks) {
  std::vector<std::string> got;
  Tolvek_Window_Input* in = hub.show_input("Name", "Your name", "  ");
  ASSERT_NE(in, nullptr);
  in->set_type(Window_Input_Type::act_done);
  in->set_act_done([&](const std::string& t) { got.push_back(t); });
  in->inp_done_act();
  // The starting text is two spaces. Trimmed it is empty, so the confirm does not reach the
  // callback.
  EXPECT_TRUE(got.empty());
  in->set_input("  cat \t");
  in->inp_done_act();
  in->inp_done_act();  // the window stays open for another confirm
  // The spaces and the tab are removed before the text is handed over, and the second confirm
  // delivers the same text again.
  EXPECT_EQ(got, (std::vector<std::string>{"cat", "cat"}));
  EXPECT_EQ(in->title->text, "Name");
  EXPECT_EQ(in->tip->text, "Your name");
}

TEST_F(WindowsFixture, InputInSendModeWithoutAFormHandsTheTextToTheCallback) {
  std::string got;
  Tolvek_Window_Input* in = hub.show_input("t", "", "dog");
  // No type is set here, unlike in the test above, so the window stays in the mode that show_input
  // gives it. With no form to send, the confirm falls back to the callback.
  in->set_act_done([&](const std::string& t) { got = t; });
  in->inp_done_act();
  EXPECT_EQ(got, "dog");
  EXPECT_EQ(hub.window_count(), 1u);  // nothing was sent: no loading window
}

}  // namespace
}  // namespace tolvek
