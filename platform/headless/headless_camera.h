#pragma once
// Cameras that a test sets up: each device shows a generated test pattern or the frames the test
// supplies; the camera records which feeds were opened and how many are running.
#include <memory>
#include <string>
#include <vector>

#include "platform/interfaces/camera.h"

namespace platform {

// The frame size of a feed that has not started, and of a feed with no device behind it.
inline constexpr int kPlaceholderFrameSize = 16;

// Red rises with x, green with y, blue is 128, alpha 255.
std::shared_ptr<Image> make_test_pattern(int width, int height);

class HeadlessCamera final : public Camera {
 public:
  HeadlessCamera();
  ~HeadlessCamera() override;

  std::vector<CameraDevice> devices() const override;
  // "" opens the first device. A name without a device gives a blank placeholder feed (logged).
  std::unique_ptr<CameraFeed> open_feed(std::string_view device_name) override;

  // A device whose feeds show a test pattern of the given size until a frame is supplied.
  void add_device(CameraDevice device, int frame_width, int frame_height);
  // The device's new current frame, for its running feeds too: copied into the current frame
  // image when the size matches, else it replaces that image.
  void supply_frame(std::string_view device_name, const Image& frame);

  // What the device's running feeds report, Showing until set.
  void set_state(std::string_view device_name, FeedState state);

  // Device names passed to open_feed, in order.
  const std::vector<std::string>& opened_names() const { return opened_names_; }
  // Feeds started and not yet stopped or destroyed.
  int playing_feeds() const;

  // One device's current frame, shared with the feeds opened on it.
  struct Source;

 private:
  std::shared_ptr<Source> find(std::string_view device_name) const;

  std::vector<std::shared_ptr<Source>> sources_;
  std::shared_ptr<int> playing_feeds_;
  std::vector<std::string> opened_names_;
};

}  // namespace platform
