// The camera window on the headless platform's cameras, through the camera interface.
#include <gtest/gtest.h>

#include "framework/camera/image_rotator.h"
#include "framework/camera/tolvek_camera.h"
#include "framework/camera/window_camera.h"
#include "framework/hub/box.h"
#include "platform/store/pref_store.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/test_images.h"

namespace tolvek {
namespace {

using platform::UiObject;

// The window is not opened by the constructor, because several tests must first supply a frame or
// store photos and then see what opening makes of them.
struct CameraWindowFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testsupport::HubScene hs{app};
  Tolvek& hub = *hs.hub;
  Tolvek_camera* camera = nullptr;
  Tolvek_Window_Camera* window = nullptr;
  UiObject* library = nullptr;

  CameraWindowFixture() {
    // The two cameras differ in picture size, 4 x 4 against 6 x 2, so the size of the preview
    // tells which one is showing.
    app.platform.camera.add_device({"back", false}, 4, 4);
    app.platform.camera.add_device({"front", true}, 6, 2);
    camera = &app.scene.find("Tolvek")->add_component<Tolvek_camera>();
    hub.camera_pro = camera;
    // The photo list builds its cells from this template, borrowed from the hub's box window, so
    // it has to be set before a test opens the list.
    camera->item_list_img_template = hub.window_box_template->get_component<Tolvek_Box>()->box_item_template;
    hub.Load_Tolvek();
  }

  // Puts a camera window together by hand. Loading comes last, once the widgets are wired and the
  // window is on the hub's stack. A second call makes a new window and points the window and
  // library members at it, so pointers copied from an earlier call go stale.
  void open_window() {
    UiObject& w = app.scene.create("camera_window", hs.canvas);
    auto& ui = w.add_component<Tolvek_UI>();
    window = &w.add_component<Tolvek_Window_Camera>();
    window->UI = &ui;
    window->preview_photo = &app.scene.create("preview", &w).add_component<platform::ImageWidget>();
    library = &app.scene.create("library", &w);
    window->txt_camera_state = &app.scene.create("state", &w).add_component<platform::TextLabel>();
    window->btn_photo_libary = library;
    hub.add_window(w);
    window->load(hub);
  }
};

// The opened names are a history, so they show the order back, front, back. The count of playing
// feeds is the current state: 1 after three openings means that each switch stopped the feed it
// left.
TEST_F(CameraWindowFixture, OpensTheBackCameraAndSwitchingTwiceReturnsToIt) {
  open_window();
  window->btn_rotate_camera_photo();
  window->btn_rotate_camera_photo();
  EXPECT_EQ(app.platform.camera.opened_names(), (std::vector<std::string>{"back", "front", "back"}));
  EXPECT_EQ(app.platform.camera.playing_feeds(), 1);
  // The preview takes its size from the feed during a frame, so one step has to pass before the
  // check.
  app.driver.step();
  EXPECT_EQ(window->preview_photo->object().rect_transform().size_delta, (platform::Vec2{4, 4}));
}

// The state text and the preview are exclusive: one is shown exactly when the other is hidden. The
// test goes through both failures, then back to a working picture, and last to a text replaced
// through the preference store.
TEST_F(CameraWindowFixture, ACameraWithNoPictureOrUnpluggedSaysSoInsteadOfAFrozenPreview) {
  open_window();
  app.driver.step();
  const UiObject& state = window->txt_camera_state->object();
  EXPECT_FALSE(state.active_self());
  EXPECT_TRUE(window->preview_photo->object().active_self());
  const struct {
    platform::FeedState feed;
    const char* text;
  } cases[] = {
      {platform::FeedState::NoPicture,
       "The camera sends no picture. Check that it is connected and not used by another program."},
      {platform::FeedState::Lost, "The camera was disconnected."},
  };
  // The cases run on one open window, so the second goes straight from one failure to the other
  // and must change the text although it is already shown.
  for (const auto& c : cases) {
    app.platform.camera.set_state("back", c.feed);
    app.driver.step();
    EXPECT_TRUE(state.active_self());
    EXPECT_FALSE(window->preview_photo->object().active_self());
    EXPECT_EQ(window->txt_camera_state->text, c.text);
  }
  app.platform.camera.set_state("back", platform::FeedState::Showing);
  app.driver.step();
  EXPECT_FALSE(state.active_self()) << "the picture is back";
  EXPECT_TRUE(window->preview_photo->object().active_self());
  // A text stored under this key takes the place of the built-in English one. It is stored while
  // the window is open, so the next loss must look it up afresh.
  app.scene.services().prefs->set_string("camera_lost", "La caméra a été débranchée.");
  app.platform.camera.set_state("back", platform::FeedState::Lost);
  app.driver.step();
  EXPECT_EQ(window->txt_camera_state->text, "La caméra a été débranchée.");
}

TEST_F(CameraWindowFixture, TheLibraryButtonShowsOnceAPhotoExists) {
  open_window();
  EXPECT_FALSE(library->active_self());
  // The window is closed and opened again so that the button is judged by a load that finds a
  // photo. The library member then belongs to the new window.
  window->close();
  camera->add_photo(*testsupport::random_image(2, 2, 1));
  open_window();
  EXPECT_TRUE(library->active_self());
}

// The preview shows the photo a capture would store, for every setting of turn and mirror, and
// follows the feed as new frames come.
TEST_F(CameraWindowFixture, ThePreviewIsThePhotoTheCaptureWouldStore) {
  const auto frame = testsupport::random_image(6, 4, 5);
  app.platform.camera.supply_frame("back", *frame);
  open_window();
  // The last case repeats the first, so turning both settings off again is covered as well as
  // turning them on. Going from the second case to the third changes both settings at once.
  struct Case {
    bool turn, mirror;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.turn ? "turned" : "not turned") + (c.mirror ? ", mirrored" : ""));
    // The buttons toggle, so each is pressed just when the window's flag differs from what the
    // case wants.
    if (window->isCameraRotation != c.turn) window->btn_rotation_camera_photo();
    if (window->isCameraMirror != c.mirror) window->btn_mirror_camera_photo();
    // Two different frames under one setting show that the preview follows the feed: a picture
    // made once, when the setting changed, would fail on the second frame.
    for (unsigned seed : {5u, 6u}) {
      const auto now = testsupport::random_image(6, 4, seed);
      app.platform.camera.supply_frame("back", *now);
      app.driver.step();
      ASSERT_TRUE(window->preview_photo->picture);
      EXPECT_TRUE(testsupport::same_pixels(*window->preview_photo->picture->image, *turned_and_mirrored(*now, c.turn, c.mirror)));
    }
    // The turn and the mirror are in the pixels, so the widget must not apply them a second time.
    // These checks run for the turned cases too.
    const auto& rt = window->preview_photo->object().rect_transform();
    EXPECT_EQ(rt.rotation, 0.f) << "the widget itself is neither turned";
    EXPECT_EQ(rt.local_scale.y, 1.f) << "nor flipped";
    EXPECT_EQ(rt.size_delta, (platform::Vec2{6, 4})) << "and keeps the photo's shape";
  }
}

// The order matters: a quarter turn followed by a flip gives a picture half a turn away from a
// flip followed by a quarter turn. The random pixels make the two orders distinguishable, which a
// symmetric picture would not.
TEST_F(CameraWindowFixture, TheStoredPhotoIsTurnedThenFlippedAndTheFeedStops) {
  const auto frame = testsupport::random_image(4, 4, 5);
  app.platform.camera.supply_frame("back", *frame);
  open_window();
  window->btn_rotation_camera_photo();
  window->btn_mirror_camera_photo();
  std::shared_ptr<platform::Image> got;
  // The callback receives a reference, so the photo is copied to be compared after the window has
  // closed.
  window->set_act_after_take_photo([&](const platform::Image& photo) { got = std::make_shared<platform::Image>(photo); });
  window->btn_take_photo_camera();
  app.driver.step();
  ASSERT_TRUE(got);
  const auto expected = FlipTexture(*ImageRotator::RotateImage(*frame, 90));
  EXPECT_TRUE(testsupport::same_pixels(*got, *expected));
  // The caller's photo and the one in slot 0 must be the same picture, so both are compared with
  // the one expected result.
  ASSERT_EQ(camera->photo_slots(), (std::vector<int>{0}));
  EXPECT_TRUE(testsupport::same_pixels(*camera->photo_at(0), *expected));
  EXPECT_EQ(app.platform.camera.playing_feeds(), 0);
  EXPECT_EQ(hub.window_count(), 0u);
}

// The cells of the open photo list: their names and their extension buttons (pick, delete).
std::vector<Tolvek_Box_Item*> cells(Tolvek& hub) {
  std::vector<Tolvek_Box_Item*> out;
  // Goes through the whole window stack because the list lies on top of the camera window. Windows
  // without a box component are passed over, and so are cells already destroyed but still among
  // the children.
  for (std::size_t i = 0; i < hub.window_count(); ++i)
    if (auto* box = hub.window_at(i)->get_component<Tolvek_Box>())
      for (UiObject* obj : box->area_all_item->children())
        if (!obj->destroyed()) out.push_back(obj->get_component<Tolvek_Box_Item>());
  return out;
}
// Button 0 picks the photo and button 1 deletes it. A cell without that button throws here instead
// of giving a wild pointer.
Tolvek_Box_Btn_Item* cell_button(Tolvek_Box_Item* cell, std::size_t i) {
  return cell->area_all_btn_extension->children().at(i)->get_component<Tolvek_Box_Btn_Item>();
}
std::vector<std::string> cell_names(Tolvek& hub) {
  std::vector<std::string> out;
  for (auto* c : cells(hub)) out.push_back(c->object().name());
  return out;
}

// A cell's place in the list is not its slot. With slot 2 unreadable, the cells stand for slots 0,
// 1 and 3; once slot 1 is deleted, the cell at place 1 stands for slot 3. The unreadable slot has
// no cell but stays among the used slots.
TEST_F(CameraWindowFixture, TheListSkipsADeletedSlotAndPicksAPhotoForTheCaller) {
  for (unsigned seed : {1u, 2u, 3u}) camera->add_photo(*testsupport::random_image(4, 4, seed));
  app.scene.services().prefs->set_string("tolvek_img_photo_2", "bm90IGEgcG5n");  // does not decode
  camera->add_photo(*testsupport::random_image(4, 4, 4));
  open_window();
  std::shared_ptr<platform::Image> got;
  window->set_act_after_take_photo([&](const platform::Image& photo) { got = std::make_shared<platform::Image>(photo); });
  window->btn_show_list_photo();
  EXPECT_EQ(cell_names(hub), (std::vector<std::string>{"photo_0", "photo_1", "photo_3"}));
  cell_button(cells(hub).at(1), 1)->click();  // delete slot 1
  app.driver.step();
  EXPECT_EQ(cell_names(hub), (std::vector<std::string>{"photo_0", "photo_3"}));
  EXPECT_EQ(camera->photo_slots(), (std::vector<int>{0, 2, 3}));
  // The cells are fetched again because the delete changed the list. Place 1 is now slot 3, which
  // holds the picture made from seed 4.
  cell_button(cells(hub).at(1), 0)->click();  // pick slot 3
  app.driver.step();
  ASSERT_TRUE(got);
  EXPECT_TRUE(testsupport::same_pixels(*got, *testsupport::random_image(4, 4, 4)));
  EXPECT_EQ(hub.window_count(), 0u) << "the list and the camera window closed";
  EXPECT_EQ(app.platform.camera.playing_feeds(), 0);
}

}  // namespace
}  // namespace tolvek
