// Putting windows away in the real app against the real development server: a message that has
// no button of its own closes by its close button, by the back key and by a gamepad's B, and on
// the painting screen the back key closes the window in front before it leaves the picture.
#include <gtest/gtest.h>

#include <functional>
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
using testsupport::AppDriver;

constexpr const char* kMsg = "Canvas/Window Msg";
constexpr const char* kRows = "Canvas/Box Setting/card/body/list/view/content/";

// The objects right under the canvas that are shown: the screens and the open windows.
std::vector<std::string> on_canvas(AppDriver& d) {
  std::vector<std::string> out;
  const Json tree = d.ask({{"cmd", "tree"}});
  for (const Json& node : tree["nodes"]) {
    const std::string path = node.value("path", "");
    if (node.value("shown", false) && path.starts_with("Canvas/") && path.find('/', 7) == std::string::npos)
      out.push_back(path);
  }
  return out;
}

bool key(AppDriver& d, const char* name) {
  const bool ok = d.ask({{"cmd", "key"}, {"name", name}})["ok"] == true;
  d.advance(0.5);
  return ok;
}

// The ways a player puts the message away.
struct Closing {
  const char* name;
  std::function<bool(AppDriver&)> close;
};
const Closing kClosings[] = {
    {"close button", [](AppDriver& d) { return d.tap(std::string(kMsg) + "/card/header/close"); }},
    {"back key", [](AppDriver& d) { return key(d, "Escape"); }},
    {"keyboard's B", [](AppDriver& d) { return key(d, "Backspace"); }},
    {"controller's B", [](AppDriver& d) { return key(d, "JoystickButton1"); }},
};

// Opens a message with no button over the settings box, each in its way; true when it opened.
struct Source {
  const char* name;
  std::function<bool(AppDriver&)> open;
};

bool wrong_gate_answer(AppDriver& d) {
  if (!d.tap(std::string(kRows) + "grown_up_gate")) return false;
  d.advance(0.5);
  return d.tap("Canvas/Tolvek Window/card/body/field") &&
         d.ask({{"cmd", "text"}, {"text", "abc"}})["ok"] == true &&
         d.tap("Canvas/Tolvek Window/card/body/buttons/done");
}

// Turns the controller (not the keyboard) off or on again from its row; either way a message says so.
bool toggle_controller(AppDriver& d) {
  return d.tap(std::string(kRows) + "gamepad_control[1]/extensions/box_extension");
}

TEST(WindowClosingApp, AMessageWithoutButtonsClosesByPointerKeyboardAndGamepad) {
  testsupport::TempDir dir;
  auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  AppProcess app(dir.path(), {"--automation", "--headless", "--server-port", std::to_string(server->port())});
  AppDriver d{app, {}};
  ASSERT_EQ(d.ask({{"cmd", "frames"}, {"count", 3}})["ok"], true) << app.errors();
  ASSERT_TRUE(key(d, "DownArrow"));  // a key of the keyboard's gamepad turns console control on
  ASSERT_TRUE(d.tap("Canvas/panel_home/top_bar/btn_setting")) << d.last_error;
  d.advance(1.0);
  const std::vector<std::string> settings = on_canvas(d);
  ASSERT_EQ(settings.back(), "Canvas/Box Setting");

  const Source sources[] = {{"wrong grown-up answer", wrong_gate_answer}, {"controller row", toggle_controller}};
  for (const Source& source : sources) {
    for (const Closing& closing : kClosings) {
      SCOPED_TRACE(std::string(source.name) + ", " + closing.name);
      ASSERT_TRUE(source.open(d)) << d.last_error;
      d.advance(0.5);
      std::vector<std::string> with_msg = settings;
      with_msg.push_back(kMsg);
      ASSERT_EQ(on_canvas(d), with_msg);
      ASSERT_TRUE(closing.close(d)) << d.last_error;
      d.advance(0.5);
      EXPECT_EQ(on_canvas(d), settings) << "only the message closed";
    }
  }
  app.ask({{"cmd", "quit"}});
  EXPECT_EQ(app.wait_exit(), 0);
}

TEST(WindowClosingApp, TheLostConnectionMessageCloses) {
  testsupport::TempDir dir;
  auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  const int port = server->port();
  server.reset();  // nobody answers there
  AppProcess app(dir.path(), {"--automation", "--headless", "--server-port", std::to_string(port)});
  AppDriver d{app, {}};
  ASSERT_EQ(d.ask({{"cmd", "advance"}, {"seconds", 1.0}})["ok"], true) << app.errors();
  ASSERT_TRUE(key(d, "DownArrow"));
  const std::vector<std::string> home = on_canvas(d);
  for (const Closing& closing : kClosings) {
    SCOPED_TRACE(closing.name);
    ASSERT_TRUE(d.tap("Canvas/panel_home/top_bar/btn_top_player")) << d.last_error;
    d.advance(0.5);
    ASSERT_EQ(on_canvas(d).back(), kMsg) << "the ranking cannot be fetched";
    ASSERT_TRUE(closing.close(d)) << d.last_error;
    EXPECT_EQ(on_canvas(d), home);
  }
  app.ask({{"cmd", "quit"}});
  EXPECT_EQ(app.wait_exit(), 0);
}

TEST(WindowClosingApp, OnThePaintingScreenTheBackKeyClosesTheWindowBeforeLeavingThePicture) {
  testsupport::TempDir dir;
  auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  AppProcess app(dir.path(), {"--automation", "--headless", "--server-port", std::to_string(server->port())});
  AppDriver d{app, {}};
  ASSERT_EQ(d.ask({{"cmd", "frames"}, {"count", 3}})["ok"], true) << app.errors();
  ASSERT_TRUE(d.tap("Canvas/panel_home/thumbs_view/thumbs/thumb")) << d.last_error;
  d.advance(0.5);
  const std::vector<std::string> painting = on_canvas(d);
  ASSERT_FALSE(d.shown("Canvas/panel_play").empty());
  for (const char* back : {"Escape", "Backspace", "JoystickButton1"}) {
    SCOPED_TRACE(back);
    ASSERT_TRUE(d.tap("Canvas/panel_play/menu_color/btn_show_box_color")) << d.last_error;
    d.advance(0.5);
    ASSERT_EQ(on_canvas(d).back(), "Canvas/Tolvek Window") << "the colour box is open";
    ASSERT_TRUE(key(d, back));
    EXPECT_EQ(on_canvas(d), painting) << "the box closed and the picture stays open";
  }
  ASSERT_TRUE(key(d, "Escape"));
  EXPECT_TRUE(d.shown("Canvas/panel_play").empty()) << "with no window open, the back key goes home";
  EXPECT_FALSE(d.shown("Canvas/panel_home").empty());
  app.ask({{"cmd", "quit"}});
  EXPECT_EQ(app.wait_exit(), 0);
}

}  // namespace
