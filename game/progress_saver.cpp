#include "game/progress_saver.h"

#include <algorithm>
#include <utility>

#include "platform/image/png_codec.h"

namespace colouring {

namespace {

template <typename List, typename Picture>
auto find_picture(List& list, std::size_t picture, Picture of) {
  return std::find_if(list.begin(), list.end(), [&](const auto& entry) { return of(entry).picture == picture; });
}
const Progress_Saver::Job& job_of(const Progress_Saver::Job& job) { return job; }

}  // namespace

Progress_Saver::Progress_Saver(std::filesystem::path data_root, std::chrono::milliseconds retry_after)
    : data_(std::move(data_root)), retry_after_(retry_after), thread_([this](std::stop_token stop) { run(stop); }) {}

Progress_Saver::~Progress_Saver() {
  {
    std::lock_guard lock(mutex_);
    retrying_ = std::exchange(failed_, {});
    wake_.notify_all();
  }
  flush();
  thread_.request_stop();
  wake_.notify_all();
}

void Progress_Saver::save(Job job) {
  std::lock_guard lock(mutex_);
  auto failed_job = [](const Failed& f) -> const Job& { return f.job; };
  if (const auto failed = find_picture(failed_, job.picture, failed_job); failed != failed_.end()) failed_.erase(failed);
  if (const auto retry = find_picture(retrying_, job.picture, failed_job); retry != retrying_.end()) retrying_.erase(retry);
  if (const auto waiting = find_picture(queue_, job.picture, job_of); waiting != queue_.end()) {
    *waiting = std::move(job);
  } else {
    queue_.push_back(std::move(job));
  }
  wake_.notify_all();
}

void Progress_Saver::flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && retrying_.empty() && !busy_; });
}

std::vector<Progress_Saver::Done> Progress_Saver::take_done() {
  std::lock_guard lock(mutex_);
  return std::exchange(done_, {});
}

bool Progress_Saver::take_failed() {
  std::lock_guard lock(mutex_);
  return std::exchange(told_failed_, false);
}

std::optional<Progress_Saver::Job> Progress_Saver::unsaved(std::size_t picture) {
  std::lock_guard lock(mutex_);
  const auto failed = find_picture(failed_, picture, [](const Failed& f) -> const Job& { return f.job; });
  if (failed == failed_.end()) return std::nullopt;
  return failed->job;
}

void Progress_Saver::discard() {
  std::unique_lock lock(mutex_);
  ++discards_;
  queue_.clear();
  failed_.clear();
  retrying_.clear();
  idle_.wait(lock, [this] { return !busy_; });
  done_.clear();  // thumbnails of what was dropped
  told_failed_ = false;
}

void Progress_Saver::run(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  auto work = [this] { return !queue_.empty() || !retrying_.empty(); };
  std::chrono::steady_clock::time_point retry_at;
  for (;;) {
    if (failed_.empty()) {
      wake_.wait(lock, stop, work);
    } else {
      wake_.wait_until(lock, stop, retry_at, work);
      // Time to try them again; saves that keep coming do not put it off.
      if (std::chrono::steady_clock::now() >= retry_at) retrying_ = std::exchange(failed_, {});
    }
    if (!work()) {
      if (stop.stop_requested()) return;  // stopping with nothing left
      continue;
    }
    // A retry writes the files encoded the first time; a new save is encoded first.
    Failed task;
    const bool retry = queue_.empty();
    if (retry) {
      task = std::move(retrying_.back());
      retrying_.pop_back();
    } else {
      task.job = std::move(queue_.front());
      queue_.pop_front();
    }
    busy_ = true;
    const std::uint64_t discards = discards_;
    lock.unlock();
    if (!retry) task.files = encode(task.job);
    const bool written = write_progress(data_, task.job.key, task.files);
    lock.lock();
    // A newer save of the picture, queued meanwhile, makes this one needless.
    if (!written && discards == discards_ && find_picture(queue_, task.job.picture, job_of) == queue_.end()) {
      told_failed_ = true;
      if (failed_.empty()) retry_at = std::chrono::steady_clock::now() + retry_after_;
      failed_.push_back(std::move(task));
    }
    busy_ = false;
    idle_.notify_all();
  }
}

Progress_Files Progress_Saver::encode(const Job& job) {
  Progress_Files files;
  files.colours = job.colours;
  files.steps = job.log.encode();
  if (job.canvas) files.canvas = platform::encode_png(*job.canvas);
  std::shared_ptr<platform::Image> thumbnail = draw_coloured(job.coloured, job.thumbnail_size);
  if (thumbnail) files.thumbnail = platform::encode_png(*thumbnail);
  // The home screen shows the picture as it is, saved or not yet.
  std::lock_guard lock(mutex_);
  done_.push_back({job.picture, std::move(thumbnail)});
  return files;
}

}  // namespace colouring
