// "Erase all data" in the real game against the real development server: after it and
// a restart, the data folder holds what a first start leaves, and nothing more, while the pictures
// the player exported stay.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/base/json.h"
#include "tests/sdl/app_driver.h"
#include "tests/sdl/app_process.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::Json;
using testsupport::AppProcess;
using testsupport::label_text;

constexpr const char* kPour = "Canvas/panel_home/thumbs_view/thumbs/thumb";
constexpr const char* kRegion = "Canvas/picture_stage/pic_0/r1";
constexpr const char* kHome = "Canvas/panel_play/btn_back_home";
constexpr const char* kRows = "Canvas/Box Setting/card/body/list/view/content/";
constexpr const char* kExported = "pour-2027-01-04.png";

// What the app keeps in its data folder: every file and folder by its relative path, and every
// entry of its preference store with its value.
struct Kept {
  std::set<std::string> paths;
  std::set<std::string> prefs;
};

Kept kept_in(const fs::path& root) {
  Kept kept;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
    const std::string path = fs::relative(entry.path(), root).string();
    // SQLite's own companions of the store come and go with its journal.
    if (!path.starts_with("prefs.sqlite")) kept.paths.insert(path);
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((root / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, kind, int_value, text_value FROM prefs", -1, &rows, nullptr);
    while (rows && sqlite3_step(rows) == SQLITE_ROW) {
      std::string row;
      for (int column = 0; column < 4; ++column) {
        const unsigned char* text = sqlite3_column_text(rows, column);
        row += (column ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "null");
      }
      kept.prefs.insert(row);
    }
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);
  return kept;
}

void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

struct ClearDataApp : ::testing::Test {
  testsupport::TempDir dir;
  std::unique_ptr<devserver::DevServer> server = testsupport::start_devserver(dir.path() / "server");

  std::unique_ptr<AppProcess> start_app(const fs::path& home) {
    fs::create_directories(home);
    return std::make_unique<AppProcess>(
        home, std::vector<std::string>{"--automation", "--headless", "--server-port", std::to_string(server->port())});
  }
  // Starts the app, lets it settle with the home screen up, and quits.
  void start_and_quit(const fs::path& home) {
    auto app = start_app(home);
    testsupport::AppDriver player{*app, {}};
    player.advance(1.0);
    ASSERT_EQ(player.ask({{"cmd", "frames"}, {"count", 2}})["ok"], true) << app->errors();
    app->ask({{"cmd", "quit"}});
    EXPECT_EQ(app->wait_exit(), 0) << app->errors();
  }
};

// Taps the shown button whose label reads `text`: the label or the nearest object above it that
// takes the pointer.
bool tap_labelled(testsupport::AppDriver& player, const std::string& text) {
  const Json tree = player.ask({{"cmd", "tree"}});
  for (const Json& node : tree["nodes"]) {
    std::string path = node.value("path", "");
    if (!node.value("shown", false) || label_text(tree, path) != text) continue;
    for (; !path.empty(); path = path.substr(0, path.rfind('/'))) {
      if (player.ask({{"cmd", "tap"}, {"at", path}})["ok"] == true) return true;
      if (path.find('/') == std::string::npos) break;
    }
  }
  return false;
}

// The settings row whose name reads `text`, or "".
std::string row_named(testsupport::AppDriver& player, const std::string& text) {
  for (const std::string& name : player.shown("/name/name")) {
    if (name.starts_with(kRows) && label_text(player.ask({{"cmd", "tree"}, {"path", name}}), name) == text)
      return name.substr(0, name.size() - std::string_view("/name/name").size());
  }
  return "";
}

std::string tint(testsupport::AppDriver& player, const std::string& path) {
  const Json tree = player.ask({{"cmd", "tree"}, {"path", path}});
  const Json* node = testsupport::node_at(tree, path);
  return node ? (*node)["components"][0]["tint"].get<std::string>() : "(no region)";
}

TEST_F(ClearDataApp, AfterClearingAllDataAndARestartTheDataFolderIsAsOnAFirstStart) {
  ASSERT_TRUE(server);
  const fs::path fresh = dir.path() / "fresh", used = dir.path() / "used";
  // The player's exported picture is there before either start, and stays.
  write_file(fresh / "tolvek-colouring" / "data" / kExported, "png");
  start_and_quit(fresh);
  const Kept first_start = kept_in(fresh / "tolvek-colouring");
  ASSERT_TRUE(fs::exists(fresh / "tolvek-colouring" / "prefs.sqlite"));

  // What the services and the game leave behind besides the picture coloured below: a photo, the
  // picked music, a drawn picture in the cache, the window's place, a password kept in a file,
  // and a picture the player exported into the data folder for want of a Pictures folder.
  const fs::path root = used / "tolvek-colouring";
  write_file(root / "data" / "img_photo_0", "photo");
  write_file(root / "data" / "music_bk", "ID3");
  write_file(root / "data" / "picture_cache" / "abc-1024.pixels", "pixels");
  write_file(root / "window.json", R"({"x":10,"y":10,"width":900,"height":700})");
  write_file(root / "credentials" / "credentials.json", R"({"password_user_login":"secret"})");
  write_file(root / "data" / kExported, "png");
  std::string coloured;
  {
    auto app = start_app(used);
    testsupport::AppDriver player{*app, {}};
    player.advance(1.0);
    ASSERT_TRUE(player.tap(kPour)) << player.last_error;
    ASSERT_TRUE(player.tap(kRegion)) << player.last_error;
    coloured = tint(player, kRegion);
    ASSERT_NE(coloured, "#ffffffff");
    ASSERT_TRUE(player.tap(kHome)) << player.last_error;
    // The save is written on a thread of its own; the wait only bounds a hang.
    for (int i = 0; i < 100 && !fs::exists(root / "data" / "progress"); ++i) {
      player.advance(0.1);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(fs::exists(root / "data" / "progress")) << "the colouring was saved";

    ASSERT_TRUE(player.tap("Canvas/panel_home/top_bar/btn_setting")) << player.last_error;
    ASSERT_FALSE(player.wait_for(std::string(kRows) + "Item_Box").empty());
    const std::string row = row_named(player, "Erase all data");
    ASSERT_TRUE(player.tap(row)) << player.last_error;
    ASSERT_TRUE(player.pass_grown_up_gate()) << app->errors();
    player.advance(0.1);
    ASSERT_TRUE(tap_labelled(player, "Yes")) << player.last_error;
    player.advance(1.5);  // the restart follows a second later

    // In the same run the picture is white again, as after a first start.
    ASSERT_TRUE(player.tap(kPour)) << player.last_error;
    EXPECT_EQ(tint(player, kRegion), "#ffffffff") << "the colours went with the data";
    ASSERT_TRUE(player.tap(kHome)) << player.last_error;
    app->ask({{"cmd", "quit"}});
    EXPECT_EQ(app->wait_exit(), 0) << app->errors();
  }
  EXPECT_TRUE(fs::exists(root / "data" / kExported)) << "the player's exported picture stays";
  start_and_quit(used);
  const Kept after_clearing = kept_in(root);
  EXPECT_EQ(after_clearing.paths, first_start.paths);
  EXPECT_EQ(after_clearing.prefs, first_start.prefs);

  auto app = start_app(used);
  testsupport::AppDriver player{*app, {}};
  player.advance(1.0);
  ASSERT_TRUE(player.tap(kPour)) << player.last_error;
  EXPECT_EQ(tint(player, kRegion), "#ffffffff") << "no colour comes back after a restart";
  app->ask({{"cmd", "quit"}});
  EXPECT_EQ(app->wait_exit(), 0) << app->errors();
}

}  // namespace
