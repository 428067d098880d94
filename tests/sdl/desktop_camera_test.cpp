/*
 * Checks the camera feeds with the generated test pattern, with a real video device if there is
 * one, and with plain files posing as devices. A feed is opened, started and pumped, and then its
 * size and frame are read. What the machine has decides which tests run: one skips when a capture
 * device is listed, another when none is.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/camera/desktop_camera.h"
#include "platform/camera/v4l2_camera.h"
#include "platform/camera/v4l2_capture.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

TEST(DesktopCamera, OffersTheTestPatternWhenAskedFor) {
  DesktopCamera camera(true);
  EXPECT_EQ(camera.devices(), (std::vector<CameraDevice>{{kTestPatternCamera, false}}));
  // Both names must lead to the same pattern feed, each through a full start and stop on the one
  // camera.
  for (std::string_view name : {std::string_view(""), std::string_view(kTestPatternCamera)}) {
    auto feed = camera.open_feed(name);
    EXPECT_EQ(feed->width(), kPlaceholderFrameSize) << "not started: the size is not known yet";
    feed->start();
    camera.pump();
    EXPECT_TRUE(feed->is_playing());
    // The size checks are ASSERTs because pixel (639, 479) is read below, which a smaller frame
    // would not have.
    ASSERT_EQ(feed->width(), 640);
    ASSERT_EQ(feed->height(), 480);
    const auto frame = feed->current_frame();
    EXPECT_EQ(frame->get_pixel32(0, 0), (Rgba32{0, 0, 128, 255}));
    EXPECT_EQ(frame->get_pixel32(639, 479), (Rgba32{255, 255, 128, 255}));
    feed->stop();
    EXPECT_FALSE(feed->is_playing());
  }
}

TEST(DesktopCamera, AMachineWithoutCamerasGetsTheTestPattern) {
  DesktopCamera camera;
  if (!list_v4l2_devices().empty()) GTEST_SKIP() << "this machine has a camera";
  EXPECT_EQ(camera.devices(), (std::vector<CameraDevice>{{kTestPatternCamera, false}}));
  auto feed = camera.open_feed("");
  feed->start();
  // No pump() comes before this, so the pattern's size must be known as soon as start() returns.
  EXPECT_EQ(feed->width(), 640);
}

// A real device through its capture thread: the frame loop's image takes the device's size and
// either frames arrive in it or the feed says it has no picture; stopping joins the thread.
TEST(V4l2Devices, ARealDeviceDeliversFramesOrSaysItHasNone) {
  const std::vector<V4l2Device> devices = list_v4l2_devices();
  if (devices.empty()) GTEST_SKIP() << "this machine has no /dev/video capture device";
  auto capture = V4l2Capture::start(devices.front().path);
  if (!capture) GTEST_SKIP() << devices.front().path << " is busy or gives no RGB frames";
  Image frame(capture->width(), capture->height());
  // The image's version before any frame is copied in; a delivered frame must raise it.
  const std::uint64_t blank = frame.version();
  // Until the first frame, or until the thread gives up on one (it does after kNoPictureMs).
  while (capture->state() == FeedState::Showing && !capture->take_latest(frame)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (capture->state() == FeedState::Showing) {
    EXPECT_GT(frame.version(), blank);
    EXPECT_EQ(frame.get_pixel32(0, 0).a, 255) << "the device's frame, opaque, is in the image";
  }
  // The width is saved because the capture is gone after reset(). The reset must come before the
  // camera opens its feed, so that the device is not still held by the first capture.
  const int width = capture->width();
  capture.reset();
  DesktopCamera camera;
  auto feed = camera.open_feed("");
  feed->start();
  camera.pump();
  EXPECT_EQ(feed->width(), width);
  feed->stop();
  EXPECT_FALSE(feed->is_playing());
}

TEST(V4l2Devices, OnlyVideoCaptureNodesAreListed) {
  testsupport::TempDir dir;
  // "video0" and "video12" are named as real capture nodes are, so matching names alone would not
  // give the empty list expected below.
  for (const char* name : {"video0", "video12", "videox", "vbi0", "media0"}) std::ofstream(dir / name) << "";
  EXPECT_TRUE(list_v4l2_devices(dir.path()).empty()) << "plain files answer no capture query";
  EXPECT_TRUE(list_v4l2_devices(dir / "missing").empty());
  EXPECT_FALSE(V4l2Stream::open(dir / "video0"));
}

}  // namespace
}  // namespace platform
