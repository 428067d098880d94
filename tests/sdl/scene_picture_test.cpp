#include <gtest/gtest.h>

#include <memory>

#include "framework/net/tolvek_tool.h"
#include "platform/image/png_codec.h"
#include "platform/store/data_folder.h"
#include "platform/ui/pointer.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/scene_picture.h"
#include "tests/sdl/render_fixture.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

constexpr Rgba32 kGreen{0, 200, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// A scene picture over a green panel, shown from a PNG file of the data folder through the
// framework's file utilities, drawn as a frame does: laid out, then redrawn where it changed.
struct ScenePictureFixture : RenderFixture {
  testsupport::TempDir dir;
  DataFolder data{dir.path()};
  Services services = [this] {
    Services s;
    s.data = &data;
    return s;
  }();
  tolvek::Tolvek_tool tool{&services};
  UiObject& panel = object_at("panel", {0, 0, 120, 80});
  UiObject& holder = object_at("picture", {20, 20, 40, 20});
  ScenePicture& picture = holder.add_component<ScenePicture>();

  ScenePictureFixture() {
    panel.add_component<ImageWidget>().color = to_rgbaf(kGreen);
    picture.color = {0.5f, 0.25f, 0.125f, 0.5f};
    // Red on the left, blue on the right: ten screen pixels a pixel where it is shown.
    Image two_tone(4, 1);
    two_tone.fill({0, 0, 2, 1}, kRed);
    two_tone.fill({2, 0, 2, 1}, kBlue);
    EXPECT_TRUE(tool.save_file("pic.png", encode_png(two_tone)));
  }

  ScreenRegion frame() {
    scene.layout();
    ScreenRegion changed = renderer.update(scene);
    shot = renderer.capture();
    return changed;
  }
};

TEST_F(ScenePictureFixture, FileShowsInItsOwnColoursAndRedrawsOnlyWhatChanged) {
  frame();
  EXPECT_EQ(pixel(30, 30), kGreen);  // no picture yet: nothing drawn, whatever the tint
  tool.load_file_img("missing.png", &picture);
  EXPECT_TRUE(frame().empty());

  tool.load_file_img("pic.png", &picture);
  ASSERT_NE(picture.picture, nullptr);
  const ScreenRegion changed = frame();
  ASSERT_FALSE(changed.empty());
  for (const SDL_Rect& r : changed) {
    // Screen rows run down: the picture's UI rect {20, 20, 40, 20} is {20, 40, 40, 20} on screen.
    EXPECT_GE(r.x, 19);
    EXPECT_GE(r.y, 39);
    EXPECT_LE(r.x + r.w, 61);
    EXPECT_LE(r.y + r.h, 61);
  }
  EXPECT_EQ(pixel(25, 30), kRed);  // tint opaque white: the file's own colours
  EXPECT_EQ(pixel(55, 30), kBlue);
  EXPECT_EQ(pixel(10, 10), kGreen);
  EXPECT_EQ(pixel(70, 30), kGreen);

  // Pixels applied later are followed, and the redraw of a part matches a whole one.
  picture.picture->image->fill({0, 0, 2, 1}, {255, 255, 0, 255});
  picture.picture->image->apply();
  EXPECT_FALSE(frame().empty());
  EXPECT_EQ(pixel(25, 30), (Rgba32{255, 255, 0, 255}));
  EXPECT_EQ(pixel(55, 30), kBlue);
  const std::shared_ptr<Image> partial = shot;
  draw();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(pixel(x, y), partial->get_pixel32(x, y)) << x << "," << y;
  }
}

TEST_F(ScenePictureFixture, NeverTakesThePointer) {
  tool.load_file_img("pic.png", &picture);
  picture.raycast_target = true;
  scene.layout();
  EXPECT_EQ(hit_test(scene, {30, 30}), &panel);
}

}  // namespace
}  // namespace platform
