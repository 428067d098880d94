// Links that leave the real app, against the real development server: the share window puts an
// edited link into a target's address as one encoded value, and a target the app will not open
// says why. Headless, the app logs each address it would open.
#include <gtest/gtest.h>

#include <string>

#include "devserver/db.h"
#include "platform/base/json.h"
#include "tests/sdl/app_driver.h"
#include "tests/sdl/app_process.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Json;
using testsupport::AppProcess;
using testsupport::label_text;

constexpr const char* kTargets = "Canvas/Tolvek Window/card/body/area_all_item_share/item_share";
constexpr const char* kLinkField = "Canvas/Tolvek Window/card/body/field";
constexpr const char* kWouldOpen = "device: would open ";

struct LinksApp : ::testing::Test {
  testsupport::TempDir dir;
  std::unique_ptr<devserver::DevServer> server = testsupport::start_devserver(dir.path() / "server");

  std::unique_ptr<AppProcess> start_app() {
    return std::make_unique<AppProcess>(
        dir.path(), std::vector<std::string>{"--automation", "--headless", "--server-port", std::to_string(server->port())});
  }
  // The share window with the server's targets in it.
  static bool open_share(testsupport::AppDriver& player) {
    if (player.ask({{"cmd", "advance"}, {"seconds", 1.0}})["ok"] != true) return false;
    return player.tap("Canvas/panel_home/top_bar/btn_share") && !player.wait_for(std::string(kTargets) + "[3]").empty();
  }
};

TEST_F(LinksApp, AnEditedShareLinkGoesIntoTheTargetsAddressAsOneEncodedValue) {
  ASSERT_TRUE(server);
  auto app = start_app();
  testsupport::AppDriver player{*app, {}};
  ASSERT_TRUE(open_share(player)) << app->errors();
  ASSERT_TRUE(player.tap(kLinkField)) << player.last_error;
  ASSERT_EQ(app->ask({{"cmd", "text"}, {"text", "?x=1&y=1 2#top"}})["ok"], true);
  ASSERT_TRUE(player.tap(kTargets)) << player.last_error;  // the first target, a web share page
  ASSERT_TRUE(player.pass_grown_up_gate()) << app->errors();
  player.advance(0.1);
  const std::string opened = std::string(kWouldOpen) +
                             "https://www.facebook.com/sharer/sharer.php?u="
                             "https%3A%2F%2Ftolvek.example%2Fapps%2Fcolouring%3Fx%3D1%26y%3D1%202%23top\n";
  EXPECT_NE(app->errors().find(opened), std::string::npos) << app->errors();
  app->ask({{"cmd", "quit"}});
  EXPECT_EQ(app->wait_exit(), 0);
}

TEST_F(LinksApp, ATargetOfAKindTheAppDoesNotOpenSaysWhy) {
  ASSERT_TRUE(server);
  {
    // The server's fourth target becomes a messaging app's own address, which the app does not open.
    auto db = devserver::Database::open((dir.path() / "server" / "devserver.sqlite").string());
    ASSERT_TRUE(db);
    auto connection = db->lease();
    ASSERT_TRUE(devserver::Query(*connection, "UPDATE share_targets SET url = ?1 WHERE name = ?2",
                                 std::string("whatsapp://send?text={url}"), std::string("WhatsApp"))
                    .run());
  }
  auto app = start_app();
  testsupport::AppDriver player{*app, {}};
  ASSERT_TRUE(open_share(player)) << app->errors();
  ASSERT_TRUE(player.tap(std::string(kTargets) + "[3]")) << player.last_error;
  player.advance(0.1);
  // A message in front of the share window, and no gate asked for a link that cannot open.
  bool told = false;
  const Json tree = app->ask({{"cmd", "tree"}});
  for (const Json& node : tree["nodes"]) {
    const std::string path = node.value("path", "");
    told = told || (node.value("shown", false) && path.ends_with("/title") &&
                    label_text(tree, path) == "This link cannot be opened");
  }
  EXPECT_TRUE(told) << app->errors();
  EXPECT_TRUE(player.shown("/card/body/field").size() == 1) << "only the share window's own field";
  EXPECT_EQ(app->errors().find(kWouldOpen), std::string::npos);
  app->ask({{"cmd", "quit"}});
  EXPECT_EQ(app->wait_exit(), 0);
}

}  // namespace
