/*
 * Offers the V4L2 devices under distinct names, falls back to a synthetic test pattern, and brings
 * captured frames into the images that feeds show. Starting a feed puts a weak reference to its
 * Capture into a list shared with the camera, and pump() walks that list to copy new frames. No
 * lock guards the list or the captures' frames, so start(), stop() and pump() belong on one
 * thread.
 */
#include "platform/camera/desktop_camera.h"

#include <algorithm>
#include <map>

#include "platform/camera/v4l2_camera.h"
#include "platform/camera/v4l2_capture.h"

namespace platform {

namespace {

constexpr int kTestPatternWidth = 640, kTestPatternHeight = 480;

struct NamedDevice {
  std::string name;
  std::filesystem::path path;
};

std::vector<NamedDevice> named_v4l2_devices() {
  std::vector<NamedDevice> out;
  // Repeats are numbered in device list order, so devices() and open_feed() agree on the names
  // while the same devices are present.
  std::map<std::string, int> seen;
  for (const V4l2Device& d : list_v4l2_devices()) {
    const int n = ++seen[d.card];
    out.push_back({n == 1 ? d.card : d.card + " (" + std::to_string(n) + ")", d.path});
  }
  return out;
}

}  // namespace

// A running device and the frame its feed shows; `failed` when the device did not open.
struct DesktopCamera::Capture {
  std::unique_ptr<V4l2Capture> capture;
  std::shared_ptr<Image> frame;
  bool failed = false;
};

namespace {

class V4l2Feed final : public CameraFeed {
 public:
  V4l2Feed(std::filesystem::path device, std::shared_ptr<std::vector<std::weak_ptr<DesktopCamera::Capture>>> running)
      : device_(std::move(device)), running_(std::move(running)) {}

  void start() override {
    // Starting a running feed does nothing; otherwise the device would be opened twice and the
    // capture listed twice.
    if (capture_->capture) return;
    capture_->capture = V4l2Capture::start(device_);
    capture_->failed = !capture_->capture;
    if (!capture_->capture) return;
    const int w = capture_->capture->width(), h = capture_->capture->height();
    // take_latest() fills only an image of the capture's own size, so the placeholder is replaced
    // here. Whoever holds the old image must ask current_frame() again.
    if (capture_->frame->width() != w || capture_->frame->height() != h) capture_->frame = std::make_shared<Image>(w, h);
    running_->push_back(capture_);
  }
  // Destroying the capture joins its thread. The frame stays, so current_frame() still returns the
  // last picture.
  void stop() override { capture_->capture.reset(); }
  bool is_playing() const override { return capture_->capture != nullptr; }
  FeedState state() const override {
    if (capture_->failed) return FeedState::NoPicture;
    return capture_->capture ? capture_->capture->state() : FeedState::Showing;
  }
  int width() const override { return capture_->frame->width(); }
  int height() const override { return capture_->frame->height(); }
  std::shared_ptr<Image> current_frame() const override { return capture_->frame; }

 private:
  std::filesystem::path device_;
  std::shared_ptr<std::vector<std::weak_ptr<DesktopCamera::Capture>>> running_;
  std::shared_ptr<DesktopCamera::Capture> capture_ = std::make_shared<DesktopCamera::Capture>(
      DesktopCamera::Capture{nullptr, std::make_shared<Image>(kPlaceholderFrameSize, kPlaceholderFrameSize), false});
};

}  // namespace

DesktopCamera::DesktopCamera(bool synthetic_only)
    : synthetic_only_(synthetic_only), running_(std::make_shared<std::vector<std::weak_ptr<Capture>>>()) {
  synthetic_.add_device({kTestPatternCamera, false}, kTestPatternWidth, kTestPatternHeight);
}

std::vector<CameraDevice> DesktopCamera::devices() const {
  std::vector<CameraDevice> out;
  if (!synthetic_only_) {
    for (const NamedDevice& d : named_v4l2_devices()) out.push_back({d.name, false});
  }
  if (out.empty()) out.push_back({kTestPatternCamera, false});
  return out;
}

std::unique_ptr<CameraFeed> DesktopCamera::open_feed(std::string_view device_name) {
  if (!synthetic_only_) {
    for (const NamedDevice& d : named_v4l2_devices()) {
      // An empty name takes the first device; a name that matches none falls through to the
      // synthetic camera.
      if (d.name == device_name || device_name.empty()) return std::make_unique<V4l2Feed>(d.path, running_);
    }
  }
  return synthetic_.open_feed(device_name.empty() ? std::string_view(kTestPatternCamera) : device_name);
}

void DesktopCamera::pump() {
  std::erase_if(*running_, [](const std::weak_ptr<Capture>& weak) {
    const auto capture = weak.lock();
    // A capture leaves the list once its feed is stopped or destroyed; a later start() lists it
    // again.
    if (!capture || !capture->capture) return true;
    capture->capture->take_latest(*capture->frame);
    return false;
  });
}

}  // namespace platform
