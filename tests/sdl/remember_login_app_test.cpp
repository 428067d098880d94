// The login in the real app where no Secret Service keeps secrets (headless: the plain-file
// store): the login window offers "Remember me on this computer" and says where the password
// would go; only a ticked login leaves the password on disk and is still there after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/json.h"
#include "tests/sdl/app_driver.h"
#include "tests/sdl/app_process.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::AppProcess;
using testsupport::label_text;

// Ends in a slash because the rest of a widget's path is appended to it. Of the two entry fields
// under it, "field" takes the user name and "field[1]" the password.
constexpr const char* kWindow = "Canvas/Tolvek Window/card/body/";
constexpr const char* kSeededUser = "demo";
constexpr const char* kSeededPassword = "demo1234";

// A path that cannot be opened reads as an empty string, not as an error, so a search in the
// result simply finds nothing.
std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each case runs the app twice on one home folder: the first run logs in and quits, the second
// shows what outlived it. The server is started once and serves all the cases.
TEST(RememberLoginApp, OnlyATickedLoginKeepsThePasswordOnDiskAndOutlivesARestart) {
  testsupport::TempDir dir;
  auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  const std::vector<std::string> options = {"--automation", "--headless", "--server-port",
                                            std::to_string(server->port())};
  enum class Tick { none, tap, keyboard };
  const struct {
    const char* what;
    Tick tick;
  } cases[] = {{"not ticked", Tick::none}, {"ticked by a tap", Tick::tap}, {"ticked from the keyboard", Tick::keyboard}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool remember = c.tick != Tick::none;
    // Gives folders "0", "1" and "2". Sharing one would let a password kept by a ticked case, or a
    // login still standing, decide the result of another.
    const fs::path home = dir.path() / std::to_string(int(c.tick));
    fs::create_directories(home);
    const fs::path secrets = home / "tolvek-colouring" / "credentials" / "credentials.json";
    {
      // The first run lives in its own block and is waited for at its end, so the password file is
      // read and the second app started only after the first has exited.
      AppProcess app(home, options);
      testsupport::AppDriver d{app, {}};
      ASSERT_EQ(d.ask({{"cmd", "frames"}, {"count", 2}})["ok"], true) << app.errors();
      ASSERT_TRUE(d.tap("Canvas/panel_home/top_bar/btn_user"));
      ASSERT_FALSE(d.wait_for("/remember/btn_remember").empty()) << "offered without a Secret Service";
      const std::string place = std::string(kWindow) + "remember/place/text";
      EXPECT_EQ(label_text(d.ask({{"cmd", "tree"}, {"path", place}}), place), secrets.string()) << "says where";
      ASSERT_TRUE(d.type_into(std::string(kWindow) + "field", kSeededUser)) << d.last_error;
      ASSERT_TRUE(d.type_into(std::string(kWindow) + "field[1]", kSeededPassword));
      const std::string tick = std::string(kWindow) + "remember/btn_remember";
      if (c.tick == Tick::tap) {
        ASSERT_TRUE(d.tap(tick)) << d.last_error;
      }
      if (c.tick == Tick::keyboard) {
        // The focus walks the window's buttons and fields; Space presses the one it is on.
        for (int i = 0; i < 12 && d.shown(tick + "/console_focus").empty(); ++i) {
          d.ask({{"cmd", "key"}, {"name", "DownArrow"}});
          d.ask({{"cmd", "frames"}, {"count", 1}});
        }
        ASSERT_FALSE(d.shown(tick + "/console_focus").empty()) << "the focus reaches the tick";
        d.ask({{"cmd", "key"}, {"name", "Space"}});
        d.advance(0.5);
      }
      EXPECT_EQ(d.shown(tick + "/icon").size(), remember ? 1u : 0u) << "the tick shows the choice";
      ASSERT_TRUE(d.tap(std::string(kWindow) + "buttons/btn_login"));
      ASSERT_FALSE(d.wait_for("Window Account Information").empty()) << "logged in\n" << app.errors();
      d.ask({{"cmd", "quit"}});
      app.wait_exit();
    }
    // The unticked case passes both when the file was never written and when it lacks the
    // password, since a missing file reads as empty.
    EXPECT_EQ(file_text(secrets).find(kSeededPassword) != std::string::npos, remember);

    AppProcess app(home, options);
    testsupport::AppDriver d{app, {}};
    ASSERT_EQ(d.ask({{"cmd", "frames"}, {"count", 2}})["ok"], true) << app.errors();
    // The stored user id is a string only if the login survived, so a single comparison covers
    // both outcomes.
    EXPECT_EQ(d.ask({{"cmd", "pref"}, {"key", "id_user_login"}})["value"].is_string(), remember)
        << "logged in after the restart only when remembered";
    ASSERT_TRUE(d.tap("Canvas/panel_home/top_bar/btn_user"));
    const std::string shown = remember ? "Window Account Information" : "/remember/btn_remember";
    EXPECT_FALSE(d.wait_for(shown).empty()) << (remember ? "the profile" : "the login window again");
    d.ask({{"cmd", "quit"}});
    app.wait_exit();
  }
}

}  // namespace
