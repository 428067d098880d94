// Accounts in the real app against the real development server, driven through the automation
// channel: a player registers, logs in, completes a picture, finds the level as the score in the
// ranking, and is still logged in after a restart. The password shows up nowhere it must not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <chrono>
#include <thread>

#include "tests/support/devserver_hub.h"
#include "game/art_paths.h"
#include "platform/base/json.h"
#include "tests/sdl/app_driver.h"
#include "tests/sdl/app_process.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Json;
using testsupport::AppProcess;
using testsupport::label_text;
using testsupport::node_at;

constexpr const char* kPassword = "Zq7-unusual-pass";
constexpr const char* kUserName = "painter";


using Driver = testsupport::AppDriver;

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int first_pour_picture(int* regions) {
  const std::string text = file_text(colouring::assets_dir() / "pictures" / "catalogue.json");
  const Json catalogue = platform::parse_json(text).value_or(Json());
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    if (catalogue[i]["kind"] == "pour") {
      *regions = catalogue[i]["regions"].get<int>();
      return int(i);
    }
  }
  return -1;
}

TEST(AccountsApp, RegisterLogInScoreAndStayLoggedInAfterARestart) {
  testsupport::TempDir dir;
  auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  const std::vector<std::string> options = {"--automation", "--headless", "--server-port",
                                            std::to_string(server->port())};
  int regions = 0;
  const int picture = first_pour_picture(&regions);
  ASSERT_GE(picture, 0);
  {
    AppProcess app(dir.path(), options);
    Driver d{app, {}};
    ASSERT_EQ(d.ask({{"cmd", "frames"}, {"count", 2}})["ok"], true) << app.errors();

    // Register from the login window.
    ASSERT_TRUE(d.tap("Canvas/panel_home/top_bar/btn_user"));
    const std::string sign_up = d.wait_for("/buttons/btn_register");
    ASSERT_TRUE(d.tap(sign_up)) << d.last_error;
    ASSERT_FALSE(d.wait_for("/field_update/field").empty()) << "no registration form\n" << app.errors();
    ASSERT_TRUE(d.type_into(d.edit_row("User name") + "/field", kUserName));
    ASSERT_TRUE(d.type_into(d.edit_row("Password") + "/field", kPassword));
    ASSERT_TRUE(d.type_into(d.edit_row("Password again") + "/field", kPassword));
    const Json form = d.ask({{"cmd", "tree"}, {"path", d.edit_row("Password") + "/field"}});
    for (const Json& component : form["nodes"][0]["components"])
      if (component["type"] == "InputField") {
        EXPECT_EQ(component["content_type"], "password") << "masked";
      }
    std::string done;
    for (const std::string& row : d.shown("/value/value")) {
      if (label_text(d.ask({{"cmd", "tree"}, {"path", row}}), row) == "Done") {
        done = row.substr(0, row.rfind("/value/value"));
      }
    }
    ASSERT_FALSE(done.empty());
    ASSERT_TRUE(d.tap(done));
    ASSERT_FALSE(d.wait_for("Window Msg").empty()) << "no reply to the registration\n" << app.errors();
    EXPECT_TRUE(d.shown("/list/view").empty()) << "the form closed: registered";
    d.ask({{"cmd", "key"}, {"name", "Escape"}});  // the success message

    // Log in: the login window is still open under the closed form.
    const std::string field = "Canvas/Tolvek Window/card/body/field";
    ASSERT_TRUE(d.type_into(field, kUserName)) << d.last_error;
    ASSERT_TRUE(d.type_into("Canvas/Tolvek Window/card/body/field[1]", kPassword));
    ASSERT_TRUE(d.tap("Canvas/Tolvek Window/card/body/remember/btn_remember")) << d.last_error;  // to stay logged in
    ASSERT_TRUE(d.tap("Canvas/Tolvek Window/card/body/buttons/btn_login"));
    ASSERT_FALSE(d.wait_for("Window Account Information").empty()) << "no profile after the login\n" << app.errors();
    EXPECT_EQ(d.ask({{"cmd", "pref"}, {"key", "login_username"}})["value"], kUserName);
    d.ask({{"cmd", "key"}, {"name", "Escape"}});

    // Complete a picture: the level rises to 1 and is posted as the score.
    const std::string thumb = "Canvas/panel_home/thumbs_view/thumbs/thumb" + (picture ? "[" + std::to_string(picture) + "]" : std::string());
    ASSERT_TRUE(d.tap(thumb));
    const std::string pic = "Canvas/picture_stage/pic_" + std::to_string(picture);
    for (int r = 1; r <= regions; ++r) ASSERT_EQ(d.ask({{"cmd", "tap"}, {"at", pic + "/r" + std::to_string(r)}})["ok"], true);
    EXPECT_EQ(d.ask({{"cmd", "pref"}, {"key", "level"}})["value"], 1);
    ASSERT_TRUE(d.tap("Canvas/Window Finished/card/body/buttons/btn_home"));
    d.advance(2.0);

    // The ranking lists the player with score 1. The score went out unseen and the server hashes
    // the password that comes with it, so a ranking asked for at once may come before it.
    bool found = false;
    for (int attempt = 0; attempt < 40 && !found; ++attempt) {
      if (attempt > 0) {
        d.ask({{"cmd", "key"}, {"name", "Escape"}});
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
      }
      ASSERT_TRUE(d.tap("Canvas/panel_home/top_bar/btn_top_player"));
      ASSERT_FALSE(d.wait_for("/item_top_player/name/name").empty()) << app.errors();
      const Json tree = d.ask({{"cmd", "tree"}});
      for (const Json& node : tree["nodes"]) {
        const std::string path = node.value("path", "");
        if (path.find("item_top_player") == std::string::npos || !path.ends_with("/name/name")) continue;
        if (label_text(tree, path) != kUserName) continue;
        const std::string row = path.substr(0, path.size() - std::string("/name/name").size());
        EXPECT_EQ(label_text(tree, row + "/scores/scores"), "1");
        found = true;
      }
    }
    EXPECT_TRUE(found) << "the player's row is not in the ranking";
    d.ask({{"cmd", "quit"}});
    app.wait_exit();
    EXPECT_EQ(app.errors().find(kPassword), std::string::npos) << "the password reached the console";
  }

  // Nothing in the data folder but the credential store holds the password.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path() / "tolvek-colouring")) {
    if (!entry.is_regular_file() || entry.path().parent_path().filename() == "credentials") continue;
    EXPECT_EQ(file_text(entry.path()).find(kPassword), std::string::npos) << entry.path();
  }

  AppProcess app(dir.path(), options);
  Driver d{app, {}};
  ASSERT_EQ(d.ask({{"cmd", "frames"}, {"count", 2}})["ok"], true) << app.errors();
  EXPECT_TRUE(d.ask({{"cmd", "pref"}, {"key", "id_user_login"}})["value"].is_string()) << "still logged in";
  ASSERT_TRUE(d.tap("Canvas/panel_home/top_bar/btn_user"));
  EXPECT_FALSE(d.wait_for("Window Account Information").empty()) << "the profile, without a login";
  d.ask({{"cmd", "quit"}});
}

}  // namespace
