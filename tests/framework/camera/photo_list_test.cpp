// The photo list in the real preference store: slots, deletes, edited photos, and a slot that does not
// decode.
#include <gtest/gtest.h>

#include "framework/camera/tolvek_camera.h"
#include "framework/hub/pref_keys.h"
#include "platform/store/pref_store.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/test_images.h"

namespace tolvek {
namespace {

// Members are initialised from top to bottom, so the app must stand before the scene built on it,
// and the scene before the hub reference taken from it. The test framework makes a new fixture for
// each test, so slot numbers start at 0 every time.
struct PhotoListFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testsupport::HubScene hs{app};
  Tolvek& hub = *hs.hub;
  Tolvek_camera* camera = nullptr;

  PhotoListFixture() {
    camera = &app.scene.find("Tolvek")->add_component<Tolvek_camera>();
    hub.camera_pro = camera;
    // A fixed clock makes the capture time stored with a photo an exact string that the tests can
    // compare.
    app.platform.device.set_local_date_time({2026, 3, 4, 5, 6, 7});
    hub.Load_Tolvek();
  }
  platform::PrefStore& prefs() { return *app.scene.services().prefs; }
};

// The count is the next slot number and not the number of photos: after three photos and one
// delete, the fourth goes to slot 3 and the count becomes 4, while three slots are filled.
TEST_F(PhotoListFixture, SlotsAfterADeleteAndTheNextPhoto) {
  for (unsigned seed : {1u, 2u, 3u}) camera->add_photo(*testsupport::random_image(8, 6, seed));
  camera->delete_photo(1);
  EXPECT_EQ(camera->photo_slots(), (std::vector<int>{0, 2}));
  camera->add_photo(*testsupport::random_image(8, 6, 4));
  EXPECT_EQ(camera->photo_slots(), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(prefs().get_int(pref_keys::photo_count), 4);
  EXPECT_EQ(prefs().get_string("tolvek_name_photo_3"), "2026-03-04 05:06:07");
  EXPECT_EQ(prefs().get_string("tolvek_name_photo_1"), "");
  const auto back = camera->photo_at(3);
  ASSERT_TRUE(back);
  EXPECT_TRUE(testsupport::same_pixels(*back, *testsupport::random_image(8, 6, 4)));
}

TEST_F(PhotoListFixture, AnEditedPhotoTakesItsSlotOrANewOneWhenTheSlotWasEmptied) {
  for (unsigned seed : {1u, 2u}) camera->add_photo(*testsupport::random_image(8, 6, seed));
  camera->replace_photo(1, *testsupport::random_image(8, 6, 20));
  EXPECT_EQ(camera->photo_slots(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(testsupport::same_pixels(*camera->photo_at(1), *testsupport::random_image(8, 6, 20)));
  EXPECT_EQ(prefs().get_string("tolvek_name_photo_1"), "2026-03-04 05:06:07") << "the capture time stays";
  // Slot 0 is now empty and the count is 2, so replacing photo 0 appends to slot 2.
  camera->delete_photo(0);
  camera->replace_photo(0, *testsupport::random_image(8, 6, 21));
  EXPECT_EQ(camera->photo_slots(), (std::vector<int>{1, 2})) << "a deleted photo is not brought back";
  EXPECT_TRUE(testsupport::same_pixels(*camera->photo_at(2), *testsupport::random_image(8, 6, 21)));
}

TEST_F(PhotoListFixture, TheCountSurvivesARestart) {
  camera->add_photo(*testsupport::random_image(2, 2, 9));
  camera->add_photo(*testsupport::random_image(2, 2, 10));
  // A second load over the same store stands in for a restart.
  hub.Load_Tolvek();
  EXPECT_EQ(camera->get_leng_img_photo(), 2);
  EXPECT_EQ(camera->photo_slots(), (std::vector<int>{0, 1}));
}

TEST_F(PhotoListFixture, ASlotThatDoesNotDecodeIsNull) {
  camera->add_photo(*testsupport::random_image(2, 2, 9));
  // Overwrites a photo that was really stored, so the null comes from the bad content and not from
  // an unused slot.
  prefs().set_string("tolvek_img_photo_0", "bm90IGEgcG5n");
  EXPECT_EQ(camera->photo_at(0), nullptr);
}

}  // namespace
}  // namespace tolvek
