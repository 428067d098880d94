// The real app against the real development server that is not there at start: the home screen's
// offline pill shows in place of the house banner, and goes within one poll once the server is up.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/json.h"
#include "tests/sdl/app_driver.h"
#include "tests/sdl/app_process.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Json;
using testsupport::AppProcess;

constexpr const char* kPill = "Canvas/panel_home/top_bar/offline_banner";
constexpr const char* kBanner = "Canvas/panel_home/top_bar/banner_area";

TEST(OfflineApp, ThePillShowsWhileNoServerAnswersAndGoesWithinOnePollOnceItDoes) {
  testsupport::TempDir dir;
  auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  const int port = server->port();
  server.reset();
  AppProcess app(dir.path(), {"--automation", "--headless", "--server-port", std::to_string(port)});
  testsupport::AppDriver player{app};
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

}  // namespace
