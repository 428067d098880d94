// The real game, started as the built program with --automation --headless: a player opens a
// picture, taps every region, sees the level rise, and finds it again after a restart.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>
#include <string>

#include "game/art_paths.h"
#include "platform/base/json.h"
#include "tests/sdl/app_process.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using testsupport::AppProcess;
using testsupport::label_text;
using testsupport::node_at;

constexpr const char* kLevelLabel = "Canvas/panel_home/top_bar/level_badge/value/text";

struct CataloguePicture {
  int index = -1;
  int regions = 0;
};

CataloguePicture first_pour_picture() {
  std::ifstream in(colouring::assets_dir() / "pictures" / "catalogue.json");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const Json catalogue = parse_json(text).value_or(Json());
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    if (catalogue[i]["kind"] == "pour") return {int(i), catalogue[i]["regions"].get<int>()};
  }
  return {};
}

std::string thumb_path(int index) {
  const std::string grid = "Canvas/panel_home/thumbs_view/thumbs/thumb";
  return index == 0 ? grid : grid + "[" + std::to_string(index) + "]";
}

// The tree once the first frame has run: the game starts its screens on its first frame.
Json started_tree(AppProcess& app) {
  app.ask({{"cmd", "frames"}, {"count", 1}});
  return app.ask({{"cmd", "tree"}});
}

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

    EXPECT_EQ(app.ask({{"cmd", "tap"}, {"at", "Canvas/panel_play/btn_back_home"}})["ok"], true);
    const Json back = app.ask({{"cmd", "tree"}, {"path", "Canvas/panel_home"}});
    EXPECT_EQ((*node_at(back, "Canvas/panel_home"))["shown"], true);
    quit(app);
  }
  AppProcess again(dir.path());
  ASSERT_TRUE(again.started());
  EXPECT_EQ(label_text(started_tree(again), kLevelLabel), "1") << again.errors();
  quit(again);
}

}  // namespace
}  // namespace platform
