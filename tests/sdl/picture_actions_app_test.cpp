// The real game over its automation channel: a player saves the coloured picture and finds it in
// the Pictures folder, prints it (with no printer, as a PDF beside it), and "what's left" shows the
// regions still white until none are left.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "game/art_paths.h"
#include "platform/image/png_codec.h"
#include "tests/sdl/app_process.h"
#include "tests/support/run_program.h"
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
    // The message names the folder on one line and the file on the last.
    const std::string named = "\n" + file.filename().string();
    EXPECT_TRUE(first.ends_with(named) || second.ends_with(named));
    EXPECT_NE(first.find(pictures.string() + "\n"), std::string::npos) << first;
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

// With no printer on the machine (no print service runs here) both pages are saved as PDFs in the
// Pictures folder: the blank one holds only vector lines, the coloured one the region's colour under
// them, on the paper of the locale.
TEST(PictureActionsApp, PrintingWithoutAPrinterSavesABlankAndAColouredPage) {
  const Opened picture = first_picture("pour");
  ASSERT_GE(picture.index, 0);
  testsupport::TempDir dir;
  const fs::path pictures = dir / "home" / "Pictures";
  fs::create_directories(pictures);
  AppProcess app(dir.path(), {"--automation", "--headless"}, {"LC_ALL", "LC_PAPER"},
                 {"HOME=" + (dir / "home").string(), "XDG_CONFIG_HOME=" + (dir / "config").string(),
                  "LANG=en_US.UTF-8", "CUPS_SERVER=" + (dir / "no-cups.sock").string()});
  ASSERT_TRUE(app.started());
  Player p{app};
  app.ask({{"cmd", "frames"}, {"count", 1}});
  p.open(picture);
  const std::string pic = "Canvas/picture_stage/pic_" + std::to_string(picture.index);
  ASSERT_TRUE(p.tap(pic + "/r1")) << app.errors();

  const std::string choice = "Canvas/Window Msg/card/body/buttons/window_msg_button";
  std::vector<std::string> messages;
  for (const std::string& button : {choice, choice + "[1]"}) {  // blank, then as coloured
    ASSERT_TRUE(p.tap("Canvas/panel_play/btn_print"));
    ASSERT_TRUE(p.tap(button));
    messages.push_back(p.wait_for_message());
    p.close_message();
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(pictures)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 2u) << messages[0] << "\n" << messages[1];
  // "<picture>-<day>.pdf", then "<picture>-<day>-2.pdf"
  if (files[0].filename().string().size() > files[1].filename().string().size()) std::swap(files[0], files[1]);
  const fs::path& blank = files[0];
  const fs::path& coloured = files[1];
  EXPECT_EQ(blank.extension(), ".pdf");
  EXPECT_NE(messages[0].find(pictures.string() + "\n" + blank.filename().string()), std::string::npos)
      << "the folder and the file on lines of their own: " << messages[0];

  const auto info = testsupport::run_program({"pdfinfo", blank.string()});
  EXPECT_NE(info.out.find("612 x 792 pts (letter)"), std::string::npos) << info.out;
  // The drawings' masks are grey images; colour comes only as a picture of the colours.
  auto has_colour_raster = [](const fs::path& file) {
    return testsupport::run_program({"pdfimages", "-list", file.string()}).out.find(" rgb ") != std::string::npos;
  };
  EXPECT_FALSE(has_colour_raster(blank)) << "a blank page of a drawn picture is its lines only";
  EXPECT_TRUE(has_colour_raster(coloured));
  // The region's colour is on the coloured page and nowhere on the blank one.
  auto coloured_pixels = [&](const fs::path& file) {
    const fs::path png = dir / "page";
    testsupport::run_program({"pdftoppm", "-r", "24", "-png", "-singlefile", file.string(), png.string()});
    const auto image = decode_png(read_file(png.string() + ".png"));
    int count = 0;
    for (int y = 0; image && y < image->height(); ++y)
      for (int x = 0; x < image->width(); ++x)
        if (const Rgba32 c = image->get_pixel32(x, y); std::abs(int(c.r) - int(c.g)) > 60) ++count;
    return count;
  };
  EXPECT_EQ(coloured_pixels(blank), 0);
  EXPECT_GT(coloured_pixels(coloured), 100);
  EXPECT_EQ(app.ask({{"cmd", "quit"}})["ok"], true);
  app.wait_exit();
}

}  // namespace
}  // namespace platform
