// The activity log of a development build in the real app against the real development server:
// what went to the console is in the log's window, in order, and its newest line is on the screen.
#include <gtest/gtest.h>

#include <algorithm>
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

constexpr std::string_view kSettingRows = "Canvas/Box Setting/card/body/list/view/content/";

// The shown rows directly under a box's list whose own name begins with "log_", in sibling order.
std::vector<std::string> log_rows(const Json& tree) {
  std::vector<std::string> out;
  for (const Json& node : tree["nodes"]) {
    const std::string path = node.value("path", "");
    const auto slash = path.rfind('/');
    if (node.value("shown", false) && path.find("/list/view/content/") != std::string::npos &&
        path.compare(slash + 1, 4, "log_") == 0 && path.find("/log_") == slash)
      out.push_back(path);
  }
  return out;
}

TEST(ActivityLogApp, ShowsTheConsoleLinesOfTheRunNewestLastAndInView) {
  testsupport::TempDir dir;
  auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  AppProcess app(dir.path(), {"--automation", "--headless", "--develop", "--server-port", std::to_string(server->port())});
  testsupport::AppDriver player{app, {}};
  ASSERT_EQ(app.ask({{"cmd", "advance"}, {"seconds", 1.0}})["ok"], true) << app.errors();

  // A request of the player's own: the share window asks for its targets.
  ASSERT_TRUE(player.tap("Canvas/panel_home/top_bar/btn_share")) << player.last_error;
  ASSERT_FALSE(player.wait_for("/area_all_item_share/item_share").empty()) << app.errors();
  app.ask({{"cmd", "key"}, {"name", "Escape"}});
  ASSERT_TRUE(player.tap("Canvas/panel_home/top_bar/btn_setting")) << player.last_error;
  ASSERT_FALSE(player.wait_for("Canvas/Box Setting").empty());

  // The settings row whose title reads "Activity log" opens the log.
  std::string tools_row;
  const Json settings = app.ask({{"cmd", "tree"}});
  for (const Json& node : settings["nodes"]) {
    const std::string path = node.value("path", "");
    if (path.starts_with(kSettingRows) && path.ends_with("/name/name") &&
        label_text(settings, path) == "Activity log")
      tools_row = path.substr(0, path.size() - std::string_view("/name/name").size());
  }
  ASSERT_FALSE(tools_row.empty());
  ASSERT_TRUE(player.tap(tools_row)) << player.last_error;
  ASSERT_FALSE(player.wait_for("/log_0").empty()) << app.errors();
  player.advance(0.1);

  const Json tree = app.ask({{"cmd", "tree"}});
  const std::vector<std::string> rows = log_rows(tree);
  ASSERT_FALSE(rows.empty());
  std::vector<std::string> tips;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(rows[i].ends_with("/log_" + std::to_string(i))) << rows[i];
    EXPECT_EQ(label_text(tree, rows[i] + "/name/name"), "Entry " + std::to_string(i));
    tips.push_back(label_text(tree, rows[i] + "/tip/tip"));
  }
  const auto at = [&](const std::string& line) { return std::find(tips.begin(), tips.end(), line) - tips.begin(); };
  const auto posted = at("Send Post:list_share");
  EXPECT_LT(posted, std::ptrdiff_t(tips.size()));
  // The reply came after the request, and a long reply shows its beginning.
  bool reply_after = false;
  for (std::size_t i = std::size_t(posted) + 1; i < tips.size(); ++i)
    reply_after = reply_after || tips[i].starts_with("Send hide server response:[{\"icon\"");
  EXPECT_TRUE(reply_after);
  // The newest line is where the log opens: the pointer reaches it without scrolling.
  EXPECT_EQ(app.ask({{"cmd", "tap"}, {"at", rows.back()}})["ok"], true);
  app.ask({{"cmd", "quit"}});
  EXPECT_EQ(app.wait_exit(), 0);
}

}  // namespace
