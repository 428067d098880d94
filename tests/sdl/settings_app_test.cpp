// The settings box in the real app against the real development server: every row pressed in
// turn, each window it opens closed again, and the app still answering with no failure logged.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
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
using testsupport::node_at;

constexpr std::string_view kBox = "Canvas/Box Setting";
constexpr std::string_view kRows = "Canvas/Box Setting/card/body/list/view/content";

// What shows right under the canvas, in drawing order: the screens and the open windows. An object
// there counts when it is shown and shows something: a graphic of its own or a shown child (a
// closed gamepad window keeps its object and hides its panel).
std::vector<std::string> on_canvas(const Json& tree) {
  std::vector<std::string> out;
  auto direct_child = [](const std::string& path, const std::string& parent) {
    return path.size() > parent.size() + 1 && path.starts_with(parent + "/") &&
           path.find('/', parent.size() + 1) == std::string::npos;
  };
  const Json& nodes = tree["nodes"];
  for (const Json& node : nodes) {
    const std::string path = node.value("path", "");
    if (!direct_child(path, "Canvas") || !node.value("shown", false)) continue;
    bool shows = false;
    for (const Json& c : node["components"]) shows = shows || c.value("type", "") == "ImageWidget";
    for (const Json& other : nodes)
      shows = shows || (direct_child(other.value("path", ""), path) && other.value("shown", false));
    if (shows) out.push_back(path);
  }
  return out;
}

// The rows of the settings box, in order, as paths (namesakes numbered).
std::vector<std::string> rows(const Json& tree) {
  std::vector<std::string> out;
  const std::string prefix = std::string(kRows) + "/";
  for (const Json& node : tree["nodes"]) {
    const std::string path = node.value("path", "");
    if (path.starts_with(prefix) && path.find('/', prefix.size()) == std::string::npos) out.push_back(path);
  }
  return out;
}

TEST(SettingsApp, EveryRowPressedInTurnLeavesTheAppAnsweringWithNoFailure) {
  testsupport::TempDir dir;
  auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  AppProcess app(dir.path(),
                 {"--automation", "--headless", "--develop", "--server-port", std::to_string(server->port())});
  ASSERT_EQ(app.ask({{"cmd", "frames"}, {"count", 3}})["ok"], true) << app.errors();
  testsupport::AppDriver player{app};
  // A key of the keyboard's gamepad turns console control on: the gamepad rows are offered too.
  ASSERT_EQ(app.ask({{"cmd", "key"}, {"name", "RightArrow"}})["ok"], true);
  player.advance(0.5);
  const Json home_tree = app.ask({{"cmd", "tree"}});
  ASSERT_EQ(home_tree["ok"], true) << app.errors();
  const std::vector<std::string> home = on_canvas(home_tree);

  ASSERT_EQ(app.ask({{"cmd", "tap"}, {"at", "Canvas/panel_home/top_bar/btn_setting"}})["ok"], true);
  player.advance(1.0);
  const Json tree = app.ask({{"cmd", "tree"}});
  ASSERT_NE(node_at(tree, kBox), nullptr) << app.errors();
  const std::vector<std::string> all = rows(tree);
  std::set<std::string> names;
  for (const std::string& row : all) names.insert(row.substr(kRows.size() + 1));
  for (const char* expected : {"lang", "setting_login", "sound", "list_bk_music", "gamepad_control",
                               "gamepad_control[1]", "vibrate", "rate", "share", "Item_Box", "Item_Box[1]",
                               "Item_Box[2]"}) {
    EXPECT_TRUE(names.contains(expected)) << expected;
  }

  std::vector<std::string> with_box = home;
  with_box.push_back(std::string(kBox));
  for (const std::string& row : all) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(player.tap(row)) << player.last_error << app.errors();
    player.advance(1.5);  // a row that asks the server waits for the reply
    // Close whatever the row opened, from the top, as a player would with the back key.
    for (int i = 0; i < 8; ++i) {
      const Json now = app.ask({{"cmd", "tree"}});
      ASSERT_EQ(now["ok"], true) << app.errors();
      if (on_canvas(now) == with_box) break;
      ASSERT_EQ(app.ask({{"cmd", "key"}, {"name", "Escape"}})["ok"], true);
      player.advance(0.5);
    }
    ASSERT_EQ(on_canvas(app.ask({{"cmd", "tree"}})), with_box) << "the settings box is on top again";
  }

  ASSERT_EQ(app.ask({{"cmd", "tap"}, {"at", std::string(kBox) + "/card/header/close"}})["ok"], true);
  player.advance(0.5);
  EXPECT_EQ(on_canvas(app.ask({{"cmd", "tree"}})), home);
  // Still answering: a thumbnail opens its picture.
  ASSERT_EQ(app.ask({{"cmd", "tap"}, {"at", "Canvas/panel_home/thumbs_view/thumbs/thumb"}})["ok"], true);
  player.advance(0.5);
  const Json after = app.ask({{"cmd", "tree"}});
  const Json* painting = node_at(after, "Canvas/panel_play");
  ASSERT_NE(painting, nullptr);
  EXPECT_EQ((*painting)["shown"], true);
  std::istringstream errors(app.errors());
  for (std::string line; std::getline(errors, line);) EXPECT_FALSE(line.starts_with("error: ")) << line;
  app.ask({{"cmd", "quit"}});
  EXPECT_EQ(app.wait_exit(), 0);
}

}  // namespace
