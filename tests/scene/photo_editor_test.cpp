// The photo editor and the camera windows as the scene authors them, on the headless platform.
#include <gtest/gtest.h>

#include "framework/camera/photo_filters.h"
#include "framework/camera/tolvek_camera.h"
#include "framework/camera/window_photoshop.h"
#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/box.h"
#include "platform/image/png_codec.h"
#include "platform/store/data_folder.h"
#include "tests/scene/played_scene.h"
#include "tests/support/test_images.h"
#include "tests/support/top_window.h"

namespace scene {
namespace {

using tolvek::Tolvek_Window_Photoshop;

// Members are built in declaration order after the PlayedScene base: `hub` needs the built scene,
// and `camera` is reached through `hub`, so neither may move up. The cast turns the hub's camera
// pointer into the type whose editor and photo list the tests drive.
struct PhotoEditorScene : PlayedScene {
  tolvek::Tolvek& hub = *app.scene.find("Tolvek")->get_component<tolvek::Tolvek>();
  tolvek::Tolvek_camera& camera = *dynamic_cast<tolvek::Tolvek_camera*>(hub.camera_pro.get());
  // Small enough to be previewed at full size, so the tests can compare a preview directly with
  // the filter run on this image.
  std::shared_ptr<Image> photo = testsupport::random_image(37, 23, 3);

  // Steps one frame after opening, so a test reads the window as it stands after an update.
  Tolvek_Window_Photoshop& open(const Image& p) {
    Tolvek_Window_Photoshop* editor = camera.show_photoshop(p);
    EXPECT_NE(editor, nullptr);
    app.driver.step();
    return *editor;
  }
  // Reads what the editor displays, which is a preview while a tool is open. The committed photo
  // is `tex_original_photo`, and the tests check it separately.
  static const Image& shown(const Tolvek_Window_Photoshop& e) { return *e.shown_photo(); }
};

TEST(PhotoEditor, PickingBrightnessSetsTheSliderAndShowsItsPreview) {
  PhotoEditorScene s;
  Tolvek_Window_Photoshop& e = s.open(*s.photo);
  EXPECT_TRUE(e.panel_edit_photo_tool_menu->shown());
  EXPECT_FALSE(e.panel_edit_photo_tool_val->shown());
  EXPECT_TRUE(testsupport::same_pixels(s.shown(e), *s.photo));
  e.btn_sel_tool_photo(0);
  EXPECT_EQ(e.slider_edit_photo->min_value(), 30);
  EXPECT_EQ(e.slider_edit_photo->max_value(), 60);
  EXPECT_TRUE(e.slider_edit_photo->whole_numbers());
  EXPECT_EQ(e.slider_edit_photo->value(), 43);
  EXPECT_FALSE(e.panel_edit_photo_tool_menu->shown());
  EXPECT_TRUE(e.panel_edit_photo_tool_val->shown());
  EXPECT_EQ(e.img_icon_tool_photo->picture, e.icon_func_photo_tool[0]);
  // The brightness filter takes its amount as text, so the slider's 43 is compared as "43".
  EXPECT_TRUE(testsupport::same_pixels(s.shown(e), *tolvek::AdjustBrightness(*s.photo, "43")));
  // The slider holds whole numbers, so 35.4 becomes 35. A preview built on the one for 43 would
  // apply brightness twice and give other pixels.
  e.slider_edit_photo->set_value(35.4f);
  EXPECT_TRUE(testsupport::same_pixels(s.shown(e), *tolvek::AdjustBrightness(*s.photo, "35")))
      << "from the photo, never from the earlier preview";
}

TEST(PhotoEditor, CancelShowsThePhotoAsItWasWhenTheToolWasPicked) {
  PhotoEditorScene s;
  Tolvek_Window_Photoshop& e = s.open(*s.photo);
  e.btn_sel_tool_photo(1);
  e.slider_edit_photo->set_value(0.9f);
  EXPECT_FALSE(testsupport::same_pixels(s.shown(e), *s.photo));
  s.tap_on(*e.panel_edit_photo_tool_val->find_child("controls/btn_cancel"));
  EXPECT_TRUE(testsupport::same_pixels(s.shown(e), *s.photo));
  EXPECT_TRUE(testsupport::same_pixels(*e.tex_original_photo, *s.photo));
  EXPECT_TRUE(e.panel_edit_photo_tool_menu->shown());
  // This is the name a save writes under, as the next test shows, so its absence means Cancel
  // stored nothing.
  EXPECT_FALSE(s.hub.get_tool().check_file_exist("img_photo_0"));
}

TEST(PhotoEditor, SaveKeepsTheResultWritesItAndTheNextToolStartsFromIt) {
  PhotoEditorScene s;
  Tolvek_Window_Photoshop& e = s.open(*s.photo);
  e.btn_sel_tool_photo(1);
  e.slider_edit_photo->set_value(0.8f);
  s.tap_on(*e.panel_edit_photo_tool_val->find_child("controls/btn_save"));
  const auto saved = tolvek::Saturation(*s.photo, 0.8f);
  EXPECT_TRUE(testsupport::same_pixels(*e.tex_original_photo, *saved));
  EXPECT_TRUE(testsupport::same_pixels(s.shown(e), *saved));
  // Reads the stored file back and decodes it, so the check covers what was written and not just
  // the image in memory.
  const auto bytes = s.app.scene.services().data->read("img_photo_0");
  ASSERT_TRUE(bytes);
  const auto file = platform::decode_png(*bytes);
  ASSERT_TRUE(file);
  EXPECT_TRUE(testsupport::same_pixels(*file, *saved));
  e.btn_sel_tool_photo(2);
  e.slider_edit_photo->set_value(0.6f);
  // The expected pixels start from `saved`, not from `s.photo`: the second tool has to build on
  // the first tool's kept result.
  EXPECT_TRUE(testsupport::same_pixels(s.shown(e), *tolvek::color_text(*saved, 0.6f, {1, 0, 0, 1})));
  s.tap_on(*e.panel_edit_photo_tool_val->find_child("controls/btn_cancel"));
  EXPECT_TRUE(testsupport::same_pixels(s.shown(e), *saved)) << "Cancel goes back to the saved result";
}

TEST(PhotoEditor, ALargePhotoPreviewsAScaledCopyAndSavesTheFullSizeResult) {
  PhotoEditorScene s;
  const auto large = testsupport::random_image(1700, 1000, 4);
  Tolvek_Window_Photoshop& e = s.open(*large);
  e.btn_sel_tool_photo(0);
  e.slider_edit_photo->set_value(55);
  EXPECT_EQ(s.shown(e).width(), Tolvek_Window_Photoshop::kPreviewSide);
  // The height keeps the photo's proportions: with a preview 800 wide, 1000 * 800 / 1700 = 470.6,
  // which rounds to 471.
  EXPECT_EQ(s.shown(e).height(), 471);
  e.btn_save_tool_photo();
  // The expected image is the filter run on the full 1700 by 1000 photo, so saving an enlarged
  // preview would fail here.
  EXPECT_TRUE(testsupport::same_pixels(s.shown(e), *tolvek::AdjustBrightness(*large, "55")));
}

TEST(PhotoEditor, PressingAPhotoOfTheListOpensItInTheEditorAndSaveReplacesItThere) {
  PhotoEditorScene s;
  s.camera.add_photo(*s.photo);
  s.camera.show_list_img(nullptr);
  s.app.driver.step();
  auto* box = testsupport::top_window<tolvek::Tolvek_Box>(s.hub);
  ASSERT_NE(box, nullptr);
  auto* item = box->object().get_component_in_children<tolvek::Tolvek_Box_Item>();
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->object().name(), "photo_0");
  s.tap_on(item->object());
  auto* e = testsupport::top_window<Tolvek_Window_Photoshop>(s.hub);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(testsupport::same_pixels(s.shown(*e), *s.photo));
  e->btn_sel_tool_photo(0);
  // Saved without moving the slider, so the tool's starting value of 43 is what gets applied.
  e->btn_save_tool_photo();
  const auto edited = tolvek::AdjustBrightness(*s.photo, "43");
  e->close();
  // Checked after the editor has closed, so the edit must live in the camera's slot and not only
  // in the window.
  EXPECT_TRUE(testsupport::same_pixels(*s.camera.photo_at(0), *edited)) << "the edited photo in its slot";
  EXPECT_EQ(s.camera.photo_slots(), (std::vector<int>{0})) << "in place of the photo, not beside it";
  ASSERT_TRUE(item->img_icon && item->img_icon->picture);
  EXPECT_TRUE(testsupport::same_pixels(*item->img_icon->picture->image, *edited)) << "and in its cell of the open list";
}

TEST(PhotoEditor, WithAGamepadTheCameraWindowsHandTheirButtonsToTheFocus) {
  PhotoEditorScene s;
  // Set before any window opens, because the windows hand over their buttons as they open.
  s.hub.type_control = tolvek::TypeControl::GamePad;
  tolvek::Tolvek_game& game = *s.hub.game;
  ASSERT_NE(s.camera.show_camera(), nullptr);
  // Each window that opens puts its own buttons in this one list, so the asserts below describe
  // the newest window and depend on the order of the calls.
  ASSERT_FALSE(game.list_obj_gamapad_console.empty());
  EXPECT_EQ(game.list_obj_gamapad_console.back()->name(), "btn_take_photo");
  s.camera.add_photo(*s.photo);
  s.camera.show_list_img(nullptr);
  ASSERT_FALSE(game.list_obj_gamapad_console.empty());
  EXPECT_EQ(game.list_obj_gamapad_console[0]->name(), "photo_0");
  EXPECT_NE(game.scrollRect_gamepad_console.get(), nullptr);
  Tolvek_Window_Photoshop& e = s.open(*s.photo);
  ASSERT_EQ(game.list_obj_gamapad_console.size(), 6u) << "five tools and the close button";
  game.gamepad_keydown_enter_console();
  // Enter acts after a short delay that shows the press, so the frames must run before the result
  // is read.
  s.app.driver.run_for(0.35);
  ASSERT_TRUE(e.panel_edit_photo_tool_val->shown()) << "enter picked the brightness tool";
  ASSERT_EQ(game.list_obj_gamapad_console.size(), 4u) << "the slider, Save, Cancel and close";
  EXPECT_EQ(game.list_obj_gamapad_console[0].get(), &e.slider_edit_photo->object());
  game.gamepad_keydown_enter_console();
  s.app.driver.run_for(0.35);
  // The slider starts at 43 and a tenth of its range is (60 - 30) / 10 = 3, hence 46.
  EXPECT_EQ(e.slider_edit_photo->value(), 46) << "enter moves the slider on by a tenth of 30..60";
  EXPECT_TRUE(testsupport::same_pixels(s.shown(e), *tolvek::AdjustBrightness(*s.photo, "46")));
  // The focus starts on the slider, first in the list, so one step down lands on Save.
  game.gamepad_keydown_down_console();
  game.gamepad_keydown_enter_console();
  s.app.driver.run_for(0.35);
  EXPECT_TRUE(e.panel_edit_photo_tool_menu->shown()) << "Save went back to the tools";
  EXPECT_EQ(game.list_obj_gamapad_console.size(), 6u);
}

}  // namespace
}  // namespace scene
