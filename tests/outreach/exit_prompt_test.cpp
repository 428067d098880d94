// The exit prompt of the authored scene with the development server's other apps.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/hub/pref_keys.h"
#include "framework/outreach/tolvek_list_app.h"
#include "platform/widgets/button.h"
#include "tests/outreach/outreach_scene.h"

namespace tolvek {
namespace {

// Fixture for the exit prompt, driven by the back key. back() taps Escape, steps once so the key
// is handled, waits for the hub's running tasks to end and returns the prompt if it is the top
// window, otherwise null. quit() searches the device's console lines for the exact exit message,
// so a test can see the application quit while its own process runs on.
struct ExitScene : OutreachScene {
  Tolvek_Window_Exit* back() {
    app.platform.input.tap(platform::KeyCode::Escape);
    app.driver.step();
    // The 4000 bounds the wait; running out is not reported here but shows in the checks that
    // follow.
    app.step_until([&] { return hub->tasks().running_count() == 0; }, 4000);
    platform::UiObject* top = hub->window_count() ? hub->window_at(hub->window_count() - 1) : nullptr;
    return top ? top->get_component<Tolvek_Window_Exit>() : nullptr;
  }
  bool quit() const {
    const auto& lines = app.platform.device.console_lines();
    return std::find(lines.begin(), lines.end(), "Application Exit") != lines.end();
  }
};

TEST_F(ExitScene, BackOpensThePromptWithTheOtherAppsNoClosesYesQuits) {
  start();
  Tolvek_Window_Exit* prompt = back();
  ASSERT_NE(prompt, nullptr);
  EXPECT_TRUE(prompt->panel_list_app_other->active_self());
  // A copy, not a reference, so its size can still be compared after this prompt has closed.
  const auto rows = prompt->area_list_app->children();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(std::int64_t(rows.size()), app.platform.prefs.get_int(pref_keys::app_list_length));
  rows[0]->get_component<platform::Button>()->click();
  ASSERT_EQ(app.platform.device.opened_urls().size(), 1u);
  EXPECT_TRUE(app.platform.device.opened_urls()[0].starts_with("https://"));
  prompt->btn_close();
  // The step lets the closing take effect before the windows are counted.
  app.driver.step();
  EXPECT_EQ(hub->window_count(), 0u);
  EXPECT_FALSE(quit());

  prompt = back();  // the stored list now, no second request
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->area_list_app->children().size(), rows.size());
  // Still the one request of the first prompt, though the second shows as many rows.
  EXPECT_EQ(posts("list_app_tolvek"), 1u);
  prompt->btn_exit_app();
  EXPECT_TRUE(quit());
}

TEST_F(ExitScene, SecondBackKeyQuits) {
  start();
  ASSERT_NE(back(), nullptr);
  EXPECT_FALSE(quit());
  // The prompt is still open from the first key, so this one quits instead of opening another;
  // what back() returns does not matter.
  back();
  EXPECT_TRUE(quit());
}

TEST_F(ExitScene, OfflineWithNothingStoredShowsTheQuestionAndAnEmptyPanel) {
  start_offline();
  Tolvek_Window_Exit* prompt = back();
  ASSERT_NE(prompt, nullptr);
  EXPECT_FALSE(prompt->txt_exit_msg->text.empty());
  // The panel stays active although it has no rows to show.
  EXPECT_TRUE(prompt->panel_list_app_other->active_self());
  EXPECT_TRUE(prompt->area_list_app->children().empty());
}

}  // namespace
}  // namespace tolvek
