// The gamepad customise window in the real app against the real development server, driven
// through the automation channel as a player would: the keys are named as players know them, in
// each language the server offers, inside their pills; a key given to another button stays with
// that button alone, also after the app is started again on the same data folder.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/image/image.h"

#include "platform/base/json.h"
#include "tests/sdl/app_driver.h"
#include "tests/sdl/app_process.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Json;
using testsupport::AppProcess;
using testsupport::label_text;
using testsupport::node_at;
using testsupport::png_file;

constexpr const char* kKeys = "Canvas/Window_Gamepad/panel_gamepad/card/body/keys_area/keys/key_";
// The keyboard's gamepad: its row comes first in the settings box.
constexpr const char* kKeyboardRow = "Canvas/Box Setting/card/body/list/view/content/gamepad_control";
constexpr int kButtonY = 6, kButtonA = 8;

std::string key_label(int button) { return kKeys + std::to_string(button) + "/key/text"; }

// Turns console control on with a key, and opens the keyboard gamepad's customise window from
// the settings box.
void open_keyboard_window(AppProcess& app, testsupport::AppDriver& player) {
  ASSERT_EQ(app.ask({{"cmd", "frames"}, {"count", 3}})["ok"], true) << app.errors();
  ASSERT_EQ(app.ask({{"cmd", "key"}, {"name", "RightArrow"}})["ok"], true);
  player.advance(0.5);
  ASSERT_TRUE(player.tap("Canvas/panel_home/top_bar/btn_setting")) << player.last_error;
  player.advance(1.0);
  ASSERT_TRUE(player.tap(kKeyboardRow)) << player.last_error;
  player.advance(0.5);
  ASSERT_FALSE(player.shown("/keys_area/keys/key_0").empty()) << "the customise window is open\n" << app.errors();
}

// The buttons whose pressed dot lit up for the keys that went down in the last frame.
std::vector<int> lit_buttons(AppProcess& app) {
  const Json tree = app.ask({{"cmd", "tree"}});
  std::vector<int> lit;
  for (int i = 0; i < 10; ++i) {
    const Json* dot = node_at(tree, kKeys + std::to_string(i) + "/pressed/lit");
    if (dot && (*dot)["components"][0].value("tint", "") == "#000000ff") lit.push_back(i);
  }
  return lit;
}

TEST(GamepadMappingApp, AKeyGivenToAnotherButtonDrivesThatButtonAloneAfterARestart) {
  testsupport::TempDir dir;
  auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  const std::vector<std::string> options = {"--automation", "--headless", "--server-port",
                                            std::to_string(server->port())};
  {
    AppProcess app(dir.path(), options);
    testsupport::AppDriver player{app, {}};
    open_keyboard_window(app, player);
    ASSERT_EQ(label_text(app.ask({{"cmd", "tree"}}), key_label(kButtonY)), "E") << "button Y holds E";
    // Button A gets E.
    ASSERT_TRUE(player.tap(kKeys + std::to_string(kButtonA))) << player.last_error;
    ASSERT_EQ(app.ask({{"cmd", "key"}, {"name", "E"}})["ok"], true);
    player.advance(0.5);
    const Json tree = app.ask({{"cmd", "tree"}});
    EXPECT_EQ(label_text(tree, key_label(kButtonA)), "E");
    EXPECT_EQ(label_text(tree, key_label(kButtonY)), "None");
    ASSERT_EQ(app.ask({{"cmd", "key"}, {"name", "E"}})["ok"], true);
    EXPECT_EQ(lit_buttons(app), std::vector<int>{kButtonA}) << "one press, one button";
    app.ask({{"cmd", "quit"}});
    EXPECT_EQ(app.wait_exit(), 0);
  }

  AppProcess app(dir.path(), options);  // the same data folder
  testsupport::AppDriver player{app, {}};
  open_keyboard_window(app, player);
  const Json tree = app.ask({{"cmd", "tree"}});
  EXPECT_EQ(label_text(tree, key_label(kButtonA)), "E");
  EXPECT_EQ(label_text(tree, key_label(kButtonY)), "None") << "button Y did not get E back";
  ASSERT_EQ(app.ask({{"cmd", "key"}, {"name", "E"}})["ok"], true);
  EXPECT_EQ(lit_buttons(app), std::vector<int>{kButtonA}) << "one press, one button, after the restart";
  app.ask({{"cmd", "quit"}});
  EXPECT_EQ(app.wait_exit(), 0);
}

// The world rect of a node as [x, y, width, height].
struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  bool inside(const Box& o) const { return x >= o.x && y >= o.y && x + w <= o.x + o.w && y + h <= o.y + o.h; }
  bool meets(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};
Box box_of(const Json& tree, const std::string& path) {
  const Json* node = node_at(tree, path);
  if (!node) return {};
  const Json& r = (*node)["rect"];
  return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

// The player picks a language in the language box of the settings box, which stays open.
bool pick_language(AppProcess& app, testsupport::AppDriver& player, const std::string& code, const std::string& name) {
  if (!player.tap("Canvas/Box Setting/card/body/list/view/content/lang")) return false;
  for (int i = 0; i < 60; ++i) {
    const Json tree = app.ask({{"cmd", "tree"}});
    for (const Json& node : tree["nodes"]) {
      const std::string path = node.value("path", "");
      if (path.find("/item_lang") == std::string::npos || !path.ends_with("/name/name") ||
          label_text(tree, path) != name)
        continue;
      if (!player.tap(path.substr(0, path.size() - std::string("/name/name").size()))) return false;
      for (int j = 0; j < 60; ++j) {  // the pack comes over real loopback
        if (app.ask({{"cmd", "pref"}, {"key", "lang"}})["value"] == code) return true;
        player.advance(0.25);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      return false;
    }
    player.advance(0.25);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// What a mapping button's key should read: the text of the chosen language, or a name no
// language changes.
struct KeyName {
  int button;
  const char* text_key;  // null: the name is the same in every language
  const char* english;
};

TEST(GamepadMappingApp, KeysAreNamedAsPlayersKnowThemInsideTheirPillsInEveryLanguage) {
  testsupport::TempDir dir;
  auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  AppProcess app(dir.path(), {"--automation", "--headless", "--server-port", std::to_string(server->port())});
  testsupport::AppDriver player{app, {}};
  ASSERT_EQ(app.ask({{"cmd", "frames"}, {"count", 3}})["ok"], true) << app.errors();
  ASSERT_EQ(app.ask({{"cmd", "key"}, {"name", "RightArrow"}})["ok"], true);  // console control on
  player.advance(0.5);
  ASSERT_TRUE(player.tap("Canvas/panel_home/top_bar/btn_setting")) << player.last_error;
  player.advance(1.0);

  const struct Window {
    const char* row;
    std::vector<KeyName> names;
    const char* capture;  // a key pressed for a button, and what the button then shows
    KeyName captured;
  } windows[] = {
      {"gamepad_control",
       {{0, "key_arrow_up", "Arrow up"}, {3, "key_arrow_down", "Arrow down"}, {4, "key_tab", "Tab"},
        {5, "key_enter", "Enter"}, {7, nullptr, "Q"}, {8, "key_space", "Space"}, {9, "key_backspace", "Backspace"}},
       "Mouse2", {6, "key_mouse_middle", "Middle mouse button"}},
      {"gamepad_control[1]",
       {{0, "key_pad_dpad_up", "D-pad up"}, {1, "key_pad_dpad_right", "D-pad right"}, {4, nullptr, "Back"},
        {5, nullptr, "Start"}, {8, nullptr, "A"}, {9, nullptr, "B"}},
       "JoystickButton4", {6, "key_pad_left_shoulder", "Left shoulder"}},
  };
  const std::pair<const char*, const char*> languages[] = {
      {"en", "English"}, {"vi", "Tiếng Việt"}, {"fr", "Français"}, {"es", "Español"}, {"de", "Deutsch"}};
  for (const auto& [code, language] : languages) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(pick_language(app, player, code, language)) << player.last_error << app.errors();
    player.advance(0.5);
    auto text_of = [&](const KeyName& k) -> std::string {
      if (!k.text_key) return k.english;
      const Json stored = app.ask({{"cmd", "pref"}, {"key", k.text_key}})["value"];
      return stored.is_string() ? stored.get<std::string>() : "(no " + std::string(k.text_key) + " in the pack)";
    };
    for (const Window& w : windows) {
      SCOPED_TRACE(w.row);
      ASSERT_TRUE(player.tap(std::string("Canvas/Box Setting/card/body/list/view/content/") + w.row)) << player.last_error;
      player.advance(0.5);
      const std::vector<std::string> first = player.shown("/keys_area/keys/key_0");
      ASSERT_EQ(first.size(), 1u) << "one customise window is open";
      const std::string keys = first[0].substr(0, first[0].size() - 1);  // ".../key_"
      const std::string window = keys.substr(0, keys.find("/panel_gamepad/"));
      const KeyName& captured = w.captured;
      ASSERT_TRUE(player.tap(keys + std::to_string(captured.button))) << player.last_error;
      ASSERT_EQ(app.ask({{"cmd", "key"}, {"name", w.capture}})["ok"], true);
      player.advance(0.5);

      const Json tree = app.ask({{"cmd", "tree"}});
      for (const KeyName& k : w.names) EXPECT_EQ(label_text(tree, keys + std::to_string(k.button) + "/key/text"), text_of(k));
      const std::string got = label_text(tree, keys + std::to_string(captured.button) + "/key/text");
      EXPECT_EQ(got, text_of(captured)) << "a key pressed for a button shows its name as players know it";

      // Each key's name stays inside its pill, and the pill clear of the dot beside it: between
      // them the screen shows nothing but the button's own colour.
      const std::filesystem::path shot = dir.path() / (std::string("keys_") + code + "_" + std::to_string(&w - windows) + ".png");
      ASSERT_EQ(app.ask({{"cmd", "screenshot"}, {"path", shot.string()}})["ok"], true);
      const auto screen = png_file(shot);
      ASSERT_TRUE(screen);
      for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("button " + std::to_string(i));
        const std::string b = keys + std::to_string(i);
        const Box cell = box_of(tree, b), pill = box_of(tree, b + "/key"), text = box_of(tree, b + "/key/text");
        const Box dot = box_of(tree, b + "/pressed"), name = box_of(tree, b + "/name/text");
        EXPECT_TRUE(text.inside(pill));
        EXPECT_TRUE(pill.inside(cell));
        EXPECT_FALSE(pill.meets(dot)) << "the key's pill runs into the dot";
        EXPECT_FALSE(pill.meets(name)) << "the key's pill runs into the button's name";
        const platform::Rgba32 own = screen->get_pixel32(int(cell.x) + 4, int(cell.y + cell.h / 2));
        for (int x = int(pill.x + pill.w) + 1; x < int(dot.x); ++x)
          for (int y = int(pill.y); y < int(pill.y + pill.h); ++y) {
            const platform::Rgba32 p = screen->get_pixel32(x, y);
            ASSERT_TRUE(p.r == own.r && p.g == own.g && p.b == own.b) << "ink at " << x << ", " << y;
          }
      }
      ASSERT_TRUE(player.tap(window + "/panel_gamepad/card/body/buttons/close")) << player.last_error;
      player.advance(0.3);
    }
  }
  app.ask({{"cmd", "quit"}});
  EXPECT_EQ(app.wait_exit(), 0);
}

}  // namespace
