#include "game/progress_saver.h"

#include <algorithm>
#include <utility>

#include "platform/image/png_codec.h"

namespace colouring {

namespace {

template <typename List>
auto find_picture(List& list, std::size_t picture) {
  return std::find_if(list.begin(), list.end(), [picture](const auto& job) { return job.picture == picture; });
}

}  // namespace

Progress_Saver::Progress_Saver(std::filesystem::path data_root, std::chrono::milliseconds retry_after)
    : data_(std::move(data_root)), retry_after_(retry_after), thread_([this](std::stop_token stop) { run(stop); }) {}

Progress_Saver::~Progress_Saver() {
  {
    std::lock_guard lock(mutex_);
    for (Job& job : failed_jobs_) queue_.push_back(std::move(job));
    failed_jobs_.clear();
    wake_.notify_all();
  }
  flush();
  thread_.request_stop();
  wake_.notify_all();
}

void Progress_Saver::save(Job job) {
  std::lock_guard lock(mutex_);
  if (const auto failed = find_picture(failed_jobs_, job.picture); failed != failed_jobs_.end()) failed_jobs_.erase(failed);
  if (const auto waiting = find_picture(queue_, job.picture); waiting != queue_.end()) {
    *waiting = std::move(job);
  } else {
    queue_.push_back(std::move(job));
  }
  wake_.notify_all();
}

void Progress_Saver::flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::vector<Progress_Saver::Done> Progress_Saver::take_done() {
  std::lock_guard lock(mutex_);
  return std::exchange(done_, {});
}

bool Progress_Saver::take_failed() {
  std::lock_guard lock(mutex_);
  return std::exchange(failed_, false);
}

std::optional<Progress_Saver::Job> Progress_Saver::unsaved(std::size_t picture) {
  std::lock_guard lock(mutex_);
  const auto failed = find_picture(failed_jobs_, picture);
  if (failed == failed_jobs_.end()) return std::nullopt;
  return *failed;
}

void Progress_Saver::run(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (failed_jobs_.empty()) {
      wake_.wait(lock, stop, [this] { return !queue_.empty(); });
    } else if (!wake_.wait_for(lock, stop, retry_after_, [this] { return !queue_.empty(); }) && !stop.stop_requested()) {
      for (Job& job : failed_jobs_) queue_.push_back(std::move(job));  // time to try them again
      failed_jobs_.clear();
    }
    if (queue_.empty()) {
      if (stop.stop_requested()) return;  // stopping with nothing left
      continue;
    }
    Job job = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    const bool written = write(job);
    lock.lock();
    // A newer save of the picture, queued meanwhile, makes this one needless.
    if (!written && find_picture(queue_, job.picture) == queue_.end()) {
      failed_ = true;
      failed_jobs_.push_back(std::move(job));
    }
    busy_ = false;
    idle_.notify_all();
  }
}

bool Progress_Saver::write(const Job& job) {
  Progress_Files files;
  files.colours = job.colours;
  files.steps = job.log.encode();
  if (job.canvas) files.canvas = platform::encode_png(*job.canvas);
  std::shared_ptr<platform::Image> thumbnail = draw_coloured(job.coloured, job.thumbnail_size);
  if (thumbnail) files.thumbnail = platform::encode_png(*thumbnail);
  const bool written = write_progress(data_, job.key, files);
  // The home screen shows the picture as it is, saved or not yet.
  std::lock_guard lock(mutex_);
  done_.push_back({job.picture, std::move(thumbnail)});
  return written;
}

}  // namespace colouring
