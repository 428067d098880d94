// The real game over its automation channel: a player saves the coloured picture and finds it in
// the Pictures folder, and "what's left" shows the regions still white until none are left.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "game/art_paths.h"
#include "platform/image/png_codec.h"
#include "tests/sdl/app_process.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testsupport::AppProcess;
using testsupport::label_text;
using testsupport::node_at;

constexpr const char* kColumn = "Canvas/panel_play/menu_right/";
constexpr const char* kMessage = "Canvas/Window Msg/card/body/text/text";

struct Opened {
  int index = -1, regions = 0;
  std::string kind;
};

// The first catalogue picture of that kind.
Opened first_picture(const std::string& kind) {
  std::ifstream in(colouring::assets_dir() / "pictures" / "catalogue.json");
  const Json list = parse_json(std::string(std::istreambuf_iterator<char>(in), {})).value_or(Json());
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]["kind"] == kind) return {int(i), list[i].value("regions", 0), kind};
  }
  return {};
}

struct Player {
  AppProcess& app;

  bool tap(const std::string& path) { return app.ask({{"cmd", "tap"}, {"at", path}})["ok"] == true; }
  Json tree() { return app.ask({{"cmd", "tree"}}); }
  bool shown(const std::string& path) {
    const Json t = tree();
    const Json* node = node_at(t, path);
    return node && (*node)["shown"] == true;
  }
  void open(const Opened& picture) {
    const std::string grid = "Canvas/panel_home/thumbs_view/thumbs/thumb";
    ASSERT_TRUE(tap(picture.index == 0 ? grid : grid + "[" + std::to_string(picture.index) + "]"));
  }
  // The text of the message once it is up: the file is written off the frame loop in real time.
  std::string wait_for_message() {
    for (int i = 0; i < 500; ++i) {
      const Json t = tree();
      if (node_at(t, kMessage)) return label_text(t, kMessage);
      app.ask({{"cmd", "advance"}, {"seconds", 0.1}});
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "(no message)";
  }
  void close_message() {
    ASSERT_TRUE(tap("Canvas/Window Msg/card/body/buttons/window_msg_button"));
    EXPECT_FALSE(node_at(tree(), kMessage));
  }
};

std::vector<std::uint8_t> read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PictureActionsApp, SavedPicturesLandInPicturesAndWhatsLeftLeadsToTheEnd) {
  const Opened picture = first_picture("pour");
  ASSERT_GE(picture.index, 0);
  testsupport::TempDir dir;
  const fs::path pictures = dir / "home" / "Pictures";
  fs::create_directories(pictures);
  AppProcess app(dir.path(), {"--automation", "--headless"}, {},
                 {"HOME=" + (dir / "home").string(), "XDG_CONFIG_HOME=" + (dir / "config").string()});
  ASSERT_TRUE(app.started());
  Player p{app};
  app.ask({{"cmd", "frames"}, {"count", 1}});
  p.open(picture);
  const std::string pic = "Canvas/picture_stage/pic_" + std::to_string(picture.index);
  ASSERT_TRUE(p.tap(pic + "/r1")) << app.errors();

  // The first press marks every region but the one coloured.
  ASSERT_TRUE(p.tap(std::string(kColumn) + "btn_whats_left"));
  const Json marked = app.ask({{"cmd", "tree"}, {"path", "Canvas/picture_stage/whats_left_marks"}});
  ASSERT_EQ(marked["ok"], true) << marked;
  std::vector<std::string> marks;
  for (const Json& node : marked["nodes"]) {
    if (node["shown"] == true && node.value("name", "").starts_with("mark_")) marks.push_back(node["name"]);
  }
  ASSERT_EQ(int(marks.size()), picture.regions - 1);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), "mark_r1"), 0);
  // The second brings the next one, r2, into the stage's place.
  const Json before = p.tree();
  const Json stage = (*node_at(before, "Canvas/picture_stage"))["rect"];
  ASSERT_TRUE(p.tap(std::string(kColumn) + "btn_whats_left"));
  const Json zoomed = p.tree();
  const Json r2 = (*node_at(zoomed, pic + "/r2"))["rect"];
  EXPECT_GE(r2[0].get<double>(), stage[0].get<double>() - 1);
  EXPECT_GE(r2[1].get<double>(), stage[1].get<double>() - 1);
  EXPECT_LE(r2[0].get<double>() + r2[2].get<double>(), stage[0].get<double>() + stage[2].get<double>() + 1);
  EXPECT_LE(r2[1].get<double>() + r2[3].get<double>(), stage[1].get<double>() + stage[3].get<double>() + 1);
  ASSERT_TRUE(p.tap(std::string(kColumn) + "btn_zoom_center"));

  // Saved twice: two files, the picture at its full size with the region's colour in it.
  ASSERT_TRUE(p.tap(std::string(kColumn) + "btn_export"));
  const std::string first = p.wait_for_message();
  p.close_message();
  ASSERT_TRUE(p.tap(std::string(kColumn) + "btn_export"));
  const std::string second = p.wait_for_message();
  p.close_message();
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(pictures)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 2u) << first << "\n" << second;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    EXPECT_TRUE(first.ends_with(file.string()) || second.ends_with(file.string()));
    const auto image = decode_png(read_file(file));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 1024);
  }
  EXPECT_NE(first, second);

  // Every region coloured: "what's left" says the picture is done.
  for (int r = 2; r <= picture.regions; ++r) ASSERT_TRUE(p.tap(pic + "/r" + std::to_string(r)));
  ASSERT_TRUE(p.tap("Canvas/Window Finished/card/header/close")) << "the celebration, closed to stay with the picture";
  ASSERT_TRUE(p.tap(std::string(kColumn) + "btn_whats_left"));
  EXPECT_EQ(label_text(p.tree(), kMessage), "Every part of this picture is coloured. Well done!");
  p.close_message();

  // A paint picture has no regions: no "what's left" there, but it can be saved.
  ASSERT_TRUE(p.tap("Canvas/panel_play/btn_back_home"));
  p.open(first_picture("paint"));
  EXPECT_FALSE(p.shown(std::string(kColumn) + "btn_whats_left"));
  EXPECT_TRUE(p.shown(std::string(kColumn) + "btn_export"));
  EXPECT_EQ(app.ask({{"cmd", "quit"}})["ok"], true);
  const int status = app.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << app.errors();
}

}  // namespace
}  // namespace platform
