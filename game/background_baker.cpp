/*
 * Bakes the queued pictures one by one on a worker thread and passes the thumbnails on through
 * done_. That list and finished_ are touched only under mutex_, and the frame loop is woken after
 * each change the worker makes.
 */
#include "game/background_baker.h"

#include <utility>

#include "game/picture_cache.h"
#include "platform/ui/frame_wake.h"

namespace colouring {

BackgroundBaker::BackgroundBaker(std::filesystem::path folder, int size, int thumbnail_size,
                                 std::vector<Job> jobs)
    : folder_(std::move(folder)),
      size_(size),
      thumbnail_size_(thumbnail_size),
      jobs_(std::move(jobs)),
      thread_([this](std::stop_token stop) { run(stop); }) {}

BackgroundBaker::~BackgroundBaker() {
  thread_.request_stop();
  thread_.join();
}

void BackgroundBaker::run(std::stop_token stop) {
  for (Job& job : jobs_) {
    if (stop.stop_requested()) break;
    std::shared_ptr<platform::Image> thumbnail;
    if (job.thumbnail_only) {
      thumbnail = bake_thumbnail(folder_, job.svg, thumbnail_size_, job.name);
    } else if (auto baked = bake_picture(folder_, job.svg, size_, thumbnail_size_, job.regions, job.name)) {
      thumbnail = std::move(baked->thumbnail);
    }
    // Frees the drawing's bytes at once, so memory shrinks as the queue is worked off.
    job.svg = {};
    {
      std::lock_guard lock(mutex_);
      done_.push_back({job.index, std::move(thumbnail)});
    }
    platform::wake_frame_loop();
  }
  {
    std::lock_guard lock(mutex_);
    // Set after the last push, also on an early stop: a caller that sees finished() true and then
    // calls take_done() misses nothing.
    finished_ = true;
  }
  platform::wake_frame_loop();
}

std::vector<BackgroundBaker::Done> BackgroundBaker::take_done() {
  std::lock_guard lock(mutex_);
  return std::exchange(done_, {});
}

bool BackgroundBaker::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

}  // namespace colouring
