// The painting screen's picture actions in the authored scene: saving the coloured picture as a
// PNG file, printing it, and "what's left".
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "framework/hub/window_input.h"
#include "framework/hub/window_msg.h"
#include "game/picture_export.h"
#include "game/picture_print.h"
#include "game/picture_shelf.h"
#include "game/whats_left.h"
#include "platform/image/png_codec.h"
#include "tests/scene/played_scene.h"
#include "tests/support/gate_digits.h"
#include "tests/support/top_window.h"

namespace scene {
namespace {

namespace fs = std::filesystem;
using colouring::Picture_Export;
using colouring::Whats_Left;
using testsupport::top_window;

// A file that cannot be opened gives an empty vector, since the stream iterator is at its end from
// the start. Binary mode keeps the bytes exact for the PNG decoder and for comparing two reads.
std::vector<std::uint8_t> read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder that does not exist gives an empty list instead of an exception, because the error code
// overload is used. The print test counts on this when it expects nothing in folders it never
// made. Sorting is needed as directory order is unspecified.
std::vector<fs::path> files_in(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Drives the painting screen through its real buttons, with the clock fixed and the export folders
// moved under a temporary directory. `open` must come first, because it sets `pic` and shows the
// screen whose buttons the other helpers tap.
struct Painting : PlayedScene {
  Painting() {
    // The date becomes part of the exported file's name, so it has to be fixed for the name checks
    // to hold.
    app.platform.device.set_local_date_time({2026, 12, 23, 18, 30, 0});
    exporter = app.scene.find("App")->get_component<Picture_Export>();
    left = app.scene.find("App")->get_component<Whats_Left>();
    // The configuration, home and data folders, in that order. They are replaced before any
    // export, so that a test writes only below `dir` and not in the real home folder.
    exporter->places = {dir / "config", dir / "home", dir / "data"};
  }

  // Opens the first picture of this kind by tapping its thumbnail. The same index serves for the
  // grid and for `apps->pic`, so the thumbnails must stay in picture order. The home grid has to
  // be showing.
  void open(pic_type kind) {
    const int index = first_of_kind(kind);
    ASSERT_GE(index, 0);
    tap_on(*thumbs().child(std::size_t(index)));
    pic = apps->pic[std::size_t(index)].get();
  }
  // Finds buttons of the right-hand menu only; the print button sits elsewhere and is looked up by
  // its own path.
  UiObject& button(const char* name) { return *apps->panel_play->find_child(std::string("menu_right/") + name); }
  // Through the real button, then the frame that shows the outcome.
  void export_picture() {
    tap_on(button("btn_export"));
    // The wait comes before the step, because a frame run while the export is still working could
    // have no outcome to show.
    exporter->wait();
    app.driver.step();
  }
  // Gives a placeholder when no message is on top, so a failed comparison prints something
  // readable and never reads through a null pointer.
  std::string message() const {
    auto* msg = top_window<tolvek::Tolvek_Window_Msg>(*apps->tolvek);
    return msg && msg->msg_txt ? msg->msg_txt->text : "(no message)";
  }
  // Through its "Done" button.
  void close_message() {
    auto* msg = top_window<tolvek::Tolvek_Window_Msg>(*apps->tolvek);
    ASSERT_TRUE(msg && msg->panel_msg_btn && msg->panel_msg_btn->child(0));
    tap_on(*msg->panel_msg_btn->child(0));
    // Also fails if a second message was waiting beneath the one just closed.
    EXPECT_FALSE(top_window<tolvek::Tolvek_Window_Msg>(*apps->tolvek));
  }

  testsupport::TempDir dir;
  Picture_Export* exporter = nullptr;
  Whats_Left* left = nullptr;
  colouring::Pic* pic = nullptr;
};

TEST(ExportPicture, TwoExportsOnOneDayMakeTwoFilesWithThePicturesPixels) {
  Painting s;
  s.open(pic_type::pour);
  // The colour is set directly instead of through the tray, so the test knows the exact value to
  // look for in the file.
  s.paint->color_tool = {235, 64, 52, 255};
  s.pic->sp_renderer[0]->object().get_component<colouring::Item_Pic>()->fill();
  const fs::path pictures = s.dir / "home" / "Pictures";
  // Made beforehand so that the export picks this folder; without it the file would go to the data
  // folder.
  fs::create_directories(pictures);

  s.export_picture();
  const auto first = files_in(pictures);
  ASSERT_EQ(first.size(), 1u) << s.message();
  // The folder and the file name each on a line of their own.
  EXPECT_EQ(s.message(), "Your picture is saved in this folder:\n" + pictures.string() + "\nFile name:\n" +
                             first[0].filename().string());
  // The suffix "-2026-12-23.png" is 15 characters long, so finding it at size - 15 means the name
  // ends with it.
  EXPECT_EQ(first[0].filename().string().rfind("-2026-12-23.png"), first[0].filename().string().size() - 15);
  // Kept before the second export, to show later that the first file was not overwritten.
  const auto first_bytes = read_file(first[0]);
  s.close_message();

  s.export_picture();
  const auto both = files_in(pictures);
  ASSERT_EQ(both.size(), 2u) << s.message();
  // The number goes between the date and the extension: a first name ending in "-2026-12-23.png"
  // is followed by one ending in "-2026-12-23-2.png".
  const fs::path second = pictures / (first[0].stem().string() + "-2.png");
  EXPECT_TRUE(fs::exists(second));
  EXPECT_EQ(read_file(first[0]), first_bytes);  // the first file is as it was

  // What the file holds is the picture as composed, read back with the codec.
  const auto composed = colouring::compose_picture(*s.pic, pic_type::pour, nullptr);
  const auto decoded = platform::decode_png(read_file(second));
  ASSERT_TRUE(composed && decoded);
  ASSERT_EQ(decoded->width(), int(s.pic->sp_sketch->rect.w));
  ASSERT_EQ(decoded->height(), composed->height());
  EXPECT_TRUE(std::equal(composed->pixels(), composed->pixels() + std::size_t(composed->width()) * composed->height(),
                         decoded->pixels()));
  // A pixel inside the filled region and off the lines has the region's colour.
  const auto& region = *s.pic->sp_renderer[0];
  const auto& shape = *region.picture;
  // The region's corner as a fraction of the picture. Multiplied by the decoded size it gives a
  // pixel offset: 0.25 of a width of 1000 puts the region's column 10 at 250 + 10 = 260.
  const Vec2 at = region.object().rect_transform().anchor_min;
  int found = 0;
  for (int y = 0; y < int(shape.rect.h) && !found; ++y) {
    for (int x = 0; x < int(shape.rect.w) && !found; ++x) {
      const int px = int(std::lround(at.x * decoded->width())) + x, py = int(std::lround(at.y * decoded->height())) + y;
      // The shape is read at its own offset inside its image, the sketch at the picture's
      // coordinates. Only a pixel fully inside the region and fully clear of the lines shows the
      // plain fill colour.
      if (shape.image->get_pixel32(int(shape.rect.x) + x, int(shape.rect.y) + y).a == 255 &&
          s.pic->sp_sketch->image->get_pixel32(px, py).a == 0) {
        EXPECT_EQ(decoded->get_pixel32(px, py), (Rgba32{235, 64, 52, 255}));
        found = 1;
      }
    }
  }
  // Without this the loops could end with no pixel compared and the test would still pass.
  EXPECT_TRUE(found);
}

// A printer spends paper and ink: the page goes to it only once a grown-up has answered the gate,
// and then nothing is left behind in the Pictures folder or the spool.
TEST(PrintPicture, WithAPrinterThePageGoesToItOnlyPastTheGrownUpGate) {
  Painting s;
  auto* printer = s.app.scene.find("App")->get_component<colouring::Picture_Print>();
  ASSERT_TRUE(printer);
  // The printer gets the same temporary folders as the exporter, plus a spool of its own, so that
  // both can be inspected at the end.
  printer->places = s.exporter->places;
  printer->spool = s.dir / "data" / "print";
  s.app.platform.device.set_printer("Office");
  s.apps->tolvek->set_status_grown_up_gate(true);
  s.open(pic_type::pour);
  UiObject& print_button = *s.apps->panel_play->find_child("btn_print");

  // Taps print and answers the question that follows, by the position of its button.
  auto choose = [&](std::size_t button) {  // 0: blank, 1: as coloured
    s.tap_on(print_button);
    auto* question = top_window<tolvek::Tolvek_Window_Msg>(*s.apps->tolvek);
    ASSERT_TRUE(question && question->panel_msg_btn && question->panel_msg_btn->child(button));
    s.tap_on(*question->panel_msg_btn->child(button));
  };
  // The page waits, in a frame task, for the printer look-up, which runs on a thread of its own.
  auto gate_once_asked = [&]() -> tolvek::Tolvek_Window_Input* {
    // Sleeps 2 ms and runs a frame up to 500 times, so it gives up after about a second or more.
    // The sleep lets the look-up thread work, and the step lets the frame task notice that it has
    // finished. Null means the gate never came.
    for (int i = 0; i < 500; ++i) {
      if (auto* shown = top_window<tolvek::Tolvek_Window_Input>(*s.apps->tolvek)) return shown;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      s.app.driver.step();
    }
    return nullptr;
  };
  choose(1);
  auto* gate = gate_once_asked();
  ASSERT_TRUE(gate) << "the gate comes before the printer";
  const std::string digits = testsupport::gate_digits(*gate);
  // Picks a number that is sure to be wrong: "123", unless that happens to be the answer, and then
  // "321".
  gate->inp_text->set_text(digits == "123" ? "321" : "123");
  gate->inp_done_act();
  s.app.driver.step();
  // Waits for any print work before looking, so a job that was wrongly started would be seen in
  // the list.
  printer->wait();
  s.app.driver.step();
  EXPECT_TRUE(s.app.platform.device.print_jobs().empty()) << "a wrong answer prints nothing";

  s.apps->tolvek->close_all_window();  // the gate's "wrong number"
  s.app.driver.step();
  choose(0);
  gate = gate_once_asked();
  ASSERT_TRUE(gate);
  gate->inp_text->set_text(testsupport::gate_digits(*gate));
  gate->inp_done_act();
  s.app.driver.step();
  printer->wait();
  s.app.driver.step();
  // The list holds every job so far, so a size of one also confirms that the refused attempt added
  // none.
  const auto jobs = s.app.platform.device.print_jobs();
  ASSERT_EQ(jobs.size(), 1u) << s.message();
  EXPECT_EQ(jobs[0].printer, "Office");
  const auto* shelf = s.app.scene.find("App")->get_component<colouring::Picture_Shelf>();
  ASSERT_TRUE(shelf && shelf->shelved_of(*s.pic));
  EXPECT_EQ(jobs[0].title, shelf->shelved_of(*s.pic)->entry.title);
  // Searching backwards from position 0 can only match at the start, so this tests that the data
  // begins with the PDF marker.
  EXPECT_EQ(jobs[0].pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(s.message().find("Office"), std::string::npos) << s.message();
  EXPECT_TRUE(files_in(s.dir / "home" / "Pictures").empty());
  EXPECT_TRUE(files_in(s.dir / "data" / "print").empty()) << "the spool file is gone once handed over";
}

TEST(ExportPicture, PaintPictureSavesTheBrushCanvasUnderTheLines) {
  Painting s;
  s.open(pic_type::paint);
  const auto canvas = s.paint->Draw->texture();
  ASSERT_TRUE(canvas);
  // Paints a known block in the canvas corner directly, without moving the brush.
  canvas->fill({0, 0, 10, 10}, {40, 90, 200, 255});
  s.export_picture();
  // No Pictures folder was made and no user-dirs file written, so the export falls through to the
  // data folder.
  const auto files = files_in(s.dir / "data");
  ASSERT_EQ(files.size(), 1u) << s.message();
  const auto decoded = platform::decode_png(read_file(files[0]));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), canvas->width());
  int painted = 0;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      // Lines are drawn over the canvas, so a pixel that they touch, even faintly, does not keep
      // the plain brush colour and is skipped.
      if (s.pic->sp_sketch->image->get_pixel32(x, y).a != 0) continue;
      EXPECT_EQ(decoded->get_pixel32(x, y), (Rgba32{40, 90, 200, 255}));
      ++painted;
    }
  }
  // Guards against a corner covered entirely by lines, where no colour would have been compared.
  EXPECT_GT(painted, 0);
  const auto composed = colouring::compose_picture(*s.pic, pic_type::paint, s.paint->Draw.get());
  EXPECT_TRUE(std::equal(composed->pixels(), composed->pixels() + std::size_t(composed->width()) * composed->height(),
                         decoded->pixels()));
}

// Where the file goes: the desktop's Pictures folder, else ~/Pictures, else the data folder.
struct FolderCase {
  const char* name;
  const char* user_dirs;  // written to user-dirs.dirs; null: no file
  bool home_pictures;     // ~/Pictures exists
  const char* expected;   // relative to the test's folder
};

class ExportFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ExportFolder, GoesToTheFirstFolderThatTakesIt) {
  const FolderCase& c = GetParam();
  Painting s;
  if (c.user_dirs) testsupport::write_text(s.dir / "config" / "user-dirs.dirs", c.user_dirs);
  if (c.home_pictures) fs::create_directories(s.dir / "home" / "Pictures");
  // A plain file, not a folder. Paths that point at it or beneath it cannot be used as a folder,
  // which makes the user's setting fail without touching permissions.
  testsupport::write_text(s.dir / "home" / "not_a_folder", "x");
  s.open(pic_type::pour);
  s.export_picture();
  const auto files = files_in(s.dir / c.expected);
  ASSERT_EQ(files.size(), 1u) << s.message();
  EXPECT_EQ(files[0].extension(), ".png");
  // The line break after the folder makes this match the whole path; a longer path that only
  // starts the same way would not pass.
  EXPECT_NE(s.message().find(files[0].parent_path().string() + "\n"), std::string::npos) << s.message();
  EXPECT_NE(s.message().find("\n" + files[0].filename().string()), std::string::npos) << s.message();
  // This file would appear if the command in the last case had been run by a shell.
  EXPECT_FALSE(fs::exists(s.dir / "home" / "ran"));
}

// The first case also has ~/Pictures, so it shows that the user's setting wins, and nothing makes
// Bilder beforehand, so the export has to. The next two differ in whether ~/Pictures is there to
// fall back on. The names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Folders, ExportFolder,
    ::testing::Values(FolderCase{"UserDirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", true, "home/Bilder"},
                      FolderCase{"UnwritableUserDirFallsBackToHomePictures",
                                 "XDG_PICTURES_DIR=\"$HOME/not_a_folder/Pictures\"\n", true, "home/Pictures"},
                      FolderCase{"UnwritableUserDirFallsBackToTheDataFolder",
                                 "XDG_PICTURES_DIR=\"$HOME/not_a_folder\"\n", false, "data"},
                      FolderCase{"NoUserDirsAndNoHomePictures", nullptr, false, "data"},
                      FolderCase{"ACommandIsNeverRun", "XDG_PICTURES_DIR=\"$(touch $HOME/ran)\"\n", false, "data"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- what's left -------------------------------------------------------------------------------

TEST(WhatsLeft, AFinishedPictureSaysSo) {
  Painting s;
  s.open(pic_type::pour);
  // Filling the last region opens the finish window, which has to be closed before the menu button
  // can be tapped.
  for (auto& region : s.pic->sp_renderer) region->object().get_component<colouring::Item_Pic>()->fill();
  ASSERT_TRUE(s.apps->finish_window());
  s.tap_on(*s.apps->finish_window()->object().find_child("card/header/close"));  // back to the picture
  s.tap_on(s.button("btn_whats_left"));
  EXPECT_EQ(s.message(), "Every part of this picture is coloured. Well done!");
  EXPECT_TRUE(s.left->marked().empty());
  s.close_message();
}

TEST(WhatsLeft, PulsesTheOutlinesOfExactlyTheUncolouredRegionsForAMoment) {
  Painting s;
  s.open(pic_type::pour);
  // With three regions at least, the loop leaves one or more uncoloured and fills two or more.
  ASSERT_GE(s.pic->sp_renderer.size(), 3u);
  std::vector<std::size_t> expected;
  for (std::size_t i = 0; i < s.pic->sp_renderer.size(); ++i) {
    // Even regions are filled and odd ones left, so five regions give {1, 3}. The indices are
    // collected in rising order, the order in which the marks are compared.
    if (i % 2 == 0) {
      s.pic->sp_renderer[i]->object().get_component<colouring::Item_Pic>()->fill();
    } else {
      expected.push_back(i);
    }
  }
  s.tap_on(s.button("btn_whats_left"));
  EXPECT_EQ(s.left->marked(), expected);
  UiObject& marks = *s.left->obj_marks;
  ASSERT_TRUE(marks.shown());
  ASSERT_EQ(marks.children().size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const UiObject& region = s.pic->sp_renderer[expected[k]]->object();
    SCOPED_TRACE(region.name());
    EXPECT_EQ(marks.children()[k]->world_rect(), region.world_rect());  // on the region, above the lines
    EXPECT_TRUE(marks.children()[k]->get_component<ImageWidget>()->picture);
  }
  const float bright = marks.children()[0]->get_component<ImageWidget>()->color.a;
  // A third of the way through, the marks must be fainter than at the start. The full pulse time
  // added after it makes 4/3 in all, so the pulse has certainly ended.
  s.app.driver.run_for(s.left->pulse_seconds / 3);
  EXPECT_LT(marks.children()[0]->get_component<ImageWidget>()->color.a, bright);  // it pulses
  s.app.driver.run_for(s.left->pulse_seconds);
  EXPECT_TRUE(s.left->marked().empty());
  EXPECT_FALSE(marks.shown());
}

// Allows half a unit on each side for rounding in the layout.
bool inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f &&
         inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

float extent(const UiObject& region) {
  const auto& t = region.rect_transform();
  return std::max(t.anchor_max.x - t.anchor_min.x, t.anchor_max.y - t.anchor_min.y);
}

// Left uncoloured: the two smallest regions and the largest; each further press zooms to the next
// of them in region order: a small one fills much of the view, in its middle; the largest is in
// view with the whole picture at zoom 1.
TEST(WhatsLeft, EachFurtherPressBringsTheNextUncolouredRegionIntoView) {
  Painting s;
  s.open(pic_type::pour);
  const auto& regions = s.pic->sp_renderer;
  ASSERT_GE(regions.size(), 3u);
  std::vector<std::size_t> order(regions.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return extent(regions[a]->object()) < extent(regions[b]->object()); });
  // Chosen by size but sorted back into region order, since that is the order in which the presses
  // visit them.
  std::vector<std::size_t> left = {order[0], order[1], order.back()};
  std::sort(left.begin(), left.end());
  for (std::size_t i = 0; i < regions.size(); ++i) {
    if (std::find(left.begin(), left.end(), i) == left.end()) regions[i]->object().get_component<colouring::Item_Pic>()->fill();
  }
  // The view is measured after a layout and before any zoom, because every later position is
  // compared with it.
  s.app.scene.layout();
  const Rect view = s.apps->obj_pic->world_rect();  // the stage's place at zoom 1
  const Vec2 view_centre{view.x + view.w / 2, view.y + view.h / 2};
  s.tap_on(s.button("btn_whats_left"));  // the pulse alone
  EXPECT_EQ(s.apps->obj_pic->world_rect(), view);
  // The second round shows that the press after the last region starts again at the first.
  for (int round = 0; round < 2; ++round) {
    for (const std::size_t expected : left) {
      s.tap_on(s.button("btn_whats_left"));
      s.app.scene.layout();
      const UiObject& region = regions[expected]->object();
      const Rect r = region.world_rect();
      SCOPED_TRACE(region.name());
      EXPECT_TRUE(inside(r, view));
      const float scale = s.apps->obj_pic->rect_transform().local_scale.x;
      if (expected == order.back()) {
        EXPECT_FLOAT_EQ(scale, 1);
        EXPECT_EQ(s.apps->obj_pic->world_rect(), view);
      } else {
        EXPECT_GT(scale, 1);
        EXPECT_NEAR(r.x + r.w / 2, view_centre.x, 1);
        EXPECT_NEAR(r.y + r.h / 2, view_centre.y, 1);
        // It fills most of the view, or grew as far as the zoom goes.
        const float before = extent(region) * view.w;
        // A region must fill 60% of the view's width unless the zoom limit stops it sooner. With a
        // view 1000 wide, a region of 50 and a limit of 8, the bound is min(600, 400) = 400. The 1
        // added on the left absorbs rounding.
        EXPECT_GE(std::max(r.w, r.h) + 1, std::min(0.6f * view.w, s.left->most_zoom * before));
      }
      // The canvas zooms with the stage, and the zoom text says how far.
      EXPECT_EQ(s.paint->Draw->object().rect_transform().local_scale, s.apps->obj_pic->rect_transform().local_scale);
      // The zoom text has two decimals, so a scale of 1.5 must read "1.50".
      char text[16];
      std::snprintf(text, sizeof text, "%.2f", double(scale));
      EXPECT_EQ(s.paint->txt_size_zoom->text, text);
    }
  }
  // Centring the zoom shows the whole picture in its place again.
  s.tap_on(s.button("btn_whats_left"));
  // The press just before starts a third round, so centring has to undo whatever zoom that left.
  s.paint->btn_zoom_center();
  s.app.scene.layout();
  EXPECT_EQ(s.apps->obj_pic->world_rect(), view);
}

TEST(WhatsLeft, ShownWithTheBucketOnly) {
  Painting s;
  s.open(pic_type::paint);
  EXPECT_FALSE(s.button("btn_whats_left").shown());  // a paint picture has no regions
  EXPECT_TRUE(s.button("btn_export").shown());
  // Goes back to the home grid, where `open` can tap the next thumbnail.
  s.back_key();
  s.open(pic_type::pour);
  EXPECT_TRUE(s.button("btn_whats_left").shown());
  // The button follows the tool in use and not the picture's kind: the brush hides it even on a
  // pour picture.
  s.paint->btn_paint_brush();
  EXPECT_FALSE(s.button("btn_whats_left").shown());
}

}  // namespace
}  // namespace scene
