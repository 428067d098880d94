// The real game, started as the built program with --automation --headless: a player opens a
// picture, taps every region, sees the level rise, and finds it again after a restart.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <deque>
#include <fstream>
#include <map>
#include <string>

#include "game/art_paths.h"
#include "game/direction_step.h"
#include "platform/base/json.h"
#include "tests/sdl/app_process.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using testsupport::AppProcess;
using testsupport::label_text;
using testsupport::node_at;

// The text node of the level badge; the tests compare it as a string, "0" before a picture is
// completed and "1" after.
constexpr const char* kLevelLabel = "Canvas/panel_home/top_bar/level_badge/value/text";

// An index of -1 means that no picture was found, which the tests assert against before using
// either field.
struct CataloguePicture {
  int index = -1;
  int regions = 0;
};

// The index is the position in the catalogue, which thumb_path and the "pic_" node names are built
// from. A catalogue that does not parse is treated as an empty one and gives the default result.
CataloguePicture first_pour_picture() {
  std::ifstream in(colouring::assets_dir() / "pictures" / "catalogue.json");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const Json catalogue = parse_json(text).value_or(Json());
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    if (catalogue[i]["kind"] == "pour") return {int(i), catalogue[i]["regions"].get<int>()};
  }
  return {};
}

// The first node of a name carries no number: index 0 gives "thumb", index 4 gives "thumb[4]".
std::string thumb_path(int index) {
  const std::string grid = "Canvas/panel_home/thumbs_view/thumbs/thumb";
  return index == 0 ? grid : grid + "[" + std::to_string(index) + "]";
}

// The tree once the first frame has run: the game starts its screens on its first frame.
Json started_tree(AppProcess& app) {
  app.ask({{"cmd", "frames"}, {"count", 1}});
  return app.ask({{"cmd", "tree"}});
}

// The answer is read before waiting, as the process ends after it. WIFEXITED tells a normal exit
// from death by a signal; the exit code counts just in the first case.
void quit(AppProcess& app) {
  EXPECT_EQ(app.ask({{"cmd", "quit"}})["ok"], true);
  const int status = app.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << app.errors();
}

TEST(PlayTheGame, CompletingAPictureRaisesTheLevelAndItIsKeptAfterARestart) {
  const CataloguePicture picture = first_pour_picture();
  ASSERT_GE(picture.index, 0) << "the catalogue has no pour picture";
  testsupport::TempDir dir;
  {
    AppProcess app(dir.path());
    ASSERT_TRUE(app.started());
    const Json home = started_tree(app);
    ASSERT_EQ(home["ok"], true) << home << app.errors();
    EXPECT_EQ(label_text(home, kLevelLabel), "0");

    ASSERT_EQ(app.ask({{"cmd", "tap"}, {"at", thumb_path(picture.index)}})["ok"], true);
    const std::string pic = "Canvas/picture_stage/pic_" + std::to_string(picture.index);
    const Json playing = app.ask({{"cmd", "tree"}, {"path", pic}});
    ASSERT_TRUE(node_at(playing, pic));
    EXPECT_EQ((*node_at(playing, pic))["shown"], true);
    for (int r = 1; r <= picture.regions; ++r) {
      const Json tap = app.ask({{"cmd", "tap"}, {"at", pic + "/r" + std::to_string(r)}});
      ASSERT_EQ(tap["ok"], true) << tap;
    }
    // The regions took the colour chosen at the start: the tray's first.
    const Json after = app.ask({{"cmd", "tree"}});
    const std::string swatch = "Canvas/panel_play/menu_color/tools/paint_tool/swatch";
    ASSERT_TRUE(node_at(after, swatch));
    const Json& first_colour = (*node_at(after, swatch))["components"][0]["tint"];
    EXPECT_NE(first_colour, "#ffffffff");
    for (int r : {1, picture.regions}) {
      const std::string region = pic + "/r" + std::to_string(r);
      EXPECT_EQ((*node_at(after, region))["components"][0]["tint"], first_colour) << region;
    }
    EXPECT_EQ(label_text(after, kLevelLabel), "1");
    EXPECT_EQ(app.ask({{"cmd", "pref"}, {"key", "level"}})["value"], 1);

    // The celebration over the finished picture leads home.
    EXPECT_EQ(app.ask({{"cmd", "tap"}, {"at", "Canvas/Window Finished/card/body/buttons/btn_home"}})["ok"], true);
    const Json back = app.ask({{"cmd", "tree"}, {"path", "Canvas/panel_home"}});
    EXPECT_EQ((*node_at(back, "Canvas/panel_home"))["shown"], true);
    quit(app);
  }
  AppProcess again(dir.path());
  ASSERT_TRUE(again.started());
  EXPECT_EQ(label_text(started_tree(again), kLevelLabel), "1") << again.errors();
  quit(again);
}


// The key presses that take the focus frame from region `from` to region `to`, by the arrows:
// the shortest walk over the steps each arrow makes.
std::vector<const char*> arrow_path(const std::vector<Vec2>& centres, std::size_t from, std::size_t to) {
  const std::pair<const char*, Vec2> arrows[] = {
      {"RightArrow", {1, 0}}, {"LeftArrow", {-1, 0}}, {"UpArrow", {0, 1}}, {"DownArrow", {0, -1}}};
  // Maps a region to the one it was reached from and the key that led there. It also serves as the
  // set of visited regions; the start is entered as its own predecessor.
  std::map<std::size_t, std::pair<std::size_t, const char*>> came_from{{from, {from, nullptr}}};
  std::deque<std::size_t> next{from};
  // The search is breadth first, so the first time a region is entered is by a shortest walk, and
  // it can stop once the target is in.
  while (!next.empty() && !came_from.contains(to)) {
    const std::size_t at = next.front();
    next.pop_front();
    for (const auto& [name, d] : arrows) {
      const auto step = colouring::step_in_direction(centres, at, d);
      if (step && !came_from.contains(*step)) {
        came_from[*step] = {at, name};
        next.push_back(*step);
      }
    }
  }
  std::vector<const char*> keys;
  // Walks back from the target, putting each key in front. If 2 was reached from 1 by DownArrow
  // and 1 from 0 by RightArrow, the result is RightArrow, DownArrow. An unreachable target gives
  // an empty list, as does a target equal to the start.
  for (std::size_t at = to; came_from.contains(to) && at != from; at = came_from[at].first) {
    keys.insert(keys.begin(), came_from[at].second);
  }
  return keys;
}

// No pointer at all: the arrows and Space open the first picture, walk the focus frame to every
// region and fill each; the level rises as from taps.
TEST(PlayTheGame, KeyPressesAloneCompleteAPicture) {
  const CataloguePicture picture = first_pour_picture();
  ASSERT_GE(picture.index, 0);
  testsupport::TempDir dir;
  AppProcess app(dir.path());
  ASSERT_TRUE(app.started());
  started_tree(app);
  auto key = [&](const char* name) {
    const Json answer = app.ask({{"cmd", "key"}, {"name", name}});
    ASSERT_EQ(answer["ok"], true) << name << answer;
  };
  for (int i = 0; i < picture.index; ++i) key("RightArrow");
  key("Space");
  const std::string pic = "Canvas/picture_stage/pic_" + std::to_string(picture.index);
  const Json playing = app.ask({{"cmd", "tree"}, {"path", pic}});
  ASSERT_EQ((*node_at(playing, pic))["shown"], true) << "Space opened the focused picture";
  std::vector<Rect> rects;
  for (int r = 1; r <= picture.regions; ++r) {
    const Json* region = node_at(playing, pic + "/r" + std::to_string(r));
    ASSERT_TRUE(region);
    const Json& rect = (*region)["rect"];
    rects.push_back({rect[0].get<float>(), rect[1].get<float>(), rect[2].get<float>(), rect[3].get<float>()});
  }
  const std::vector<Vec2> centres = colouring::region_centres(rects);
  std::size_t at = 0;  // the frame starts on the first region
  for (std::size_t target = 0; target < centres.size(); ++target) {
    const auto keys = arrow_path(centres, at, target);
    ASSERT_TRUE(target == at || !keys.empty()) << "no way to r" << target + 1;
    for (const char* k : keys) key(k);
    key("Space");
    at = target;
  }
  const Json after = app.ask({{"cmd", "tree"}, {"path", pic}});
  for (int r = 1; r <= picture.regions; ++r) {
    const std::string region = pic + "/r" + std::to_string(r);
    EXPECT_NE((*node_at(after, region))["components"][0]["tint"], "#ffffffff") << region << " was not filled";
  }
  EXPECT_EQ(label_text(app.ask({{"cmd", "tree"}}), kLevelLabel), "1");
  EXPECT_EQ(app.ask({{"cmd", "pref"}, {"key", "level"}})["value"], 1);
  key("Backspace");  // B closes the celebration over the finished picture
  EXPECT_EQ((*node_at(app.ask({{"cmd", "tree"}, {"path", pic}}), pic))["shown"], true) << "the picture stays";
  key("Backspace");
  const Json back = app.ask({{"cmd", "tree"}, {"path", "Canvas/panel_home"}});
  EXPECT_EQ((*node_at(back, "Canvas/panel_home"))["shown"], true) << "B went back home";
  quit(app);
}

}  // namespace
}  // namespace platform
