/*
 * Checks what Load_Tolvek sets up and what it does when run again: the sound and vibration flags,
 * the order in which services load, the game services, the log and the notice about a reset
 * preference store. It also follows the deletion of all data from the question to the delayed
 * restart, and the naming of screenshots. The fixture leaves Load_Tolvek to each test, because
 * stored values, services and the app type have to be in place before it runs. Results are read
 * from the headless platform: its preferences, data files, credentials, device and console.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/store/data_folder.h"
#include "platform/store/pref_store.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace tolvek {
namespace {

struct StartupFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testsupport::HubScene hs{app};
  Tolvek& hub = *hs.hub;
  platform::AudioSource& click = app.scene.create("click").add_component<platform::AudioSource>();

  StartupFixture() {
    // A clip of 0.2 seconds gives the source something to play, so is_playing can show whether the
    // hub started it.
    click.set_clip(platform::HeadlessAudio::make_clip(0.2));
    hub.sound_click = &click;
  }
};

TEST_F(StartupFixture, SoundAndVibrationAreOnWithNothingStored) {
  hub.Load_Tolvek();
  EXPECT_TRUE(hub.get_status_sound());
  EXPECT_TRUE(hub.get_status_vibrate());
  hub.play_sound_click();
  EXPECT_TRUE(click.is_playing());
  hub.play_vibrate();
  EXPECT_EQ(app.platform.device.vibrations(), 1);
}

TEST_F(StartupFixture, FlagsAreStoredInverted) {
  hub.Load_Tolvek();
  hub.set_status_sound(false);
  // A stored 1 means off and 0 means on. The fallback of -1 shows that a value was really written,
  // since a missing key would otherwise look like one of the two.
  EXPECT_EQ(app.platform.prefs.get_int("is_sound", -1), 1);
  hub.set_status_sound(true);
  EXPECT_EQ(app.platform.prefs.get_int("is_sound", -1), 0);

  app.platform.prefs.set_int("is_sound", 1);
  app.platform.prefs.set_int("is_vibrate", 1);
  // The flags were written behind the hub's back, so it takes them up by loading again.
  hub.Load_Tolvek();
  EXPECT_FALSE(hub.get_status_sound());
  EXPECT_FALSE(hub.get_status_vibrate());
  hub.play_sound_click();
  hub.play_vibrate();
  EXPECT_FALSE(click.is_playing());
  EXPECT_EQ(app.platform.device.vibrations(), 0);
}

// A service that counts its loads, for the start-up order.
class CountingService : public platform::ComponentOf<CountingService, Tolvek_service> {
 public:
  // Points to the list owned by the test, shared by the services under test. It has to be set
  // before load runs, which writes through it without a check.
  std::vector<std::string>* order = nullptr;
  std::string name;
  void load(Tolvek&) override { order->push_back(name); }
};

TEST_F(StartupFixture, ServicesLoadInOrderAndAbsentOnesAreSkipped) {
  std::vector<std::string> order;
  auto add = [&](const char* name) {
    auto& s = app.scene.create(name).add_component<CountingService>();
    s.order = &order;
    s.name = name;
    return &s;
  };
  // Assigned in a different order from the expected one, so the result shows the order of
  // Load_Tolvek and not that of creation or assignment.
  hub.ads = add("ads");
  hub.lang = add("lang");
  hub.camera_pro = add("camera");
  hub.Load_Tolvek();  // no user service
  EXPECT_EQ(order, (std::vector<std::string>{"lang", "camera", "ads"}));
}

TEST_F(StartupFixture, AnAppTakesTheGameServicesOffTheHubsObject) {
  ASSERT_EQ(hub.object().get_component<Tolvek_game>(), hs.game.get());
  hub.type_app = TypeApp::App;
  hub.Load_Tolvek();
  EXPECT_FALSE(hub.game);
  EXPECT_FALSE(hs.game);
  EXPECT_EQ(hub.object().get_component<Tolvek_game>(), nullptr);
  EXPECT_EQ(app.scene.find("Tolvek")->components().size(), 1u);  // the hub alone
  // Some frames run after the removal, to show that the hub keeps working without the component.
  app.driver.frames(3);
  hub.restart_app();  // starts again with nothing left to remove
  EXPECT_EQ(hub.object().get_component<Tolvek_game>(), nullptr);
  app.driver.frames(3);
}

TEST_F(StartupFixture, AGameKeepsAndStartsItsGameServices) {
  hub.type_app = TypeApp::Game;
  hub.color_highlight = {0, 100, 200, 255};
  hub.Load_Tolvek();
  app.driver.frames(3);
  ASSERT_TRUE(hs.game);
  EXPECT_EQ(hub.game, hs.game);
  EXPECT_EQ(hub.object().get_component<Tolvek_game>(), hs.game.get());
  // The highlight lightened by 100 in each channel and held at 255: 0, 100 and 200 become 100, 200
  // and 255.
  EXPECT_EQ(hs.game->color_sel_item_btn_gamepad, (platform::Rgba32{100, 200, 255, 255}));
}

TEST_F(StartupFixture, DeleteAllDataClearsEverythingAndRestartsOneSecondLater) {
  hub.type_app = TypeApp::Game;
  hub.Load_Tolvek();
  int restarts = 0;
  hub.act_after_delete_all_data = [&] { ++restarts; };
  int hook_runs = 0;
  hub.act_check_exit_app = [&] { ++hook_runs; };
  app.platform.prefs.set_string("lang", "vi");
  app.platform.prefs.set_int("level", 7);
  app.platform.data.write("lang_icon", std::string("png"));
  app.platform.data.write("music_bk", std::string("mp3"));
  app.platform.data.write("progress/abc/steps", std::string("steps"));
  app.platform.data.write("img_photo_0", std::string("photo"));
  app.platform.data.write("kept.png", std::string("exported"));
  app.platform.credentials.set_secret("password_user_login", "secret");
  // Decides by name which data files outlive the deletion; the others written above must go,
  // including the one in nested folders.
  hub.keep_on_delete_all_data = [](std::string_view name) { return name == "kept.png"; };

  hub.delete_all_data();
  ASSERT_EQ(hub.window_count(), 1u);
  auto buttons = testsupport::buttons_under(*hub.window_at(0)->get_component<Tolvek_Window_Msg>()->panel_msg_btn);
  buttons[0]->click();  // yes
  // Still one window, but another one: the question has closed and the success message has taken
  // its place.
  ASSERT_EQ(hub.window_count(), 1u);
  auto* success = hub.window_at(0)->get_component<Tolvek_Window_Msg>();
  EXPECT_EQ(success->msg_txt->text, "All data has been erased.");
  EXPECT_EQ(success->icon_msg_img->picture, hs.icon_success);
  EXPECT_FALSE(app.platform.prefs.has_key("lang"));
  EXPECT_FALSE(app.platform.prefs.has_key("level"));
  EXPECT_FALSE(app.platform.data.exists("lang_icon"));
  EXPECT_FALSE(app.platform.data.exists("music_bk"));
  EXPECT_FALSE(app.platform.data.exists("progress/abc/steps"));
  EXPECT_FALSE(app.platform.data.exists("img_photo_0"));
  EXPECT_TRUE(app.platform.data.exists("kept.png")) << "what the app keeps stays";
  EXPECT_EQ(app.platform.credentials.get_secret("password_user_login"), std::nullopt);

  // Checks just before and just after the one-second mark, at 0.9 and 1.1 seconds. The restart
  // also closes the success message.
  app.driver.run_for(0.9);
  EXPECT_EQ(restarts, 0);
  app.driver.run_for(0.2);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(hub.window_count(), 0u);
  hub.act_Escape();
  EXPECT_EQ(hook_runs, 1);  // the app's back-key hook survives the restart
}

TEST_F(StartupFixture, DeleteAllDataCancelledKeepsTheData) {
  // The cancel message is looked for on the console, which gets log lines only in this mode.
  hub.model_app = ModelApp::Develope;
  hub.Load_Tolvek();
  app.platform.prefs.set_int("level", 3);
  hub.delete_all_data();
  // The second button cancels; the first is the one that confirms.
  testsupport::buttons_under(*hub.window_at(0)->get_component<Tolvek_Window_Msg>()->panel_msg_btn)[1]->click();
  EXPECT_EQ(hub.window_count(), 0u);
  EXPECT_EQ(app.platform.prefs.get_int("level"), 3);
  EXPECT_EQ(app.platform.device.console_lines().back(), "Cancel Delete All Data!");
}

TEST_F(StartupFixture, LogKeepsEveryLineAndPrintsOnlyInDevelopMode) {
  hub.Load_Tolvek();
  hub.log("first");
  EXPECT_TRUE(app.platform.device.console_lines().empty());
  hub.model_app = ModelApp::Develope;
  hub.log("{\"user_password\":\"hunter2\",\"name\":\"ann\"}");
  EXPECT_EQ(hub.get_list_log().size(), 2u);
  // The password's value is masked before the line is kept, and the console prints the same masked
  // text. Other fields stay readable.
  EXPECT_EQ(hub.get_list_log()[1], "{\"user_password\":\"***\",\"name\":\"ann\"}");
  EXPECT_EQ(app.platform.device.console_lines().back(), hub.get_list_log()[1]);
  hub.Load_Tolvek();
  EXPECT_TRUE(hub.get_list_log().empty());
}

// The scene's preference store, replaced for one test.
class UsePrefs {
 public:
  // Remembers the store in use before the body replaces it, so the destructor can put it back even
  // when an assertion ends the test early.
  UsePrefs(platform::Services& services, platform::PrefStore& prefs) : services_(services), earlier_(services.prefs) {
    services_.prefs = &prefs;
  }
  ~UsePrefs() { services_.prefs = earlier_; }

 private:
  platform::Services& services_;
  platform::PrefStore* earlier_;
};

TEST_F(StartupFixture, AStoreThatStartedAfreshIsToldOnceWithAMessage) {
  hub.Load_Tolvek();
  EXPECT_EQ(hub.window_count(), 0u) << "a store that opened as it was needs no word";

  testsupport::TempDir folder;
  const std::filesystem::path file = folder.path() / "prefs.sqlite";
  // A run of one letter is no database, so the store has to set the file aside under a ".corrupt-"
  // name and start a new one. The unnamed stream closes at the end of this statement, which puts
  // the bytes in the file before the store opens it.
  std::ofstream(file, std::ios::binary) << std::string(8192, 'g');
  testsupport::LogCapture quiet;
  platform::PrefStore fresh(file);
  // Declared after the store, so it is destroyed first and the scene never points to a store that
  // is gone.
  UsePrefs use(app.scene.services(), fresh);
  hub.Load_Tolvek();
  ASSERT_EQ(hub.window_count(), 1u);
  auto* msg = hub.window_at(0)->get_component<Tolvek_Window_Msg>();
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->msg_title->text, "Saved data reset");
  const auto& log = hub.get_list_log();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                          [&](const std::string& line) { return line.find(file.string() + ".corrupt-") != std::string::npos; }))
      << "the log names the file that was kept";
  EXPECT_EQ(msg->icon_msg_img->picture, hs.icon_error);
  ASSERT_EQ(msg->panel_msg_btn->child_count(), 1u) << "a notice the player can dismiss with the pointer";
  msg->panel_msg_btn->child(0)->get_component<platform::Button>()->click();
  app.driver.step();
  EXPECT_EQ(hub.window_count(), 0u);

  hub.Load_Tolvek();  // as the restart after deleting all data does
  EXPECT_EQ(hub.window_count(), 0u);
}

TEST_F(StartupFixture, ScreenshotNamesRunFrom0To99) {
  hub.Load_Tolvek();
  std::vector<std::string> names;
  app.scene.services().capture_screen = [&](const std::string& name) {
    names.push_back(name);
    return true;
  };
  // Scripts the two ends of the range, so both limits appear in the names.
  app.platform.device.script_random({0, 99});
  hub.CaptureScreenshot();
  hub.CaptureScreenshot();
  EXPECT_EQ(names, (std::vector<std::string>{"screenshot0.png", "screenshot99.png"}));
}

}  // namespace
}  // namespace tolvek
