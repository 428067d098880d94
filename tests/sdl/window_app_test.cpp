// The game's window as a player meets it: the size and place it had when the app ended come back
// at the next start (fitted on the display), F11 goes into full screen and out, and a HiDPI
// screen shows the same layout at twice the pixels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_library.h"
#include "platform/sdl/window_placement.h"
#include "tests/sdl/app_driver.h"
#include "tests/sdl/app_process.h"
#include "tests/sdl/virtual_display.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using testsupport::AppProcess;
using testsupport::node_at;

constexpr const char* kSettingButton = "Canvas/panel_home/top_bar/btn_setting";

// True when the test ran under xvfb-run instead (and that run's outcome is recorded).
bool ran_on_virtual_display(const char* test_name) {
  if (getenv("DISPLAY")) return false;
  // The window draws through the display's OpenGL driver, which keeps memory for the process's
  // life; its leaks cannot be told from ours by library (every other test checks ours).
  const char* asan = getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
  int status = -1;
  if (!testsupport::rerun_under_xvfb(test_name, status)) {
    ADD_FAILURE() << "no DISPLAY, and xvfb-run (package xvfb) cannot be started";
  } else {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run under xvfb-run failed";
  }
  return true;
}

// True when the test ran instead on a bare virtual X server of `screen`, with no window manager,
// as a kiosk or a fresh virtual display is (and that run's outcome is recorded).
bool ran_on_bare_display(const char* test_name, const std::string& screen) {
  constexpr const char* kMarker = "TOLVEK_TEST_BARE_DISPLAY";
  if (getenv(kMarker)) return false;
  const char* asan = getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
  setenv(kMarker, screen.c_str(), 1);
  int status = -1;
  if (!testsupport::rerun_under_xvfb(test_name, status, screen)) {
    ADD_FAILURE() << "xvfb-run (package xvfb) cannot be started";
  } else {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run under xvfb-run failed";
  }
  unsetenv(kMarker);
  return true;
}

// A window manager on the virtual display for as long as this lives: openbox, which carries out the
// desktop's full-screen requests (`wmctrl -b add,fullscreen`, as a window manager's own key does).
class WindowManager {
 public:
  WindowManager() {
    // It answers `wmctrl -m` once it manages the display; one that gave up at once (a display
    // that was not taking clients yet) is started again.
    for (int attempt = 0; attempt < 3 && !ready_; ++attempt) {
      char* argv[] = {const_cast<char*>("openbox"), nullptr};
      if (posix_spawnp(&pid_, "openbox", nullptr, nullptr, argv, environ) != 0) {
        pid_ = -1;
        return;
      }
      for (int i = 0; i < 200 && !ready_; ++i) {
        ready_ = testsupport::run_program({"wmctrl", "-m"}).status == 0;
        if (ready_ || waitpid(pid_, nullptr, WNOHANG) == pid_) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (!ready_ && waitpid(pid_, nullptr, WNOHANG) == 0) break;  // running but not answering
    }
    if (!ready_ && pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) != 0) pid_ = -1;  // already gone
  }
  ~WindowManager() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool ready() const { return ready_; }
  // Asks it, as the desktop would, to change the game window's state ("add,fullscreen").
  static bool set_state(const std::string& change) {
    return testsupport::run_program({"wmctrl", "-r", "Tolvek Colouring", "-b", change}).status == 0;
  }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

// The game in a window, in real time, taking commands.
struct WindowedGame {
  WindowedGame(const std::filesystem::path& dir, std::vector<std::string> options = {})
      : app(dir, with_automation(std::move(options))) {}
  static std::vector<std::string> with_automation(std::vector<std::string> options) {
    options.insert(options.begin(), "--automation");
    return options;
  }
  // The "window" answer once `wanted` holds for it (the desktop answers in its own time), or the
  // last one.
  Json window_when(const std::function<bool(const Json&)>& wanted) {
    Json w;
    for (int i = 0; i < 500; ++i) {
      w = app.ask({{"cmd", "window"}});
      if (!w.is_object() || wanted(w)) break;
      app.ask({{"cmd", "frames"}, {"count", 1}});
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return w;
  }
  Json window_once_fullscreen(bool on) {
    return window_when([on](const Json& w) { return w["fullscreen"] == on; });
  }
  // Full screen, and the frame follows: drawn at the display's size, the scene laid out on it.
  void expect_full_screen_on(const SDL_Rect& display) {
    const Json full = window_once_fullscreen(true);
    ASSERT_EQ(full["fullscreen"], true) << full;
    EXPECT_EQ(full["window"], Json::array({display.w, display.h})) << full;
    EXPECT_EQ(full["drawable"], full["window"]) << full;
    const Json canvas = app.ask({{"cmd", "tree"}, {"path", "Canvas"}});
    const Json* node = node_at(canvas, "Canvas");
    ASSERT_TRUE(node);
    EXPECT_EQ((*node)["rect"], Json::array({0.0, 0.0, double(display.w), double(display.h)}));
  }
  bool quit() {
    app.ask({{"cmd", "quit"}});
    const int status = app.wait_exit();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  AppProcess app;
};

// What the app draws now, as its "screenshot" writes it.
std::shared_ptr<Image> screenshot(AppProcess& app, const std::filesystem::path& file) {
  return app.ask({{"cmd", "screenshot"}, {"path", file.string()}})["ok"] == true ? testsupport::png_file(file) : nullptr;
}

std::filesystem::path placement_file(const testsupport::TempDir& dir) {
  return dir.path() / "tolvek-colouring" / "window.json";
}

SDL_Rect usable_display() {
  SdlSubsystems sdl(SDL_INIT_VIDEO);
  SDL_Rect r{};
  SDL_GetDisplayUsableBounds(0, &r);
  return r;
}

TEST(WindowApp, TheWindowsSizeAndPlaceAreKeptForTheNextStartAndFittedOnTheDisplay) {
  if (ran_on_virtual_display("WindowApp.TheWindowsSizeAndPlaceAreKeptForTheNextStartAndFittedOnTheDisplay")) return;
  testsupport::TempDir dir;
  {
    WindowedGame game(dir.path());
    const Json resized = game.app.ask({{"cmd", "resize"}, {"width", 900}, {"height", 600}, {"x", 40}, {"y", 30}});
    ASSERT_EQ(resized["ok"], true) << resized << game.app.errors();
    EXPECT_EQ(resized["drawable"], Json::array({900, 600}));
    ASSERT_TRUE(game.quit()) << game.app.errors();
  }
  {
    WindowedGame game(dir.path());
    const Json w = game.app.ask({{"cmd", "window"}});
    EXPECT_EQ(w["window"], Json::array({900, 600})) << w;
    EXPECT_EQ(w["position"], Json::array({40, 30})) << w;
    ASSERT_TRUE(game.quit());
  }
  {
    WindowedGame game(dir.path(), {"--size", "700x500"});
    EXPECT_EQ(game.app.ask({{"cmd", "window"}})["window"], Json::array({700, 500})) << "an asked size wins";
    ASSERT_TRUE(game.quit());
  }
  // Kept on a larger display, or one that stood elsewhere: the window comes up wholly on this one.
  std::ofstream(placement_file(dir)) << R"({"x":-9000,"y":40,"width":5000,"height":4000,"fullscreen":false})";
  const SDL_Rect display = usable_display();
  ASSERT_GT(display.w, 0);
  WindowedGame game(dir.path());
  const Json w = game.app.ask({{"cmd", "window"}});
  EXPECT_EQ(w["window"], Json::array({display.w, display.h})) << w;
  EXPECT_EQ(w["position"], Json::array({display.x, display.y})) << w;
  EXPECT_EQ(w["drawable"], w["window"]) << "the frame follows the window";
  ASSERT_TRUE(game.quit());
}

TEST(WindowApp, AKeptWindowTooSmallToPlayInOpensAtTheSmallestThatIs) {
  if (ran_on_virtual_display("WindowApp.AKeptWindowTooSmallToPlayInOpensAtTheSmallestThatIs")) return;
  testsupport::TempDir dir;
  std::filesystem::create_directories(placement_file(dir).parent_path());
  std::ofstream(placement_file(dir)) << R"({"x":50,"y":40,"width":1,"height":1,"fullscreen":false})";
  WindowedGame game(dir.path());
  const Json w = game.app.ask({{"cmd", "window"}});
  EXPECT_EQ(w["window"], Json::array({kMinKeptWindowSize.width, kMinKeptWindowSize.height})) << w;
  EXPECT_EQ(w["drawable"], w["window"]) << "the frame follows the window";
  ASSERT_TRUE(game.quit());
}

TEST(WindowApp, F11EntersAndLeavesFullScreenAndTheWindowedSizeIsTheOneKept) {
  if (ran_on_virtual_display("WindowApp.F11EntersAndLeavesFullScreenAndTheWindowedSizeIsTheOneKept")) return;
  WindowManager manager;
  ASSERT_TRUE(manager.ready()) << "openbox and wmctrl are needed (scripts/install-deps.sh installs them)";
  testsupport::TempDir dir;
  const SDL_Rect display = usable_display();
  Json place;
  {
    WindowedGame game(dir.path(), {"--size", "900x600"});
    ASSERT_EQ(game.app.ask({{"cmd", "key"}, {"name", "F11"}})["ok"], true) << game.app.errors();
    game.expect_full_screen_on(display);
    const auto shot = screenshot(game.app, dir.path() / "full.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), display.w);
    EXPECT_EQ(shot->height(), display.h);
    const Json refused = game.app.ask({{"cmd", "resize"}, {"width", 800}, {"height", 500}});
    EXPECT_EQ(refused["ok"], false) << "a full-screen window is not resized: " << refused;

    game.app.ask({{"cmd", "key"}, {"name", "F11"}});
    const Json windowed = game.window_once_fullscreen(false);
    EXPECT_EQ(windowed["window"], Json::array({900, 600})) << "leaving full screen gives the size back: " << windowed;
    place = windowed["position"];
    game.app.ask({{"cmd", "key"}, {"name", "F11"}});
    ASSERT_EQ(game.window_once_fullscreen(true)["fullscreen"], true);
    ASSERT_TRUE(game.quit()) << game.app.errors();
  }
  const auto kept = read_window_placement(placement_file(dir));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->size, (ScreenSize{900, 600})) << "the windowed size, not the display's";
  EXPECT_TRUE(kept->fullscreen);

  // It starts again in full screen, and leaving it gives the windowed size and place.
  WindowedGame game(dir.path());
  EXPECT_EQ(game.window_once_fullscreen(true)["fullscreen"], true);
  game.app.ask({{"cmd", "key"}, {"name", "F11"}});
  const Json again = game.window_once_fullscreen(false);
  EXPECT_EQ(again["window"], Json::array({900, 600})) << again;
  EXPECT_EQ(again["position"], place) << again;
  ASSERT_TRUE(game.quit());
}

TEST(WindowApp, TheDesktopsOwnFullScreenIsFollowedAndF11LeavesIt) {
  if (ran_on_virtual_display("WindowApp.TheDesktopsOwnFullScreenIsFollowedAndF11LeavesIt")) return;
  WindowManager manager;
  ASSERT_TRUE(manager.ready()) << "openbox and wmctrl are needed (scripts/install-deps.sh installs them)";
  testsupport::TempDir dir;
  const SDL_Rect display = usable_display();
  WindowedGame game(dir.path(), {"--size", "900x600"});
  ASSERT_EQ(game.window_when([](const Json& w) { return w["window"] == Json::array({900, 600}); })["ok"], true)
      << game.app.errors();
  ASSERT_TRUE(WindowManager::set_state("add,fullscreen"));
  game.expect_full_screen_on(display);

  game.app.ask({{"cmd", "key"}, {"name", "F11"}});
  const Json left = game.window_once_fullscreen(false);
  EXPECT_EQ(left["window"], Json::array({900, 600})) << "F11 leaves it: " << left;
  ASSERT_TRUE(game.quit());
  const auto kept = read_window_placement(placement_file(dir));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->size, (ScreenSize{900, 600}));
  EXPECT_FALSE(kept->fullscreen);

  // The next start puts it where it was (its title bar included: the window does not creep).
  WindowedGame next(dir.path());
  const Json w = next.window_when([&](const Json& w) { return w["position"] == left["position"]; });
  EXPECT_EQ(w["position"], left["position"]) << w;
  ASSERT_TRUE(next.quit());
}

// On a bare X server of exactly the game's first size the window covers the display from the
// start; full screen is what the player asks for with F11, and only that is kept.
TEST(WindowApp, AWindowOfTheDisplaysSizeIsFullScreenOnlyWhenThePlayerAsksForIt) {
  if (ran_on_bare_display("WindowApp.AWindowOfTheDisplaysSizeIsFullScreenOnlyWhenThePlayerAsksForIt", "1280x720x24")) return;
  const struct {
    bool resized_back;  // made smaller and given the display's size again first
    int f11_presses;
    bool fullscreen;
  } cases[] = {{false, 0, false}, {false, 1, true}, {false, 2, false}, {true, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("F11 pressed " + std::to_string(c.f11_presses) + " times" + (c.resized_back ? ", resized back" : ""));
    testsupport::TempDir dir;
    {
      WindowedGame game(dir.path());
      const Json first = game.window_when([](const Json& w) { return w["window"] == Json::array({1280, 720}); });
      ASSERT_EQ(first["window"], Json::array({1280, 720})) << first << game.app.errors();
      for (const int width : {c.resized_back ? 1000 : 1280, 1280}) {
        const Json resized = game.app.ask({{"cmd", "resize"}, {"width", width}, {"height", width * 9 / 16}});
        ASSERT_EQ(resized["ok"], true) << "a window of the display's size is no full screen: " << resized;
      }
      for (int i = 0; i < c.f11_presses; ++i) ASSERT_EQ(game.app.ask({{"cmd", "key"}, {"name", "F11"}})["ok"], true);
      const Json w = game.window_once_fullscreen(c.fullscreen);
      EXPECT_EQ(w["fullscreen"], c.fullscreen) << w;
      EXPECT_EQ(w["window"], Json::array({1280, 720})) << w;
      ASSERT_TRUE(game.quit()) << game.app.errors();
    }
    const auto kept = read_window_placement(placement_file(dir));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->fullscreen, c.fullscreen);
    EXPECT_EQ(kept->size, (ScreenSize{1280, 720}));
    WindowedGame next(dir.path());
    EXPECT_EQ(next.window_once_fullscreen(c.fullscreen)["fullscreen"], c.fullscreen) << "as it ended";
    ASSERT_TRUE(next.quit());
  }
}

// Headless at a display scale of 2 (what a HiDPI display gives): the window is 640x360 units, the
// scene is laid out and drawn on 1280x720 pixels exactly as on a 1280x720 screen at scale 1, and a
// tap given in window units lands on the button under it.
TEST(WindowApp, AtTwiceTheScaleTheSameLayoutIsDrawnAtTwiceThePixels) {
  testsupport::TempDir dir;
  for (const char* sub : {"scaled", "plain"}) std::filesystem::create_directories(dir.path() / sub);
  AppProcess scaled(dir.path() / "scaled", {"--automation", "--headless", "--size", "640x360", "--scale", "2"});
  AppProcess plain(dir.path() / "plain", {"--automation", "--headless", "--size", "1280x720"});
  const Json w = scaled.ask({{"cmd", "window"}});
  ASSERT_EQ(w["ok"], true) << scaled.errors();
  EXPECT_EQ(w["window"], Json::array({640, 360}));
  EXPECT_EQ(w["drawable"], Json::array({1280, 720}));
  EXPECT_EQ(w["scale"], 2.0);
  scaled.ask({{"cmd", "frames"}, {"count", 2}});
  plain.ask({{"cmd", "frames"}, {"count", 2}});
  const Json scaled_tree = scaled.ask({{"cmd", "tree"}, {"path", kSettingButton}});
  const Json plain_tree = plain.ask({{"cmd", "tree"}, {"path", kSettingButton}});
  const Json* button = node_at(scaled_tree, kSettingButton);
  const Json* same = node_at(plain_tree, kSettingButton);
  ASSERT_TRUE(button && same);
  EXPECT_EQ((*button)["rect"], (*same)["rect"]);

  const auto shot = screenshot(scaled, dir.path() / "scaled.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 1280);
  EXPECT_EQ(shot->height(), 720);

  const Json& r = (*button)["rect"];
  const double x = r[0].get<double>() + r[2].get<double>() / 2, y = r[1].get<double>() + r[3].get<double>() / 2;
  const Json tapped = scaled.ask({{"cmd", "tap"}, {"at", Json::object({{"window", Json::array({x / 2, (720 - y) / 2})}})}});
  ASSERT_EQ(tapped["ok"], true) << tapped;
  EXPECT_NEAR(tapped["at"][0].get<double>(), x, 1.0);
  EXPECT_NEAR(tapped["at"][1].get<double>(), y, 1.0);
  const Json off = scaled.ask({{"cmd", "tap"}, {"at", Json::object({{"window", Json::array({700, 10})}})}});
  EXPECT_NE(off.value("error", "").find("off the 640x360 window"), std::string::npos) << off;
  testsupport::AppDriver player{scaled, {}};
  EXPECT_NE(player.wait_for("Canvas/Box Setting"), "") << "the settings box opens";
}

}  // namespace
}  // namespace platform
