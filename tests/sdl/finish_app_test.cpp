// The real game, started as the built program with --automation --headless against the real
// development server: finishing a picture is celebrated and leads on to the next picture or home,
// by pointer, keyboard and back key; a finished picture stays finished when it is opened again,
// so the level rises again only after a reset.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/art_paths.h"
#include "platform/base/json.h"
#include "tests/sdl/app_process.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using testsupport::AppProcess;
using testsupport::label_text;
using testsupport::node_at;

constexpr const char* kLevelLabel = "Canvas/panel_home/top_bar/level_badge/value/text";
constexpr const char* kSlider = "Canvas/panel_play/slider_done";
constexpr const char* kReset = "Canvas/panel_play/menu_left/btn_reset";

// The kind and the number of regions of each picture of the shipped catalogue.
struct CataloguePicture {
  bool pour = false;
  int regions = 0;
};
std::vector<CataloguePicture> catalogue() {
  std::ifstream in(colouring::assets_dir() / "pictures" / "catalogue.json");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const Json list = parse_json(text).value_or(Json());
  std::vector<CataloguePicture> out;
  for (const Json& p : list) out.push_back({p["kind"] == "pour", p.value("regions", 0)});
  return out;
}
int first_pour(const std::vector<CataloguePicture>& pictures) {
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (pictures[i].pour) return int(i);
  }
  return -1;
}

std::string thumb(int index) {
  const std::string grid = "Canvas/panel_home/thumbs_view/thumbs/thumb";
  return index == 0 ? grid : grid + "[" + std::to_string(index) + "]";
}
std::string stage(int index) { return "Canvas/picture_stage/pic_" + std::to_string(index); }
std::string region(int index, int r) { return stage(index) + "/r" + std::to_string(r); }

class FinishApp : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = testsupport::start_devserver(dir_.path() / "server");
    ASSERT_TRUE(server_);
    pictures_ = catalogue();
    picture_ = first_pour(pictures_);
    ASSERT_GE(picture_, 0) << "the catalogue has no pour picture";
    regions_ = pictures_[std::size_t(picture_)].regions;
    ASSERT_GT(regions_, 4);
  }

  void start() {
    app_ = std::make_unique<AppProcess>(dir_.path(), std::vector<std::string>{"--automation", "--headless", "--server-port",
                                                                              std::to_string(server_->port())});
    ASSERT_TRUE(app_->started());
    ok({{"cmd", "frames"}, {"count", 2}});
  }
  void restart() {
    ok({{"cmd", "quit"}});
    const int status = app_->wait_exit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << app_->errors();
    start();
  }
  void TearDown() override {
    if (app_ && app_->started()) app_->ask({{"cmd", "quit"}});
  }

  Json ok(const Json& request) {
    const Json answer = app_->ask(request);
    EXPECT_EQ(answer["ok"], true) << request << " -> " << answer << "\n" << app_->errors();
    return answer;
  }
  void tap(const std::string& at) { ok({{"cmd", "tap"}, {"at", at}}); }
  void key(const std::string& name) { ok({{"cmd", "key"}, {"name", name}}); }
  // The back key until the home screen shows: once over the celebration (it closes), once more
  // from the painting screen.
  void go_home() {
    for (int i = 0; i < 2 && !shown("Canvas/panel_home"); ++i) key("Escape");
  }
  // Taps the picture's thumbnail, scrolling the grid down to it as a player would.
  void open(int picture) {
    for (int i = 0; i < 8; ++i) {
      if (app_->ask({{"cmd", "tap"}, {"at", thumb(picture)}})["ok"] == true) break;
      ok({{"cmd", "drag"}, {"from", {640, 150}}, {"to", {640, 550}}, {"steps", 8}});
    }
    ASSERT_TRUE(shown(stage(picture))) << "picture " << picture << " did not open";
  }
  void fill(int picture, const std::vector<int>& regions) {
    for (int r : regions) tap(region(picture, r));
  }
  void fill_all(int picture) {
    for (int r = 1; r <= pictures_[std::size_t(picture)].regions; ++r) tap(region(picture, r));
  }

  // The path of the open celebration window ("Canvas/Window Finished"), or "" when none is open.
  std::string finish_window() {
    const Json tree = app_->ask({{"cmd", "tree"}});
    for (const Json& node : tree["nodes"]) {
      if (!node.value("shown", false)) continue;
      for (const Json& c : node["components"]) {
        if (c["type"] == "colouring::Finish_Window") return node["path"].get<std::string>();
      }
    }
    return "";
  }
  Json node(const std::string& path) {
    const Json tree = app_->ask({{"cmd", "tree"}, {"path", path}});
    const Json* found = node_at(tree, path);
    return found ? *found : Json();
  }
  bool shown(const std::string& path) { return node(path).value("shown", false); }
  // The component of that type on the node, or null.
  Json component(const std::string& path, const std::string& type) {
    const Json found = node(path);
    for (const Json& c : found["components"]) {
      if (c["type"] == type) return c;
    }
    return Json();
  }
  double bar() { return component(kSlider, "Slider").value("value", -1.0); }
  Json level() { return app_->ask({{"cmd", "pref"}, {"key", "level"}})["value"]; }
  std::string home_level() { return label_text(app_->ask({{"cmd", "tree"}}), kLevelLabel); }

  testsupport::TempDir dir_;
  std::unique_ptr<devserver::DevServer> server_;
  std::unique_ptr<AppProcess> app_;
  std::vector<CataloguePicture> pictures_;
  int picture_ = -1;
  int regions_ = 0;
};

TEST_F(FinishApp, TheLastRegionBringsACelebrationWithACheerAndTheNewLevel) {
  start();
  open(picture_);
  for (int r = 1; r < regions_; ++r) tap(region(picture_, r));
  EXPECT_EQ(finish_window(), "") << "not finished yet";
  tap(region(picture_, regions_));
  const std::string window = finish_window();
  ASSERT_NE(window, "") << "finishing the picture shows nothing\n" << app_->errors();
  EXPECT_EQ(label_text(app_->ask({{"cmd", "tree"}, {"path", window}}), window + "/card/body/level_badge/value/text"), "1");
  EXPECT_EQ(component(window, "AudioSource").value("playing", false), true) << "no cheer";
  EXPECT_TRUE(shown(window + "/confetti"));
  EXPECT_TRUE(shown(stage(picture_))) << "the celebration is over the picture";
  EXPECT_EQ(level(), 1);
  ok({{"cmd", "advance"}, {"seconds", 4}});
  EXPECT_FALSE(shown(window + "/confetti")) << "the confetti has fallen";
  EXPECT_EQ(finish_window(), window) << "the card waits for the player's choice";
}

// Each way on from the celebration, by pointer, keyboard and back key.
TEST_F(FinishApp, TheCelebrationLeadsToTheNextPictureOrHome) {
  ASSERT_LT(picture_ + 1, int(pictures_.size()));
  struct WayOn {
    const char* name;
    std::vector<Json> requests;  // `{}` in a tap stands for the window's path
    enum { next, home, stay } to;  // stay: the card closes and the finished picture stays open
  };
  const WayOn cases[] = {
      {"Next picture tapped", {{{"cmd", "tap"}, {"at", "/card/body/buttons/btn_next"}}}, WayOn::next},
      {"Home tapped", {{{"cmd", "tap"}, {"at", "/card/body/buttons/btn_home"}}}, WayOn::home},
      {"Return presses the first button", {{{"cmd", "key"}, {"name", "Return"}}}, WayOn::next},
      // The first arrow shows the frame where it is (on "Next picture"), the second moves it.
      {"arrows to Home, then Space",
       {{{"cmd", "key"}, {"name", "DownArrow"}}, {{"cmd", "key"}, {"name", "DownArrow"}}, {{"cmd", "key"}, {"name", "Space"}}},
       WayOn::home},
      {"the back key", {{{"cmd", "key"}, {"name", "Escape"}}}, WayOn::stay},
      {"the keyboard's B", {{{"cmd", "key"}, {"name", "Backspace"}}}, WayOn::stay},
  };
  for (const WayOn& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    open(picture_);
    fill_all(picture_);
    const std::string window = finish_window();
    ASSERT_NE(window, "");
    for (Json request : c.requests) {
      if (request.contains("at")) request["at"] = window + request["at"].get<std::string>();
      ok(request);
    }
    ok({{"cmd", "advance"}, {"seconds", 0.5}});  // a focused button is pressed a moment after its key
    EXPECT_EQ(finish_window(), "") << "the celebration closed";
    if (c.to == WayOn::next) {
      EXPECT_TRUE(shown("Canvas/panel_play"));
      EXPECT_TRUE(shown(stage(picture_ + 1)));
      EXPECT_FALSE(shown(stage(picture_)));
      EXPECT_EQ(bar(), 0) << "the next picture starts afresh";
    } else if (c.to == WayOn::stay) {
      EXPECT_TRUE(shown("Canvas/panel_play"));
      EXPECT_TRUE(shown(stage(picture_))) << "the finished picture stays to be looked at";
      key("Escape");
      EXPECT_TRUE(shown("Canvas/panel_home")) << "a second back key goes home";
    } else {
      EXPECT_TRUE(shown("Canvas/panel_home"));
      EXPECT_EQ(home_level(), "1");
    }
    EXPECT_EQ(level(), 1);
    ok({{"cmd", "quit"}});  // and a fresh game for the next case
    app_->wait_exit();
    app_.reset();
    std::filesystem::remove_all(dir_.path() / "tolvek-colouring");
  }
}

// From the last picture "next" goes round to the start, past the pictures already finished.
TEST_F(FinishApp, NextFromTheLastPictureGoesRoundToTheFirstUnfinishedOne) {
  const int last = int(pictures_.size()) - 1;
  ASSERT_TRUE(pictures_[std::size_t(last)].pour) << "the catalogue's last picture is a pour one";
  int expected = -1;
  for (int i = 0; i < last && expected < 0; ++i) {
    if (i != picture_) expected = i;
  }
  start();
  open(picture_);
  fill_all(picture_);
  go_home();
  open(last);
  fill_all(last);
  const std::string window = finish_window();
  ASSERT_NE(window, "");
  EXPECT_EQ(label_text(app_->ask({{"cmd", "tree"}, {"path", window}}), window + "/card/body/level_badge/value/text"), "2");
  tap(window + "/card/body/buttons/btn_next");
  EXPECT_TRUE(shown(stage(expected))) << "picture " << expected << " should be open";
  EXPECT_FALSE(shown(stage(picture_))) << "the finished first picture is passed over";
}

// However a picture was left, it is found again with its progress on the bar, and only the
// presses it still lacks finish it; a finished one needs a reset before it counts again.
TEST_F(FinishApp, APictureOpenedAgainKeepsItsProgressAndAFinishedOneRaisesTheLevelOnlyAfterAReset) {
  struct Visit {
    const char* name;
    std::vector<int> presses;  // regions pressed on the first visit; 0 stands for every region
    bool restart;              // the game is started again before the picture is opened again
    bool reset;                // reset on opening again
    double bar;                // the bar on opening again (before a reset)
    int level_after;           // after the presses that bring the bar to its end
  };
  const int n = regions_;
  const Visit cases[] = {
      {"finished, then home and back", {0}, false, false, double(n), 1},
      {"finished, then a restart", {0}, true, false, double(n), 1},
      {"finished, then a reset", {0}, false, true, double(n), 2},
      {"four regions coloured, then a restart", {1, 2, 3, 4}, true, false, 4, 1},
      {"one region pressed four times", {1, 1, 1, 1}, false, false, 4, 1},
  };
  for (const Visit& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    open(picture_);
    if (c.presses == std::vector<int>{0}) {
      fill_all(picture_);
    } else {
      fill(picture_, c.presses);
    }
    go_home();
    ASSERT_TRUE(shown("Canvas/panel_home"));
    if (c.restart) restart();
    open(picture_);
    EXPECT_EQ(bar(), c.bar);
    const int level_before = level().is_number() ? level().get<int>() : 0;
    if (c.reset) {
      tap(kReset);
      EXPECT_EQ(bar(), 0);
    }
    // The presses the bar lacks, all on one region; on a full bar, as many as a whole picture takes.
    const int missing = n - int(bar());
    for (int i = 0; i < (missing > 0 ? missing : n); ++i) tap(region(picture_, 1));
    EXPECT_EQ(level(), c.level_after) << "level " << level_before << " before, " << missing << " presses missing";
    EXPECT_EQ(bar(), double(n));
    EXPECT_EQ(finish_window() != "", c.level_after > level_before) << "a celebration only with a new level";
    ok({{"cmd", "quit"}});
    app_->wait_exit();
    app_.reset();
    std::filesystem::remove_all(dir_.path() / "tolvek-colouring");
  }
}

}  // namespace
}  // namespace platform
