// Lists from a server that sends far too many entries, in the real app: the ranking, the language
// list and the soundtrack list each show only their first entries and the app goes on answering;
// a reply longer than the reply cap is refused as a failed request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/net/post_request.h"
#include "framework/net/server_list.h"
#include "platform/base/json.h"
#include "tests/sdl/app_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_http_server.h"

namespace {

using platform::Json;
using testsupport::AppProcess;

constexpr const char* kBoxRows = "Canvas/Tolvek Window/card/body/list/view/content";
constexpr const char* kSettings = "Canvas/panel_home/top_bar/btn_setting";
constexpr const char* kSettingRows = "Canvas/Box Setting/card/body/list/view/content/";

// One body for every list: each entry carries what a ranking row, a language and a track need.
std::string long_list(std::size_t entries) {
  std::string text = "[";
  for (std::size_t i = 0; i < entries; ++i) {
    const std::string n = std::to_string(i);
    text += (i ? "," : "") + std::string(R"({"name":"Player )") + n + R"(","scores":")" + n + R"(","user_id":")" + n +
            R"(","lang":"en","avatar":"","key":"k)" + n + R"(","icon":"","sel":"0","id":")" + n + R"(","link":""})";
  }
  return text + "]";
}

// The rows the open list box shows.
std::size_t box_rows(AppProcess& app) {
  const Json tree = app.ask({{"cmd", "tree"}});
  std::size_t rows = 0;
  const std::string prefix = std::string(kBoxRows) + "/";
  for (const Json& node : tree["nodes"]) {
    const std::string path = node.value("path", "");
    if (path.starts_with(prefix) && path.find('/', prefix.size()) == std::string::npos && node.value("shown", false))
      ++rows;
  }
  return rows;
}

struct ListCase {
  const char* list;
  std::vector<std::string> taps;
  std::size_t shown;
  int closing_keys;  // the list box, and the settings box under it
};

struct LongLists : ::testing::Test {
  testsupport::TempDir dir;
  testsupport::TestHttpServer server;
  std::vector<std::string> options() const {
    return {"--automation", "--headless", "--server-port", std::to_string(server.port())};
  }
  // Opens a list through the taps and waits, on real loopback, for its box to fill.
  std::size_t open_list(AppProcess& app, const std::vector<std::string>& taps) {
    for (const std::string& at : taps) {
      EXPECT_EQ(app.ask({{"cmd", "tap"}, {"at", at}})["ok"], true) << at << app.errors();
      app.ask({{"cmd", "advance"}, {"seconds", 0.5}});
    }
    std::size_t rows = 0;
    for (int i = 0; i < 40 && rows == 0; ++i) {
      app.ask({{"cmd", "advance"}, {"seconds", 0.25}});
      rows = box_rows(app);
    }
    return rows;
  }
};

TEST_F(LongLists, EachListShowsOnlyItsFirstEntriesAndTheAppGoesOnAnswering) {
  const std::size_t entries = 20'000;  // about 2.4 MB, under the reply cap
  server.set_default_reply({.body = long_list(entries), .content_type = "application/json"});
  AppProcess app(dir.path(), options());
  ASSERT_EQ(app.ask({{"cmd", "frames"}, {"count", 2}})["ok"], true) << app.errors();
  const ListCase cases[] = {
      {"ranking", {"Canvas/panel_home/top_bar/btn_top_player"}, tolvek::kMaxRankingRows, 1},
      {"language catalogue", {kSettings, std::string(kSettingRows) + "lang"}, tolvek::kMaxLanguageRows, 2},
      {"music catalogue", {kSettings, std::string(kSettingRows) + "list_bk_music"}, tolvek::kMaxTrackRows, 2},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(open_list(app, c.taps), c.shown) << app.errors();
    EXPECT_NE(app.errors().find(std::string(c.list) + ": the reply lists " + std::to_string(entries - c.shown)),
              std::string::npos)
        << "what is left out is logged\n"
        << app.errors();
    for (int i = 0; i < c.closing_keys; ++i) {
      ASSERT_EQ(app.ask({{"cmd", "key"}, {"name", "Escape"}})["ok"], true);
      app.ask({{"cmd", "advance"}, {"seconds", 0.5}});
    }
  }
  EXPECT_EQ(app.ask({{"cmd", "quit"}})["ok"], true);
  EXPECT_EQ(app.wait_exit(), 0) << app.errors();
}

// Whether a node whose path ends with `suffix` is shown.
bool shows(AppProcess& app, std::string_view suffix) {
  const Json tree = app.ask({{"cmd", "tree"}});
  for (const Json& node : tree["nodes"])
    if (node.value("path", "").ends_with(suffix) && node.value("shown", false)) return true;
  return false;
}

TEST_F(LongLists, AReplyLongerThanTheCapIsAFailedRequestAndOpensNoList) {
  const std::string body = long_list(80'000);  // about 9.6 MB
  ASSERT_GT(body.size(), tolvek::kMaxServerReplyBytes);
  server.set_default_reply({.body = body, .content_type = "application/json"});
  AppProcess app(dir.path(), options());
  ASSERT_EQ(app.ask({{"cmd", "frames"}, {"count", 2}})["ok"], true) << app.errors();
  ASSERT_EQ(app.ask({{"cmd", "tap"}, {"at", "Canvas/panel_home/top_bar/btn_top_player"}})["ok"], true);
  ASSERT_TRUE(shows(app, "window_loading")) << "the request runs under the loading cover";
  // The failed request only closes the loading cover: no box opens.
  bool covered = true;
  for (int i = 0; i < 80 && covered; ++i) {
    app.ask({{"cmd", "advance"}, {"seconds", 0.25}});
    covered = shows(app, "window_loading");
  }
  EXPECT_FALSE(covered) << app.errors();
  EXPECT_EQ(box_rows(app), 0u) << app.errors();
  EXPECT_EQ(app.ask({{"cmd", "quit"}})["ok"], true);
  EXPECT_EQ(app.wait_exit(), 0) << app.errors();
}

}  // namespace
