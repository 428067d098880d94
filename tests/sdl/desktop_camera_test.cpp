#include <gtest/gtest.h>

#include <fstream>

#include "platform/camera/desktop_camera.h"
#include "platform/camera/v4l2_camera.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

TEST(DesktopCamera, OffersTheTestPatternWhenAskedFor) {
  DesktopCamera camera(true);
  EXPECT_EQ(camera.devices(), (std::vector<CameraDevice>{{kTestPatternCamera, false}}));
  for (std::string_view name : {std::string_view(""), std::string_view(kTestPatternCamera)}) {
    auto feed = camera.open_feed(name);
    EXPECT_EQ(feed->width(), kPlaceholderFrameSize) << "not started: the size is not known yet";
    feed->start();
    camera.pump();
    EXPECT_TRUE(feed->is_playing());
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
  EXPECT_EQ(feed->width(), 640);
}

TEST(V4l2Devices, OnlyVideoCaptureNodesAreListed) {
  testsupport::TempDir dir;
  for (const char* name : {"video0", "video12", "videox", "vbi0", "media0"}) std::ofstream(dir / name) << "";
  EXPECT_TRUE(list_v4l2_devices(dir.path()).empty()) << "plain files answer no capture query";
  EXPECT_TRUE(list_v4l2_devices(dir / "missing").empty());
  EXPECT_FALSE(V4l2Stream::open(dir / "video0"));
}

}  // namespace
}  // namespace platform
