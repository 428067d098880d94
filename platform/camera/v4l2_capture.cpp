/*
 * Reads a V4L2 stream in a loop on its own thread and leaves the newest frame in a slot, from
 * which take_latest() copies it into an image. A mutex guards the slot and its fresh flag; the
 * stop request and the feed state are atomics.
 */
#include "platform/camera/v4l2_capture.h"

#include <algorithm>
#include <chrono>

namespace platform {

std::unique_ptr<V4l2Capture> V4l2Capture::start(const std::filesystem::path& device) {
  auto stream = V4l2Stream::open(device);
  if (!stream) return nullptr;
  return std::unique_ptr<V4l2Capture>(new V4l2Capture(std::move(stream)));
}

V4l2Capture::V4l2Capture(std::unique_ptr<V4l2Stream> stream)
    : stream_(std::move(stream)), width_(stream_->width()), height_(stream_->height()), thread_([this] { run(); }) {}

V4l2Capture::~V4l2Capture() {
  // Must come before the join, as the loop ends on this flag; an idle wait delays it by at most 50
  // ms.
  stopping_ = true;
  thread_.join();
}

void V4l2Capture::run() {
  using Clock = std::chrono::steady_clock;
  std::vector<Rgba32> pixels;
  Clock::time_point last_frame = Clock::now();
  while (!stopping_) {
    const V4l2Stream::Read got = stream_->read_frame(pixels);
    if (got == V4l2Stream::Read::Gone) {
      state_ = FeedState::Lost;
      return;
    }
    if (got == V4l2Stream::Read::Frame) {
      last_frame = Clock::now();
      {
        const std::lock_guard lock(slot_mutex_);
        // Swapping avoids a copy under the lock and returns the old buffer for the next read.
        slot_.swap(pixels);
        fresh_ = true;
      }
      state_ = FeedState::Showing;
      continue;
    }
    // Not final: the next frame sets Showing again.
    if (Clock::now() - last_frame > std::chrono::milliseconds(kNoPictureMs)) state_ = FeedState::NoPicture;
    stream_->wait(50);
  }
}

bool V4l2Capture::take_latest(Image& frame) {
  if (frame.width() != width_ || frame.height() != height_) return false;
  const std::lock_guard lock(slot_mutex_);
  if (!fresh_) return false;
  fresh_ = false;
  std::copy(slot_.begin(), slot_.end(), frame.mutable_pixels());
  frame.apply();
  return true;
}

}  // namespace platform
