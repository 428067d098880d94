// The camera window on the headless platform's cameras, through the camera interface.
#include <gtest/gtest.h>

#include "framework/camera/image_rotator.h"
#include "framework/camera/tolvek_camera.h"
#include "framework/camera/window_camera.h"
#include "platform/store/pref_store.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/test_images.h"

namespace tolvek {
namespace {

using platform::UiObject;

struct CameraWindowFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testsupport::HubScene hs{app};
  Tolvek& hub = *hs.hub;
  Tolvek_camera* camera = nullptr;
  Tolvek_Window_Camera* window = nullptr;
  UiObject* library = nullptr;

  CameraWindowFixture() {
    app.platform.camera.add_device({"back", false}, 4, 4);
    app.platform.camera.add_device({"front", true}, 6, 2);
    camera = &app.scene.find("Tolvek")->add_component<Tolvek_camera>();
    hub.camera_pro = camera;
    hub.Load_Tolvek();
  }

  void open_window() {
    UiObject& w = app.scene.create("camera_window", hs.canvas);
    auto& ui = w.add_component<Tolvek_UI>();
    window = &w.add_component<Tolvek_Window_Camera>();
    window->UI = &ui;
    window->preview_photo = &app.scene.create("preview", &w).add_component<platform::ImageWidget>();
    library = &app.scene.create("library", &w);
    window->btn_photo_libary = library;
    hub.add_window(w);
    window->load(hub);
  }
};

TEST_F(CameraWindowFixture, OpensTheBackCameraAndSwitchingTwiceReturnsToIt) {
  open_window();
  window->btn_rotate_camera_photo();
  window->btn_rotate_camera_photo();
  EXPECT_EQ(app.platform.camera.opened_names(), (std::vector<std::string>{"back", "front", "back"}));
  EXPECT_EQ(app.platform.camera.playing_feeds(), 1);
  app.driver.step();
  EXPECT_EQ(window->preview_photo->object().rect_transform().size_delta, (platform::Vec2{4, 4}));
}

TEST_F(CameraWindowFixture, TheLibraryButtonShowsOnceAPhotoExists) {
  open_window();
  EXPECT_FALSE(library->active_self());
  window->close();
  camera->add_photo(*testsupport::random_image(2, 2, 1));
  open_window();
  EXPECT_TRUE(library->active_self());
}

TEST_F(CameraWindowFixture, TheStoredPhotoIsTurnedThenFlippedAndTheFeedStops) {
  const auto frame = testsupport::random_image(4, 4, 5);
  app.platform.camera.supply_frame("back", *frame);
  open_window();
  window->btn_rotation_camera_photo();
  window->btn_mirror_camera_photo();
  EXPECT_EQ(window->preview_photo->object().rect_transform().rotation, 90.f);
  EXPECT_EQ(window->preview_photo->object().rect_transform().local_scale.y, -1.f);
  std::shared_ptr<platform::Image> got;
  window->set_act_after_take_photo([&](const platform::Image& photo) { got = std::make_shared<platform::Image>(photo); });
  window->btn_take_photo_camera();
  app.driver.step();
  ASSERT_TRUE(got);
  const auto expected = FlipTexture(*ImageRotator::RotateImage(*frame, 90));
  EXPECT_TRUE(testsupport::same_pixels(*got, *expected));
  ASSERT_EQ(camera->photo_slots(), (std::vector<int>{0}));
  EXPECT_TRUE(testsupport::same_pixels(*camera->photo_at(0), *expected));
  EXPECT_EQ(app.platform.camera.playing_feeds(), 0);
  EXPECT_EQ(hub.window_count(), 0u);
}

}  // namespace
}  // namespace tolvek
