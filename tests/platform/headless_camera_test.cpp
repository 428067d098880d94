/*
 * Checks a fake camera that serves frames from registered devices without hardware. A feed is
 * opened by device name, reports a placeholder size until start(), then shows the device's
 * picture, and supply_frame() pushes new pixels to running feeds.
 */
#include "platform/headless/headless_camera.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The two sizes differ, so a feed's width tells which device it opened. Back is added first and is
// therefore the default.
class HeadlessCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    camera_.add_device({"Back", false}, 64, 48);
    camera_.add_device({"Front", true}, 32, 24);
  }
  HeadlessCamera camera_;
};

TEST_F(HeadlessCameraTest, ListsTheDevicesItWasGiven) {
  EXPECT_EQ(camera_.devices(),
            (std::vector<CameraDevice>{{"Back", false}, {"Front", true}}));
}

TEST_F(HeadlessCameraTest, RealSizeAppearsOnceTheFeedRuns) {
  auto feed = camera_.open_feed("Front");
  EXPECT_EQ(feed->width(), kPlaceholderFrameSize);
  EXPECT_EQ(feed->height(), kPlaceholderFrameSize);
  feed->start();
  EXPECT_TRUE(feed->is_playing());
  EXPECT_EQ(feed->width(), 32);
  EXPECT_EQ(feed->height(), 24);
  // No frame was supplied, so this is the built-in picture: red and green are 0 at one corner and
  // 255 at the opposite one, with blue 128 at both.
  EXPECT_EQ(feed->current_frame()->get_pixel32(31, 23), (Rgba32{255, 255, 128, 255}));
  EXPECT_EQ(feed->current_frame()->get_pixel32(0, 0), (Rgba32{0, 0, 128, 255}));
}

TEST_F(HeadlessCameraTest, SuppliedFramesReachARunningFeedInTheSameImage) {
  auto feed = camera_.open_feed("Back");
  feed->start();
  const auto shown = feed->current_frame();
  Image frame(64, 48);
  frame.fill({0, 0, 64, 48}, {10, 20, 30, 255});
  camera_.supply_frame("Back", frame);
  // A frame of the same size is written into the image already handed out, so holders of that
  // pointer see the new pixels.
  EXPECT_EQ(feed->current_frame(), shown);
  EXPECT_EQ(shown->get_pixel32(5, 5), (Rgba32{10, 20, 30, 255}));

  // A frame of another size changes the feed's reported size while it runs.
  camera_.supply_frame("Back", Image(8, 4));
  EXPECT_EQ(feed->width(), 8);
  EXPECT_EQ(feed->height(), 4);
}

TEST_F(HeadlessCameraTest, AStoppedFeedKeepsItsLastFrame) {
  auto feed = camera_.open_feed("Back");
  feed->start();
  const auto last = feed->current_frame();
  feed->stop();
  camera_.supply_frame("Back", Image(8, 8));
  EXPECT_FALSE(feed->is_playing());
  EXPECT_EQ(feed->current_frame(), last);
}

TEST_F(HeadlessCameraTest, EmptyNameOpensTheFirstDeviceAndUnknownNamesStayBlank) {
  auto default_feed = camera_.open_feed("");
  default_feed->start();
  EXPECT_EQ(default_feed->width(), 64);

  // An unknown name still yields a feed that runs, but it shows a transparent placeholder. The log
  // of opened names keeps what was asked for, so the default appears as "".
  auto blank = camera_.open_feed("Missing");
  blank->start();
  EXPECT_TRUE(blank->is_playing());
  EXPECT_EQ(blank->width(), kPlaceholderFrameSize);
  EXPECT_EQ(blank->current_frame()->get_pixel32(0, 0), (Rgba32{0, 0, 0, 0}));
  EXPECT_EQ(camera_.opened_names(), (std::vector<std::string>{"", "Missing"}));
}

TEST_F(HeadlessCameraTest, CountsFeedsThatRun) {
  auto back = camera_.open_feed("Back");
  auto front = camera_.open_feed("Front");
  back->start();
  // Starting a running feed again must not count it twice.
  back->start();
  front->start();
  EXPECT_EQ(camera_.playing_feeds(), 2);
  back->stop();
  EXPECT_EQ(camera_.playing_feeds(), 1);
  front.reset();  // destroying a running feed stops it
  EXPECT_EQ(camera_.playing_feeds(), 0);
}

TEST(HeadlessCameraNoDevice, DefaultFeedShowsNothing) {
  HeadlessCamera camera;
  EXPECT_TRUE(camera.devices().empty());
  auto feed = camera.open_feed("");
  feed->start();
  // Even without a device a started feed has a frame object.
  ASSERT_NE(feed->current_frame(), nullptr);
  EXPECT_EQ(feed->width(), kPlaceholderFrameSize);
}

}  // namespace
}  // namespace platform
