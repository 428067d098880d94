// The keys of a text field in the real app against the real development server: in every kind of
// form a player types, erases and moves the caret, and the window stays where it is; only Escape
// closes it.
#include <gtest/gtest.h>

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
using testsupport::node_at;

// The objects right under the canvas that are shown: the screens and the open windows.
std::vector<std::string> on_canvas(const Json& tree) {
  std::vector<std::string> out;
  for (const Json& node : tree["nodes"]) {
    const std::string path = node.value("path", "");
    if (node.value("shown", false) && path.starts_with("Canvas/") && path.find('/', 7) == std::string::npos)
      out.push_back(path);
  }
  return out;
}

std::string field_text(const Json& tree, const std::string& path) {
  const Json* node = node_at(tree, path);
  if (!node) return "(no field)";
  for (const Json& c : (*node)["components"])
    if (c.value("type", "") == "InputField") return c.value("text", "");
  return "(no field)";
}

struct Form {
  const char* name;
  std::vector<std::string> opening;  // taps, from the home screen
  std::string field;
};

TEST(TextFieldKeysApp, AFieldKeepsItsEditingKeysInEveryKindOfForm) {
  testsupport::TempDir dir;
  auto server = testsupport::start_devserver(dir.path() / "server");
  ASSERT_TRUE(server);
  AppProcess app(dir.path(), {"--automation", "--headless", "--server-port", std::to_string(server->port())});
  ASSERT_EQ(app.ask({{"cmd", "frames"}, {"count", 3}})["ok"], true) << app.errors();
  testsupport::AppDriver player{app, {}};
  const std::vector<std::string> home = on_canvas(app.ask({{"cmd", "tree"}}));

  const std::string login = "Canvas/Tolvek Window/card/body/";
  const Form forms[] = {
      {"login", {"Canvas/panel_home/top_bar/btn_user"}, login + "field"},
      {"login password", {"Canvas/panel_home/top_bar/btn_user"}, login + "field[1]"},
      {"registration",
       {"Canvas/panel_home/top_bar/btn_user", login + "buttons/btn_register"},
       "Canvas/Tolvek Window[1]/card/body/list/view/content/field_update/field"},
      {"grown-up gate",
       {"Canvas/panel_home/top_bar/btn_setting", "Canvas/Box Setting/card/body/list/view/content/grown_up_gate"},
       "Canvas/Tolvek Window/card/body/field"},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    for (const std::string& tap : form.opening) {
      ASSERT_TRUE(player.tap(tap)) << player.last_error << app.errors();
      player.advance(1.0);
    }
    const std::vector<std::string> open = on_canvas(app.ask({{"cmd", "tree"}}));
    ASSERT_GT(open.size(), home.size());
    ASSERT_TRUE(player.tap(form.field)) << player.last_error;
    ASSERT_EQ(app.ask({{"cmd", "text"}, {"text", "abcd"}})["ok"], true);

    struct Step {
      const char* key;
      const char* text;
    } steps[] = {
        {"Backspace", "abc"}, {"Backspace", "ab"},  {"LeftArrow", "ab"}, {"Delete", "a"}, {"Home", "a"},
        {"Delete", ""},       {"Backspace", ""},    {"Return", ""},      {"Space", ""},   {"Backspace", ""},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.key);
      ASSERT_EQ(app.ask({{"cmd", "key"}, {"name", step.key}})["ok"], true);
      player.advance(0.5);
      const Json tree = app.ask({{"cmd", "tree"}});
      EXPECT_EQ(field_text(tree, form.field), step.text);
      EXPECT_EQ(on_canvas(tree), open) << "no window opened or closed";
    }
    ASSERT_EQ(app.ask({{"cmd", "text"}, {"text", "xy"}})["ok"], true);
    EXPECT_EQ(field_text(app.ask({{"cmd", "tree"}}), form.field), "xy") << "the field still has the focus";

    // Escape is the back key still: it closes the top window, then the ones below it.
    for (std::size_t i = open.size(); i > home.size(); --i) {
      ASSERT_EQ(app.ask({{"cmd", "key"}, {"name", "Escape"}})["ok"], true);
      player.advance(0.5);
      std::vector<std::string> below = open;
      below.resize(i - 1);
      ASSERT_EQ(on_canvas(app.ask({{"cmd", "tree"}})), below);
    }
  }
  app.ask({{"cmd", "quit"}});
  EXPECT_EQ(app.wait_exit(), 0);
}

}  // namespace
