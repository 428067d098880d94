// The keyboard's focus in the real app against the real development server, as a player without a
// pointer meets it: the first arrow shows the frame where it is, up from every column of the
// thumbnails reaches the top bar's nearest button, and in a window the focus walks over everything
// a pointer can press there, row buttons included, without changing a single colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/json.h"
#include "tests/sdl/app_process.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Json;
using testsupport::AppProcess;
using testsupport::node_at;

constexpr const char* kHome = "Canvas/panel_home";
constexpr const char* kHomeFrame = "Canvas/panel_home/focus_thumb";
constexpr const char* kThumbs = "Canvas/panel_home/thumbs_view/thumbs/";
constexpr const char* kFrameName = "console_focus";

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  double cx() const { return x + w / 2; }
  double cy() const { return y + h / 2; }
  bool surrounds(const Rect& o) const { return x < o.x && y < o.y && x + w > o.x + o.w && y + h > o.y + o.h; }
};

Rect rect_of(const Json& node) {
  const Json& r = node["rect"];
  return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

bool has_component(const Json& node, const std::string& type) {
  for (const Json& c : node["components"])
    if (c.value("type", "") == type) return true;
  return false;
}

struct Focus : ::testing::Test {
  testsupport::TempDir dir;
  std::unique_ptr<devserver::DevServer> server = testsupport::start_devserver(dir.path() / "server");
  std::unique_ptr<AppProcess> app;

  void start() {
    ASSERT_TRUE(server);
    app = std::make_unique<AppProcess>(
        dir.path(), std::vector<std::string>{"--automation", "--headless", "--server-port", std::to_string(server->port())});
    ASSERT_EQ(ask({{"cmd", "frames"}, {"count", 2}})["ok"], true) << app->errors();
  }
  Json ask(const Json& request) { return app->ask(request); }
  Json tree() { return ask({{"cmd", "tree"}}); }
  void advance(double seconds) { ask({{"cmd", "advance"}, {"seconds", seconds}}); }
  void key(const std::string& name) {
    ASSERT_EQ(ask({{"cmd", "key"}, {"name", name}})["ok"], true) << name;
    ask({{"cmd", "frames"}, {"count", 1}});
  }
  // A window's focused button is pressed a moment after the key.
  void press_focused() {
    key("Space");
    advance(0.5);
  }
  // Waits, on real loopback, for a shown node whose path ends with `suffix`: up to 20 s of real
  // time, which a loaded machine's server replies and downloads may take.
  std::string wait_for(const std::string& suffix) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      const Json t = tree();
      for (const Json& n : t["nodes"]) {
        const std::string path = n.value("path", "");
        if (n.value("shown", false) && path.ends_with(suffix)) return path;
      }
      advance(0.1);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
  }
  Rect rect(const std::string& path) {
    const Json t = tree();
    const Json* n = node_at(t, path);
    return n ? rect_of(*n) : Rect{};
  }

  // --- home: the thumbnails and the top bar --------------------------------------------------------

  std::string thumb(int i) { return std::string(kThumbs) + (i == 0 ? "thumb" : "thumb[" + std::to_string(i) + "]"); }
  bool home_frame_around(const std::string& path) {
    const Json t = tree();
    const Json* frame = node_at(t, kHomeFrame);
    const Json* target = node_at(t, path);
    return frame && target && (*frame)["shown"] == true && rect_of(*frame).surrounds(rect_of(*target));
  }
  // The shown buttons of the top bar, the house banner's included.
  std::vector<std::string> top_bar_buttons() {
    std::vector<std::string> out;
    const Json t = tree();
    for (const Json& n : t["nodes"]) {
      const std::string path = n.value("path", "");
      if (path.starts_with(std::string(kHome) + "/top_bar/") && n.value("shown", false) && has_component(n, "Button"))
        out.push_back(path);
    }
    return out;
  }

  // --- windows: the console focus --------------------------------------------------------------

  // The element the console frame is on, or "" when no frame is shown.
  std::string console_focused() {
    const std::string suffix = std::string("/") + kFrameName;
    const Json t = tree();
    for (const Json& n : t["nodes"]) {
      const std::string path = n.value("path", "");
      if (n.value("shown", false) && path.ends_with(suffix)) return path.substr(0, path.size() - suffix.size());
    }
    return "";
  }
  // Every tint under `window` (the frame's own left out), by path.
  std::map<std::string, Json> tints(const std::string& window) {
    std::map<std::string, Json> out;
    const Json t = tree();
    for (const Json& n : t["nodes"]) {
      const std::string path = n.value("path", "");
      if (!path.starts_with(window) || path.find(kFrameName) != std::string::npos) continue;
      for (const Json& c : n["components"])
        if (c.contains("tint")) out[path + "#" + c.value("type", "")] = c["tint"];
    }
    return out;
  }
  // What a pointer can press in the window: its shown, interactable buttons that a tap reaches
  // (the list's rows scrolled out of view included, which the focus scrolls to).
  std::set<std::string> pressable(const std::string& window) {
    std::set<std::string> out;
    const Json t = tree();
    for (const Json& n : t["nodes"]) {
      const std::string path = n.value("path", "");
      if (!path.starts_with(window + "/") || !n.value("shown", false)) continue;
      for (const Json& c : n["components"])
        if (c.value("type", "") == "Button" && c.value("interactable", false)) out.insert(path);
    }
    return out;
  }
  // The first shown row of the window's list.
  std::string first_row(const std::string& window) {
    const std::string content = window + "/card/body/list/view/content/";
    const Json t = tree();
    for (const Json& n : t["nodes"]) {
      const std::string path = n.value("path", "");
      if (n.value("shown", false) && path.starts_with(content) && path.find('/', content.size()) == std::string::npos)
        return path;
    }
    return "(no row)";
  }
  bool shows_text(const std::string& text) {
    const Json t = tree();
    for (const Json& n : t["nodes"]) {
      if (!n.value("shown", false)) continue;
      for (const Json& c : n["components"])
        if (c.value("type", "") == "TextLabel" && c.value("text", "") == text) return true;
    }
    return false;
  }
  // The form may wait for the server's reply, over real loopback.
  bool wait_for_text(const std::string& text) {
    for (int i = 0; i < 100; ++i) {
      if (shows_text(text)) return true;
      advance(0.1);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // Walks the focus ring with the down arrow from where it is until it comes back, checking at
  // each step that no colour of the window changed; what the frame was on, in order.
  std::vector<std::string> walk_ring(const std::string& window) {
    const std::map<std::string, Json> colours = tints(window);
    std::vector<std::string> seen{console_focused()};
    for (int i = 0; i < 60; ++i) {
      key("DownArrow");
      const std::string now = console_focused();
      EXPECT_EQ(tints(window), colours) << "a colour changed with the focus on " << now;
      if (now == seen.front()) break;
      seen.push_back(now);
    }
    return seen;
  }
};

// The first press shows the frame on the first thumbnail; the next one moves it. Up from each
// column of the top row reaches the top bar's button nearest to that thumbnail.
TEST_F(Focus, TheFirstArrowShowsTheFrameAndUpFromEveryColumnReachesTheTopBar) {
  start();
  ASSERT_FALSE(wait_for("top_bar/banner_area/banner_ads").empty()) << "no house banner\n" << app->errors();
  key("RightArrow");
  EXPECT_TRUE(home_frame_around(thumb(0))) << "the first press moved the frame it showed";
  key("RightArrow");
  EXPECT_TRUE(home_frame_around(thumb(1)));

  const std::vector<std::string> bar = top_bar_buttons();
  ASSERT_GE(bar.size(), 2u);
  for (int column = 0; column < 5; ++column) {
    for (int i = 0; i < 5; ++i) key("LeftArrow");  // to the first column of the top row
    ASSERT_TRUE(home_frame_around(thumb(0))) << column;
    for (int i = 0; i < column; ++i) key("RightArrow");
    const Rect from = rect(thumb(column));
    ASSERT_TRUE(home_frame_around(thumb(column)));
    std::string nearest;
    double best = 1e9;
    for (const std::string& b : bar) {
      const Rect r = rect(b);
      const double d = std::hypot(r.cx() - from.cx(), r.cy() - from.cy());
      if (d < best) best = d, nearest = b;
    }
    key("UpArrow");
    EXPECT_TRUE(home_frame_around(nearest)) << "up from column " << column << " did not reach " << nearest;
    key("DownArrow");  // back into the grid's top row
  }
  ask({{"cmd", "quit"}});
}

// Each window is opened with the pointer, then driven with the keys alone.
struct WindowCase {
  const char* name;
  const char* window;  // the window's path
  std::function<void(Focus&)> open;
  std::vector<std::string> buttons;  // among what a pointer can press there
  int windows = 1;                    // how many it opens, closed again with the back key
};

// In the settings box (with a stored track, so its row has a delete button, and the gamepads'
// rows with their on and off buttons), the house ad, the share window, the developer's apps and the
// grown-up gate, the focus reaches every button a
// pointer can press and never changes a colour; the first key in a window shows the frame on its
// first element; the row buttons do what they show.
TEST_F(Focus, InAWindowTheFocusReachesEveryButtonAndKeepsTheirColours) {
  std::filesystem::create_directories(dir.path() / "tolvek-colouring" / "data");
  std::ofstream(dir.path() / "tolvek-colouring" / "data" / "music_bk", std::ios::binary) << "a stored track";
  start();
  ASSERT_FALSE(wait_for("top_bar/banner_area/banner_ads").empty()) << app->errors();
  const WindowCase cases[] = {
      {"settings", "Canvas/Box Setting",
       [](Focus& f) { f.ask({{"cmd", "tap"}, {"at", "Canvas/panel_home/top_bar/btn_setting"}}); },
       {"setting_login/extensions/box_extension", "setting_login/extensions/box_extension[1]",
        "list_bk_music/extensions/box_extension", "gamepad_control/extensions/box_extension",
        "gamepad_control[1]/extensions/box_extension"}},
      {"house ad", "Canvas/window_ads_doe",
       [](Focus& f) {
         for (int i = 0; i < 3; ++i) {  // the fifth interstitial request opens the house ad
           f.ask({{"cmd", "tap"}, {"at", f.thumb(0)}});
           f.advance(0.5);
           if (i < 2) f.ask({{"cmd", "key"}, {"name", "Escape"}});
           f.advance(0.5);
         }
         f.advance(11);  // its timer
       },
       {"body/buttons/download", "header/close"},
       2},  // the ad, then the painting screen under it
      {"share", "Canvas/Tolvek Window",
       [](Focus& f) { f.ask({{"cmd", "tap"}, {"at", "Canvas/panel_home/top_bar/btn_share"}}); },
       {"area_all_item_share/item_share", "area_all_item_share/item_share[1]", "buttons/btn_close"}},
      {"the developer's apps", "Canvas/Tolvek Window",
       [](Focus& f) {
         f.ask({{"cmd", "tap"}, {"at", "Canvas/panel_home/top_bar/btn_setting"}});
         f.advance(0.5);
         const std::string row = "Canvas/Box Setting/card/body/list/view/content/Item_Box";  // more apps
         for (int i = 0; i < 40 && f.console_focused() != row; ++i) f.key("DownArrow");
         f.press_focused();
       },
       {"content/item_app/btn_link", "content/item_app/btn_share", "content/item_app[1]/btn_share"},
       2},
      {"the grown-up gate before rating", "Canvas/Tolvek Window",
       [](Focus& f) { f.ask({{"cmd", "tap"}, {"at", "Canvas/panel_home/top_bar/btn_rate"}}); },
       {"buttons/done", "buttons/cancel"},
       2},
  };
  bool console_on = false;
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.open(*this);
    advance(0.5);
    ASSERT_FALSE(wait_for(c.window).empty()) << app->errors();
    ASSERT_FALSE(wait_for(c.buttons.front()).empty()) << "its list came";
    if (!console_on) {
      EXPECT_EQ(console_focused(), "") << "no frame before a key is used";
      const std::map<std::string, Json> colours = tints(c.window);
      key("DownArrow");
      console_on = true;
      EXPECT_EQ(console_focused(), first_row(c.window)) << "the first key moved the frame it showed";
      EXPECT_EQ(tints(c.window), colours);
      // The settings box again, now with the gamepads' rows.
      ask({{"cmd", "key"}, {"name", "Escape"}});
      advance(0.5);
      c.open(*this);
      advance(0.5);
    }
    const std::set<std::string> buttons = pressable(c.window);
    for (const std::string& b : c.buttons) {
      EXPECT_EQ(std::count_if(buttons.begin(), buttons.end(), [&](const std::string& p) { return p.ends_with("/" + b); }), 1)
          << "no button " << b;
    }
    const std::vector<std::string> ring = walk_ring(c.window);
    const std::set<std::string> reached(ring.begin(), ring.end());
    for (const std::string& p : buttons) EXPECT_TRUE(reached.count(p)) << "out of the keys' reach: " << p;
    for (int i = 0; i < c.windows; ++i) {
      ask({{"cmd", "key"}, {"name", "Escape"}});
      advance(0.5);
    }
  }

  // The account row's first button opens the sign-up form.
  ASSERT_EQ(ask({{"cmd", "tap"}, {"at", "Canvas/panel_home/top_bar/btn_setting"}})["ok"], true) << "a window is left open";
  advance(0.5);
  const std::string sign_up = "Canvas/Box Setting/card/body/list/view/content/setting_login/extensions/box_extension";
  for (int i = 0; i < 40 && console_focused() != sign_up; ++i) key("DownArrow");
  ASSERT_EQ(console_focused(), sign_up);
  press_focused();
  EXPECT_TRUE(wait_for_text("Create account")) << console_focused();
  EXPECT_FALSE(console_focused().starts_with("Canvas/Box Setting/")) << "the focus went on to the form";
  ask({{"cmd", "quit"}});
}

}  // namespace
