// The language box in the real app against the real development server: French picked once stays
// after a restart, with the server gone.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/json.h"
#include "tests/support/devserver_hub.h"
#include "tests/sdl/app_process.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Json;
using testsupport::AppProcess;
using testsupport::label_text;
using testsupport::node_at;

constexpr const char* kTitle = "Canvas/panel_home/top_bar/title/text";
constexpr const char* kLevelCaption = "Canvas/panel_home/top_bar/level_badge/caption/text";
constexpr const char* kLanguageRow = "Canvas/Box Setting/card/body/list/view/content/lang";

// The path of the language row showing that name, or "".
std::string row_named(const Json& tree, const std::string& name) {
  // The label sits two levels below its row, so a match at ".../item_lang/name/name" gives
  // ".../item_lang", which can be tapped. The first match wins.
  for (const Json& node : tree["nodes"]) {
    const std::string path = node.value("path", "");
    if (path.find("/item_lang") == std::string::npos || !path.ends_with("/name/name")) continue;
    if (label_text(tree, path) == name) return path.substr(0, path.size() - std::string("/name/name").size());
  }
  return "";
}

Json advance(AppProcess& app, double seconds) {
  return app.ask({{"cmd", "advance"}, {"seconds", seconds}});
}

TEST(LanguageApp, FrenchPickedFromTheServerStaysAfterARestartWithTheServerGone) {
  testsupport::TempDir dir;
  auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  // Both starts get the same port and the same directory. The directory carries the choice over to
  // the second start, and the port then has no server behind it.
  const std::vector<std::string> options = {"--automation", "--headless", "--server-port",
                                            std::to_string(server->port())};
  std::string english_title;
  {
    // The inner scope ends this process before the second one starts on the same directory.
    AppProcess app(dir.path(), options);
    ASSERT_EQ(app.ask({{"cmd", "frames"}, {"count", 2}})["ok"], true) << app.errors();
    english_title = label_text(app.ask({{"cmd", "tree"}}), kTitle);
    ASSERT_EQ(app.ask({{"cmd", "tap"}, {"at", "Canvas/panel_home/top_bar/btn_setting"}})["ok"], true);
    advance(app, 0.5);
    ASSERT_EQ(app.ask({{"cmd", "tap"}, {"at", kLanguageRow}})["ok"], true) << app.errors();
    advance(app, 2.0);
    std::string french;
    for (int i = 0; i < 20 && french.empty(); ++i) {  // the catalogue is fetched on real loopback
      french = row_named(app.ask({{"cmd", "tree"}}), "Français");
      if (french.empty()) advance(app, 0.5);
    }
    ASSERT_FALSE(french.empty()) << "no French row in the language box\n" << app.errors();
    ASSERT_EQ(app.ask({{"cmd", "tap"}, {"at", french}})["ok"], true);
    // The tap only starts the change, so the stored preference is asked for up to 20 times, half a
    // second apart. The check after the loop reports a change that never came.
    for (int i = 0; i < 20 && app.ask({{"cmd", "pref"}, {"key", "lang"}})["value"] != "fr"; ++i) advance(app, 0.5);
    EXPECT_EQ(app.ask({{"cmd", "pref"}, {"key", "lang"}})["value"], "fr");
    app.ask({{"cmd", "quit"}});
    // Waits until the app has gone, so that the server is stopped only after the first run is
    // over.
    app.wait_exit();
  }
  server.reset();  // the second start has no server to ask

  AppProcess app(dir.path(), options);
  ASSERT_EQ(app.ask({{"cmd", "frames"}, {"count", 2}})["ok"], true) << app.errors();
  const Json tree = app.ask({{"cmd", "tree"}});
  // The expected title is read from the app's own preferences rather than written out here, so the
  // test does not depend on the wording of the French pack.
  const Json title_text = app.ask({{"cmd", "pref"}, {"key", "game_title"}})["value"];
  ASSERT_TRUE(title_text.is_string()) << "the French pack holds the title";
  EXPECT_EQ(label_text(tree, kTitle), title_text.get<std::string>());
  // Guards against a pack whose title equals the English one, with which the check above would
  // prove nothing about the language.
  EXPECT_NE(label_text(tree, kTitle), english_title);
  EXPECT_EQ(label_text(tree, kLevelCaption), "Niveau");
  // The settings box names the stored language on its language row.
  ASSERT_EQ(app.ask({{"cmd", "tap"}, {"at", "Canvas/panel_home/top_bar/btn_setting"}})["ok"], true);
  advance(app, 0.5);
  EXPECT_EQ(label_text(app.ask({{"cmd", "tree"}}), std::string(kLanguageRow) + "/tip/tip"), "Français");
  app.ask({{"cmd", "quit"}});
}

}  // namespace
