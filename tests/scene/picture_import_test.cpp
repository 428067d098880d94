/*
 * Plays the picture import end to end in the headless scene: a PNG is written into the app's
 * folder, dropped on the scene, and followed through to what the player sees. A drawing with
 * closed outlines becomes a paintable picture, a file that is no image is refused at once, and a
 * blank page is refused only after its preview is accepted. Since the import runs beside the
 * frames, each drop is followed by a polled wait before the scene is inspected.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "framework/hub/tolvek.h"
#include "framework/hub/window_msg.h"
#include "game/import/picture_import.h"
#include "game/picture_shelf.h"
#include "platform/image/png_codec.h"
#include "platform/store/data_folder.h"
#include "platform/store/file_write.h"
#include "tests/scene/played_scene.h"
#include "tests/support/top_window.h"

namespace scene {
namespace {

namespace fs = std::filesystem;

// The import works on a thread of its own: frames step while it works, in real time.
bool step_until(PlayedScene& s, const std::function<bool()>& done) {
  // Sleeps alone add up to 15 seconds (3000 × 5 ms) before the wait gives up. Without them the
  // frames could run out before the import's thread has finished.
  for (int i = 0; i < 3000 && !done(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    s.app.driver.step();
  }
  // Asked once more because the last step may have fulfilled the condition as the count ran out.
  return done();
}

// A white page with two boxes drawn in dark ink, as a PNG file.
fs::path drawing_file(const fs::path& folder) {
  Image page(400, 300);
  page.fill({0, 0, 400, 300}, {255, 255, 255, 255});
  // The strokes must meet at the corners, or the inside would join the page. For the first box the
  // bottom stroke covers rows 215 to 219 (60 + 160 - 5 onwards) and the right one columns 175 to
  // 179. The boxes stay 40 pixels apart, so the page is one area around both.
  for (const IntRect& box : {IntRect{40, 60, 140, 160}, IntRect{220, 60, 140, 160}}) {
    page.fill({box.x, box.y, box.w, 5}, {30, 30, 30, 255});
    page.fill({box.x, box.y + box.h - 5, box.w, 5}, {30, 30, 30, 255});
    page.fill({box.x, box.y, 5, box.h}, {30, 30, 30, 255});
    page.fill({box.x + box.w - 5, box.y, 5, box.h}, {30, 30, 30, 255});
  }
  const fs::path file = folder / "boxes.png";
  EXPECT_TRUE(platform::write_file_atomically(file, platform::encode_png(page)));
  return file;
}

UiObject* preview_window(PlayedScene& s) { return s.app.scene.find("Window Import Preview"); }

TEST(PictureImport, ADroppedDrawingIsAddedColouredToTheEndAndGoesWithAllData) {
  PlayedScene s;
  // Taken before the drop, so later counts hold however many pictures are shipped.
  const std::size_t shipped = s.apps->pic.size();
  s.app.scene.services().drop_file(drawing_file(s.app.dir.path()));
  ASSERT_TRUE(step_until(s, [&] { return preview_window(s) != nullptr; }));
  s.key(KeyCode::Return);  // the preview's Add picture
  ASSERT_TRUE(step_until(s, [&] { return s.apps->painting_shown(); }));

  ASSERT_EQ(s.apps->pic.size(), shipped + 1);
  colouring::Pic& own = *s.apps->pic.back();
  EXPECT_EQ(own.type, pic_type::pour);
  ASSERT_EQ(own.sp_renderer.size(), 3u);  // the page round the boxes, and each box
  EXPECT_TRUE(fs::is_directory(s.app.scene.services().data->root() / "my_pictures"));
  for (const auto& region : own.sp_renderer) {
    ASSERT_TRUE(region);
    s.tap_on(region->object());
  }
  EXPECT_EQ(s.apps->get_level(), 1) << "the picture was finished";
  // The level has already risen by now, but the window appears some frames later, hence the wait.
  ASSERT_TRUE(step_until(s, [&] { return s.apps->finish_window() != nullptr; })) << "the celebration";

  s.apps->btn_back_home();
  s.app.driver.step();
  // Home: the pictures, "My pictures", the own picture, the two tiles that add one, "More pictures".
  EXPECT_EQ(s.thumbs().child_count(), shipped + 5);
  EXPECT_TRUE(s.thumbs().find_child("my_pictures"));

  s.app.scene.find("Tolvek")->get_component<tolvek::Tolvek>()->act_delete_all_data_yes();
  // No sleeping here: this delay is counted in frames, not in a thread's work.
  for (int i = 0; i < 90; ++i) s.app.driver.step();  // the hub starts again a second later
  EXPECT_FALSE(fs::exists(s.app.scene.services().data->root() / "my_pictures"));
  // The slot itself stays in the list, empty, so `own` must not be used from here on.
  EXPECT_FALSE(s.apps->pic.back()) << "the own picture left the stage";
  EXPECT_EQ(s.thumbs().child_count(), shipped + 3);
}

TEST(PictureImport, AFileThatIsNoPictureIsRefusedWithItsReasonAndChangesNothing) {
  PlayedScene s;
  const std::size_t shipped = s.apps->pic.size();
  const fs::path file = s.app.dir.path() / "notes.png";
  // Five bytes of text under a .png name: the refusal has to come from the content, not the
  // extension.
  ASSERT_TRUE(platform::write_file_atomically(file, std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}));
  s.app.scene.services().drop_file(file);
  auto* hub = s.app.scene.find("Tolvek")->get_component<tolvek::Tolvek>();
  ASSERT_TRUE(step_until(s, [&] {
    const auto* import = s.app.scene.find("App")->get_component<colouring::import::Picture_Import>();
    // Being idle is not enough, as that could also hold before the work begins; the open window
    // shows that an answer has come.
    return !import->busy() && hub->window_count() > 0;
  }));
  auto* msg = testsupport::top_window<tolvek::Tolvek_Window_Msg>(*hub);
  ASSERT_TRUE(msg && msg->msg_txt);
  const std::string shown = msg->msg_txt->text;
  EXPECT_NE(shown.find("PNG, JPEG or SVG"), std::string::npos) << shown;
  EXPECT_FALSE(preview_window(s));
  EXPECT_EQ(s.apps->pic.size(), shipped);
  EXPECT_FALSE(fs::exists(s.app.scene.services().data->root() / "my_pictures"));
}

}  // namespace
}  // namespace scene

namespace scene {
namespace {

TEST(PictureImport, LinesThatCloseNothingAreRefusedAtAddingAndThePreviewStays) {
  PlayedScene s;
  Image blank(200, 200);
  blank.fill({0, 0, 200, 200}, {255, 255, 255, 255});
  const fs::path file = s.app.dir.path() / "blank.png";
  ASSERT_TRUE(platform::write_file_atomically(file, platform::encode_png(blank)));
  s.app.scene.services().drop_file(file);
  ASSERT_TRUE(step_until(s, [&] { return preview_window(s) != nullptr; }));
  s.key(KeyCode::Return);
  auto* hub = s.app.scene.find("Tolvek")->get_component<tolvek::Tolvek>();
  // Waits for the message box on top, since the preview is already open and a mere window would
  // prove nothing.
  ASSERT_TRUE(step_until(s, [&] { return testsupport::top_window<tolvek::Tolvek_Window_Msg>(*hub) != nullptr; }));
  EXPECT_NE(testsupport::top_window<tolvek::Tolvek_Window_Msg>(*hub)->msg_txt->text.find("close no area"),
            std::string::npos);
  EXPECT_TRUE(preview_window(s)) << "the preview stays, for more lines";
  EXPECT_FALSE(s.apps->painting_shown());
}

}  // namespace
}  // namespace scene
