/*
 * Exercises the hub's utilities for pictures and files on a headless app. The fixture's tests act
 * through tool() and then look at the preference store or data folder below it, so a save and a
 * load that are wrong in the same way can't hide each other. A load that fails gives null, and a
 * widget passed to it keeps the picture and tint the fixture gave it. The last test builds a
 * Tolvek_tool of its own, with no hub behind it.
 */
#include "framework/net/tolvek_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "framework/net/resample.h"
#include "platform/base/base64.h"
#include "platform/image/png_codec.h"
#include "tests/support/test_images.h"
#include "tests/framework/net/tool_fixture.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/log_capture.h"

namespace tolvek {
namespace {

using platform::Image;
using platform::ImageWidget;
using platform::Rgba32;

using testsupport::random_image;
using testsupport::same_pixels;

std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

// --- pictures in the preference store ---------------------------------------------------------

TEST_F(ToolFixture, PictureInTheStoreRoundTrips) {
  // The sides differ, so a swap of width and height would show in the pixels and in the 7 by 5
  // rect below.
  const auto image = random_image(7, 5, 1);
  ASSERT_TRUE(tool().PrefStore_Save_image("tolvek_user_avatar", *image));
  // Fixes the stored form as base64 text of a PNG. PNG is lossless, which is why the pixels can be
  // compared exactly after the round trip.
  EXPECT_EQ(app.platform.prefs.get_string("tolvek_user_avatar"), platform::base64_encode(platform::encode_png(*image)));

  const auto back = tool().get_image_to_prefStore("tolvek_user_avatar");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(same_pixels(*back, *image));

  const auto picture = tool().get_picture_to_prefStore("tolvek_user_avatar");
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(same_pixels(*picture->image, *image));
  // A picture from the store turns about its centre, unlike one made by ImagetoPicture or
  // load_file_img, whose pivot is the lower left corner.
  EXPECT_EQ(picture->pivot, (platform::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(picture->pixels_per_unit, 100.0f);
  EXPECT_EQ(picture->rect, (platform::Rect{0, 0, 7, 5}));
}

TEST_F(ToolFixture, LaterSaveUnderTheSameKeyWins) {
  // The two pictures differ in size as well as content, 3 by 3 against 4 by 2, so anything left of
  // the first would be noticed.
  tool().PrefStore_Save_image("k", *random_image(3, 3, 1));
  const auto second = random_image(4, 2, 2);
  tool().PrefStore_Save_image("k", *second);
  const auto back = tool().get_image_to_prefStore("k");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(same_pixels(*back, *second));
}

TEST_F(ToolFixture, MissingOrUnreadableStoredPicturesAreNull) {
  // Each key fails at a different point: no entry, an empty text, text outside the base64
  // alphabet, valid base64 whose bytes are no PNG, and an entry that is a number. Callers see the
  // same null for all of them.
  app.platform.prefs.set_string("empty", "");
  app.platform.prefs.set_string("not_base64", "this is not base64!");
  app.platform.prefs.set_string("not_png", platform::base64_encode(bytes_of("GIF89a, not a PNG at all")));
  app.platform.prefs.set_int("an_integer", 7);
  for (const char* key : {"never_written", "empty", "not_base64", "not_png", "an_integer"}) {
    EXPECT_EQ(tool().get_image_to_prefStore(key), nullptr) << key;
    EXPECT_EQ(tool().get_picture_to_prefStore(key), nullptr) << key;
  }
}

TEST_F(ToolFixture, AnImageWithoutPixelsIsNotStored) {
  // The earlier value shows that a refused save neither overwrites the entry nor erases it.
  app.platform.prefs.set_string("k", "earlier");
  testsupport::LogCapture log;
  EXPECT_FALSE(tool().PrefStore_Save_image("k", Image(0, 0)));
  EXPECT_EQ(app.platform.prefs.get_string("k"), "earlier");
}

// --- pictures and files -----------------------------------------------------------------------

TEST_F(ToolFixture, ImagetoPictureCoversTheWholeImageFromItsLowerLeft) {
  const auto image = random_image(6, 3, 4);
  const auto picture = tool().ImagetoPicture(image);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->image, image);  // the same pixels, not a copy
  EXPECT_EQ(picture->rect, (platform::Rect{0, 0, 6, 3}));
  EXPECT_EQ(picture->pivot, (platform::Vec2{0, 0}));
  EXPECT_EQ(tool().ImagetoPicture(nullptr), nullptr);
}

TEST_F(ToolFixture, FilesAreWrittenWholeInNestedFoldersAndReplaced) {
  // No folder is created beforehand, so save_file has to make icons/flags itself.
  ASSERT_TRUE(tool().save_file("icons/flags/vi.png", bytes_of("first version")));
  EXPECT_TRUE(tool().check_file_exist("icons/flags/vi.png"));
  EXPECT_EQ(app.platform.data.read("icons/flags/vi.png"), bytes_of("first version"));
  // The second content is shorter than the first on purpose: writing over the old bytes without
  // truncating would leave the tail of "first version" behind "2nd".
  ASSERT_TRUE(tool().save_file("icons/flags/vi.png", bytes_of("2nd")));
  EXPECT_EQ(app.platform.data.read("icons/flags/vi.png"), bytes_of("2nd"));
  EXPECT_FALSE(tool().check_file_exist("icons/flags"));  // a folder is not a file
  EXPECT_FALSE(tool().check_file_exist("icons/flags/en.png"));

  tool().delete_file("icons/flags/vi.png");
  EXPECT_FALSE(tool().check_file_exist("icons/flags/vi.png"));
  EXPECT_FALSE(app.platform.data.exists("icons/flags/vi.png"));
}

TEST_F(ToolFixture, DeletingAMissingFileAndCreatingAnExistingFolderDoNothing) {
  tool().create_folder("photos/2024");
  ASSERT_TRUE(std::filesystem::is_directory(app.platform.data.root() / "photos/2024"));
  tool().save_file("photos/2024/img_photo_0", bytes_of("kept"));
  // This name begins with "lang_icon", which is deleted below without existing; a delete that
  // matched by prefix would take this file with it.
  tool().save_file("lang_icon_other", bytes_of("kept too"));

  // Capturing starts after the setup, so the empty log speaks for the four calls below alone: a
  // missing file or an existing folder is not worth a message.
  testsupport::LogCapture log;
  tool().delete_file("lang_icon");
  tool().delete_file("photos");  // a folder, not a file
  tool().create_folder("photos/2024");
  tool().create_folder("photos");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(app.platform.data.read("photos/2024/img_photo_0"), bytes_of("kept"));
  EXPECT_EQ(app.platform.data.read("lang_icon_other"), bytes_of("kept too"));
  EXPECT_TRUE(std::filesystem::is_directory(app.platform.data.root() / "photos/2024"));
}

TEST_F(ToolFixture, NamesThatLeaveTheDataFolderAreRefused) {
  testsupport::LogCapture log;
  // "../tolvek_tool_escape" would land here, beside the data folder. The path is checked as well
  // as the result, because a save could return false and still have written something.
  const std::filesystem::path outside = app.platform.data.root().parent_path() / "tolvek_tool_escape";
  EXPECT_FALSE(tool().save_file("../tolvek_tool_escape", bytes_of("x")));
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_FALSE(tool().check_file_exist("/etc/passwd"));
  EXPECT_EQ(tool().load_file_img("../../etc/passwd"), nullptr);
  // A refused name leaves a trace in the log, unlike the harmless calls of the test before.
  EXPECT_FALSE(log.lines().empty());
}

TEST_F(ToolFixture, LoadFileImgReadsPicturesFromFiles) {
  const auto image = random_image(9, 4, 6);
  ASSERT_TRUE(tool().save_file("pic.png", platform::encode_png(*image)));
  const auto picture = tool().load_file_img("pic.png");
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(same_pixels(*picture->image, *image));
  EXPECT_EQ(picture->pivot, (platform::Vec2{0, 0}));

  EXPECT_EQ(tool().load_file_img("missing.png"), nullptr);
  testsupport::LogCapture log;
  // The file exists and can be read, so this null comes from decoding, while the one for
  // missing.png comes from the lookup.
  tool().save_file("garbage.png", bytes_of("not an image"));
  EXPECT_EQ(tool().load_file_img("garbage.png"), nullptr);
}

TEST_F(ToolFixture, LoadFileImgShowsTheFileInAWidget) {
  const auto image = random_image(9, 4, 7);
  tool().save_file("pic.png", platform::encode_png(*image));
  tool().save_file("garbage.png", bytes_of("not an image"));
  testsupport::LogCapture log;

  // One widget takes all three failures, the cropping form included, before its picture and tint
  // are compared with what the fixture set.
  ImageWidget& untouched = widget();
  tool().load_file_img("missing.png", &untouched);
  tool().load_file_img("garbage.png", &untouched);
  tool().load_file_img("missing.png", &untouched, 16);
  expect_untouched(untouched);
  // The cast gives the null pointer the type of the target it stands for.
  tool().load_file_img("pic.png", static_cast<ImageWidget*>(nullptr));  // no widget: nothing to do

  ImageWidget& shown = widget();
  tool().load_file_img("pic.png", &shown);
  ASSERT_NE(shown.picture, nullptr);
  EXPECT_TRUE(same_pixels(*shown.picture->image, *image));
  EXPECT_EQ(shown.picture->pivot, (platform::Vec2{0, 0}));
  // The fixture's tint was {0.5, 0.25, 0.125, 0.5}. Loading has to set it back to opaque white, or
  // the picture would appear darkened and half transparent.
  EXPECT_EQ(shown.color, (platform::RgbaF{1, 1, 1, 1}));
}

TEST_F(ToolFixture, LoadFileImgShowsTheFileInAScenePicture) {
  const auto image = random_image(9, 4, 9);
  tool().save_file("pic.png", platform::encode_png(*image));
  // Starts with the same sentinel picture and tint as an ImageWidget, so the same check for
  // "untouched" applies.
  platform::ScenePicture& picture = widget<platform::ScenePicture>();
  tool().load_file_img("missing.png", &picture);
  expect_untouched(picture);

  tool().load_file_img("pic.png", &picture);
  ASSERT_NE(picture.picture, nullptr);
  EXPECT_TRUE(same_pixels(*picture.picture->image, *image));
  EXPECT_EQ(picture.picture->pivot, (platform::Vec2{0, 0}));
  EXPECT_EQ(picture.color, (platform::RgbaF{1, 1, 1, 1}));
  tool().load_file_img("pic.png", static_cast<platform::ScenePicture*>(nullptr));  // nothing to show it in
}

TEST_F(ToolFixture, LoadFileImgWithACropSizeShowsTheSquare) {
  const auto image = random_image(40, 20, 8);
  tool().save_file("wide.png", platform::encode_png(*image));
  ImageWidget& img = widget();
  tool().load_file_img("wide.png", &img, 16);
  ASSERT_NE(img.picture, nullptr);
  // The source is 40 by 20 and the crop size 16, so the widget must hold exactly what
  // ResampleAndCrop makes of it at 16 by 16.
  EXPECT_TRUE(same_pixels(*img.picture->image, *ResampleAndCrop(*image, 16, 16)));
  EXPECT_EQ(img.color, (platform::RgbaF{1, 1, 1, 1}));

  testsupport::LogCapture log;
  ImageWidget& refused = widget();
  // A square of size 0 can't be shown, so the widget keeps what it had although the file itself is
  // good.
  tool().load_file_img("wide.png", &refused, 0);
  expect_untouched(refused);
}

TEST(ToolWithoutServices, ReadsEmptyAndWritesNothing) {
  // With no services to work on, saves report false and loads give null. The calls to delete_file
  // and create_folder have no result to compare; they only have to return.
  const Tolvek_tool tool;
  Image image(2, 2);
  EXPECT_FALSE(tool.PrefStore_Save_image("k", image));
  EXPECT_EQ(tool.get_image_to_prefStore("k"), nullptr);
  EXPECT_EQ(tool.get_picture_to_prefStore("k"), nullptr);
  EXPECT_FALSE(tool.save_file("f", bytes_of("x")));
  EXPECT_FALSE(tool.check_file_exist("f"));
  tool.delete_file("f");
  tool.create_folder("d");
  EXPECT_EQ(tool.load_file_img("f"), nullptr);
}

}  // namespace
}  // namespace tolvek
