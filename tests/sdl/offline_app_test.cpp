// The real app against the real development server that is not there at start: the home screen's
// offline pill shows in place of the house banner, and goes within one poll once the server is up.
// A server that goes away while the app runs: the pill shows within ten seconds, and a button that
// needs the server says so at its first press, over what was stored.
#include <gtest/gtest.h>

#include <string>
#include <thread>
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

constexpr const char* kPill = "Canvas/panel_home/top_bar/offline_banner";
constexpr const char* kBanner = "Canvas/panel_home/top_bar/banner_area";

TEST(OfflineApp, ThePillShowsWhileNoServerAnswersAndGoesWithinOnePollOnceItDoes) {
  testsupport::TempDir dir;
  auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  const int port = server->port();
  server.reset();
  AppProcess app(dir.path(), {"--automation", "--headless", "--server-port", std::to_string(port)});
  testsupport::AppDriver player{app, {}};
  auto shown = [&](const char* path) { return !player.shown(path).empty(); };
  ASSERT_EQ(app.ask({{"cmd", "advance"}, {"seconds", 1.0}})["ok"], true) << app.errors();
  EXPECT_TRUE(shown(kPill)) << app.errors();
  EXPECT_FALSE(shown(kBanner));

  server = testsupport::start_devserver(dir.path() / "server", port);
  ASSERT_TRUE(server);
  // One poll every 5 seconds: the pill goes at the next one.
  bool back = false;
  for (int i = 0; i < 30 && !back; ++i) {
    player.advance(0.25);
    back = !shown(kPill);
  }
  EXPECT_TRUE(back);
  EXPECT_TRUE(shown(kBanner));
  app.ask({{"cmd", "quit"}});
  EXPECT_EQ(app.wait_exit(), 0);
}

// Whether a shown label ends with `suffix` and reads `text`.
bool shows_text(const Json& tree, std::string_view suffix, std::string_view text) {
  for (const Json& node : tree["nodes"]) {
    const std::string path = node.value("path", "");
    if (node.value("shown", false) && path.ends_with(suffix) && label_text(tree, path) == text) return true;
  }
  return false;
}

// Opens the settings row titled `title`, scrolling the settings box as a player would.
bool press_setting(testsupport::AppDriver& player, std::string_view title) {
  if (!player.tap("Canvas/panel_home/top_bar/btn_setting") || player.wait_for("Canvas/Box Setting").empty()) return false;
  const Json tree = player.ask({{"cmd", "tree"}, {"path", "Canvas/Box Setting"}});
  for (const Json& node : tree["nodes"]) {
    const std::string path = node.value("path", "");
    if (path.ends_with("/name/name") && label_text(tree, path) == title)
      return player.tap(path.substr(0, path.size() - std::string_view("/name/name").size()));
  }
  return false;
}

constexpr const char* kRanking = "Canvas/panel_home/top_bar/btn_top_player";
constexpr const char* kCatalogue = "Our other apps";

TEST(OfflineApp, AServerGoneAwayShowsWithinTenSecondsAndTheFirstPressSaysSoOverWhatWasStored) {
  // Pressed at once, before any check of the app's own could notice, and after a wait.
  for (const double wait_seconds : {0.0, 10.0}) {
    SCOPED_TRACE(wait_seconds);
    testsupport::TempDir dir;
    auto server = testsupport::start_devserver(dir.path() / "server");
    ASSERT_TRUE(server);
    AppProcess app(dir.path(), {"--automation", "--headless", "--server-port", std::to_string(server->port())});
    testsupport::AppDriver player{app, {}};
    ASSERT_EQ(app.ask({{"cmd", "advance"}, {"seconds", 1.0}})["ok"], true) << app.errors();

    // Online: the ranking and the catalogue come from the server, once each.
    ASSERT_TRUE(player.tap(kRanking)) << player.last_error;
    ASSERT_FALSE(player.wait_for("/item_top_player").empty()) << app.errors();
    EXPECT_TRUE(shows_text(app.ask({{"cmd", "tree"}}), "/item_top_player/name/name", "Mai Anh"));
    app.ask({{"cmd", "key"}, {"name", "Escape"}});
    ASSERT_TRUE(press_setting(player, kCatalogue)) << player.last_error;
    ASSERT_FALSE(player.wait_for("/content/item_app").empty()) << app.errors();
    app.ask({{"cmd", "key"}, {"name", "Escape"}});
    app.ask({{"cmd", "key"}, {"name", "Escape"}});
    EXPECT_TRUE(player.shown("Canvas/Tolvek Window").empty());
    EXPECT_TRUE(player.shown(kPill).empty());

    server.reset();
    bool pill = false;
    for (double waited = 0; waited < wait_seconds && !pill; waited += 0.25) {
      player.advance(0.25);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      pill = !player.shown(kPill).empty();
    }
    if (wait_seconds > 0) EXPECT_TRUE(pill) << "the home screen shows the server gone within ten seconds";

    // The ranking: the stored one, and why it is the stored one.
    ASSERT_TRUE(player.tap(kRanking)) << player.last_error;
    EXPECT_FALSE(player.wait_for("Canvas/Window Msg").empty()) << app.errors();
    Json tree = app.ask({{"cmd", "tree"}});
    EXPECT_TRUE(shows_text(tree, "/title", "No Internet connection")) << app.errors();
    EXPECT_TRUE(shows_text(tree, "/item_top_player/name/name", "Mai Anh"));
    EXPECT_FALSE(player.shown(kPill).empty());
    app.ask({{"cmd", "key"}, {"name", "Escape"}});
    app.ask({{"cmd", "key"}, {"name", "Escape"}});

    // The catalogue likewise.
    ASSERT_TRUE(press_setting(player, kCatalogue)) << player.last_error;
    EXPECT_FALSE(player.wait_for("Canvas/Window Msg").empty()) << app.errors();
    tree = app.ask({{"cmd", "tree"}});
    EXPECT_TRUE(shows_text(tree, "/title", "No Internet connection"));
    EXPECT_TRUE(shows_text(tree, "/content/item_app/name/name", "Puzzle Harbour"));
    app.ask({{"cmd", "quit"}});
    EXPECT_EQ(app.wait_exit(), 0);
  }
}

}  // namespace
