/*
 * Checks what one press of the back key does, depending on what is open in the hub. The fixture
 * loads a hub whose app catalogue is a fake that counts exit prompts, and press_back sends Escape
 * through the input and steps the app. Together the tests fix an order: an open window takes the
 * key first, then the app's own hook, and the exit prompt comes last.
 */
#include <gtest/gtest.h>

#include "tests/support/hub_fixture.h"

namespace tolvek {
namespace {

using platform::UiObject;

// Records what the hub asks of the app catalogue.
class FakeCatalogue : public AppCatalogue {
 public:
  explicit FakeCatalogue(int& exit_prompts) : exit_prompts_(exit_prompts) {}
  void show_list_tolvek_app() override {}
  void show_list_app_where_exit() override { ++exit_prompts_; }

 private:
  // Refers to the fixture's counter, so a test can still read the count after the catalogue has
  // been handed over to the hub.
  int& exit_prompts_;
};

struct BackKeyFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testsupport::HubScene hs{app};
  Tolvek& hub = *hs.hub;
  UiObject& tmpl = hs.plain_window_template("window");
  int exit_prompts = 0;

  BackKeyFixture() {
    // Set before Load_Tolvek, so a catalogue made while loading is already the fake one.
    hub.make_list_app = [this](Tolvek&) { return std::make_unique<FakeCatalogue>(exit_prompts); };
    hub.Load_Tolvek();
  }
  void press_back() {
    app.platform.input.tap(platform::KeyCode::Escape);
    app.driver.step();
  }
};

TEST_F(BackKeyFixture, EmptyStackOpensTheExitPrompt) {
  press_back();
  EXPECT_EQ(exit_prompts, 1);
  EXPECT_FALSE(app.platform.device.quit_requested());
}

TEST_F(BackKeyFixture, SecondPressOnTheExitPromptQuits) {
  // The window comes from the same plain template as in the other tests; the name alone makes the
  // hub quit here instead of closing it.
  hub.create_window(&tmpl)->set_name("window_exit");
  press_back();
  EXPECT_TRUE(app.platform.device.quit_requested());
  EXPECT_EQ(app.platform.device.console_lines().back(), "Application Exit");
}

TEST_F(BackKeyFixture, UnskippableAdvertisementTakesNoBackKey) {
  UiObject* ad = hub.create_window(&tmpl);
  ad->set_name("window_ads");
  platform::Ref<UiObject> ref(ad);
  press_back();
  EXPECT_TRUE(ref);
  EXPECT_EQ(hub.window_count(), 1u);
  EXPECT_EQ(exit_prompts, 0);
}

TEST_F(BackKeyFixture, AppHookThatUsesTheKeyStopsEverythingElse) {
  int hook_runs = 0;
  hub.act_check_exit_app = [&] {
    ++hook_runs;
    // Called inside the hook, this tells the hub that the app has used the key, so no exit prompt
    // follows.
    hub.set_no_check_exit_app();
  };
  press_back();
  EXPECT_EQ(hook_runs, 1);
  EXPECT_EQ(exit_prompts, 0);
}

// The window in front is what a player means to put away; the app's screen under it stays.
TEST_F(BackKeyFixture, AnOpenWindowClosesBeforeTheAppHookIsAsked) {
  int hook_runs = 0;
  hub.act_check_exit_app = [&] {
    ++hook_runs;
    hub.set_no_check_exit_app();
  };
  platform::Ref<UiObject> below(hub.create_window(&tmpl));
  platform::Ref<UiObject> top(hub.create_window(&tmpl));
  press_back();
  EXPECT_EQ(hook_runs, 0);
  EXPECT_FALSE(top);
  EXPECT_TRUE(below);
  press_back();
  EXPECT_FALSE(below);
  EXPECT_EQ(hook_runs, 0);
  press_back();
  EXPECT_EQ(hook_runs, 1) << "with no window open the app has the key";
  EXPECT_EQ(exit_prompts, 0);
}

TEST_F(BackKeyFixture, TopWindowDestroyedElsewhereLeadsToTheExitPrompt) {
  // Destroyed directly, not closed through the hub. The dead window must not use up the press: a
  // single one reaches the prompt.
  hub.create_window(&tmpl)->destroy();
  press_back();
  EXPECT_EQ(exit_prompts, 1);
}

}  // namespace
}  // namespace tolvek
