#pragma once
// A V4L2 device read on a thread of its own, so that waiting for the device and converting its
// frames never holds up the frame loop. The thread keeps one slot: the newest frame, replacing an
// older one the frame loop has not taken yet, so nothing queues up behind a slow frame.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/camera/v4l2_camera.h"
#include "platform/interfaces/camera.h"

namespace platform {

class V4l2Capture {
 public:
  // Without a frame for this long, the feed reports that it has no picture.
  static constexpr int kNoPictureMs = 2000;

  // Opens the device and starts its thread; nullptr (logged) when the device does not open.
  static std::unique_ptr<V4l2Capture> start(const std::filesystem::path& device);
  ~V4l2Capture();  // stops and joins the thread
  V4l2Capture(const V4l2Capture&) = delete;
  V4l2Capture& operator=(const V4l2Capture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Copies the newest frame into `frame` (of the capture's size) if one came since the last call;
  // true when it did.
  bool take_latest(Image& frame);
  FeedState state() const { return state_.load(); }

 private:
  explicit V4l2Capture(std::unique_ptr<V4l2Stream> stream);
  void run();

  std::unique_ptr<V4l2Stream> stream_;
  const int width_, height_;
  std::atomic<bool> stopping_{false};
  std::atomic<FeedState> state_{FeedState::Showing};
  std::mutex slot_mutex_;
  std::vector<Rgba32> slot_;  // the newest frame, when fresh_
  bool fresh_ = false;
  std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace platform
