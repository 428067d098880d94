// The gamepad customise window in the real app against the real development server, driven
// through the automation channel as a player would: a key given to another button stays with that
// button alone, also after the app is started again on the same data folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/json.h"
#include "tests/sdl/app_driver.h"
#include "tests/sdl/app_process.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Json;
using testsupport::AppProcess;
using testsupport::label_text;
using testsupport::node_at;

constexpr const char* kKeys = "Canvas/Window_Gamepad/panel_gamepad/card/body/keys_area/keys/key_";
// The keyboard's gamepad: its row comes first in the settings box.
constexpr const char* kKeyboardRow = "Canvas/Box Setting/card/body/list/view/content/gamepad_control";
constexpr int kButtonY = 6, kButtonA = 8;

std::string key_label(int button) { return kKeys + std::to_string(button) + "/key/text"; }

// Turns console control on with a key, and opens the keyboard gamepad's customise window from
// the settings box.
void open_keyboard_window(AppProcess& app, testsupport::AppDriver& player) {
  ASSERT_EQ(app.ask({{"cmd", "frames"}, {"count", 3}})["ok"], true) << app.errors();
  ASSERT_EQ(app.ask({{"cmd", "key"}, {"name", "RightArrow"}})["ok"], true);
  player.advance(0.5);
  ASSERT_TRUE(player.tap("Canvas/panel_home/top_bar/btn_setting")) << player.last_error;
  player.advance(1.0);
  ASSERT_TRUE(player.tap(kKeyboardRow)) << player.last_error;
  player.advance(0.5);
  ASSERT_FALSE(player.shown("/keys_area/keys/key_0").empty()) << "the customise window is open\n" << app.errors();
}

// The buttons whose pressed dot lit up for the keys that went down in the last frame.
std::vector<int> lit_buttons(AppProcess& app) {
  const Json tree = app.ask({{"cmd", "tree"}});
  std::vector<int> lit;
  for (int i = 0; i < 10; ++i) {
    const Json* dot = node_at(tree, kKeys + std::to_string(i) + "/pressed/lit");
    if (dot && (*dot)["components"][0].value("tint", "") == "#000000ff") lit.push_back(i);
  }
  return lit;
}

TEST(GamepadMappingApp, AKeyGivenToAnotherButtonDrivesThatButtonAloneAfterARestart) {
  testsupport::TempDir dir;
  auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  const std::vector<std::string> options = {"--automation", "--headless", "--server-port",
                                            std::to_string(server->port())};
  {
    AppProcess app(dir.path(), options);
    testsupport::AppDriver player{app, {}};
    open_keyboard_window(app, player);
    ASSERT_EQ(label_text(app.ask({{"cmd", "tree"}}), key_label(kButtonY)), "E") << "button Y holds E";
    // Button A gets E.
    ASSERT_TRUE(player.tap(kKeys + std::to_string(kButtonA))) << player.last_error;
    ASSERT_EQ(app.ask({{"cmd", "key"}, {"name", "E"}})["ok"], true);
    player.advance(0.5);
    const Json tree = app.ask({{"cmd", "tree"}});
    EXPECT_EQ(label_text(tree, key_label(kButtonA)), "E");
    EXPECT_EQ(label_text(tree, key_label(kButtonY)), "None");
    ASSERT_EQ(app.ask({{"cmd", "key"}, {"name", "E"}})["ok"], true);
    EXPECT_EQ(lit_buttons(app), std::vector<int>{kButtonA}) << "one press, one button";
    app.ask({{"cmd", "quit"}});
    EXPECT_EQ(app.wait_exit(), 0);
  }

  AppProcess app(dir.path(), options);  // the same data folder
  testsupport::AppDriver player{app, {}};
  open_keyboard_window(app, player);
  const Json tree = app.ask({{"cmd", "tree"}});
  EXPECT_EQ(label_text(tree, key_label(kButtonA)), "E");
  EXPECT_EQ(label_text(tree, key_label(kButtonY)), "None") << "button Y did not get E back";
  ASSERT_EQ(app.ask({{"cmd", "key"}, {"name", "E"}})["ok"], true);
  EXPECT_EQ(lit_buttons(app), std::vector<int>{kButtonA}) << "one press, one button, after the restart";
  app.ask({{"cmd", "quit"}});
  EXPECT_EQ(app.wait_exit(), 0);
}

}  // namespace
