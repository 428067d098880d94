/*
 * Callers put saves and removals in a queue under mutex_; the worker thread that the constructor
 * starts takes tasks from the front, writes or deletes the files and leaves a Done entry for each
 * save. wake_ tells the worker that there is work, idle_ tells flush() that a task has ended. The
 * destructor flushes before it requests the stop, so waiting tasks still reach write().
 */
#include "game/progress_saver.h"

#include <algorithm>
#include <utility>

#include "platform/image/png_codec.h"

namespace colouring {

std::string progress_folder(std::string_view picture_key) { return "progress/" + std::string(picture_key); }

Progress_Saver::Progress_Saver(std::filesystem::path data_root)
    : data_(std::move(data_root)), thread_([this](std::stop_token stop) { run(stop); }) {}

Progress_Saver::~Progress_Saver() {
  flush();
  thread_.request_stop();
  wake_.notify_all();
}

void Progress_Saver::save(Job job) {
  std::lock_guard lock(mutex_);
  const auto waiting = std::find_if(queue_.begin(), queue_.end(), [&](const Task& t) {
    return !t.remove && t.job.picture == job.picture;
  });
  if (waiting != queue_.end()) {
    waiting->job = std::move(job);
  } else {
    queue_.push_back({std::move(job), false});
  }
  wake_.notify_all();
}

void Progress_Saver::remove(std::size_t picture, std::string folder) {
  std::lock_guard lock(mutex_);
  Task task;
  task.job.picture = picture;
  task.job.folder = std::move(folder);
  task.remove = true;
  queue_.push_back(std::move(task));
  wake_.notify_all();
}

void Progress_Saver::flush() {
  std::unique_lock lock(mutex_);
  // The worker pops a task before it writes it, so an empty queue alone could still mean that a
  // file is being written; busy_ covers that gap.
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::vector<Progress_Saver::Done> Progress_Saver::take_done() {
  std::lock_guard lock(mutex_);
  return std::exchange(done_, {});
}

void Progress_Saver::run(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, stop, [this] { return !queue_.empty(); });
    if (queue_.empty()) return;  // stopping with nothing left
    Task task = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    // Encoding and disk work run unlocked, so save() and take_done() need not wait for them.
    // write() also locks mutex_ itself at its end and would deadlock if it were still held here.
    lock.unlock();
    write(task);
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

void Progress_Saver::write(const Task& task) {
  const std::string& folder = task.job.folder;
  auto name = [&folder](std::string_view file) { return folder + "/" + std::string(file); };
  if (task.remove) {
    for (std::string_view file : {kStepsFile, kCanvasFile, kThumbnailFile}) data_.remove(name(file));
    data_.remove(folder);
    return;
  }
  const Job& job = task.job;
  data_.write(name(kStepsFile), job.log.encode());
  if (job.canvas) {
    data_.write(name(kCanvasFile), platform::encode_png(*job.canvas));
  } else {
    data_.remove(name(kCanvasFile));
  }
  std::shared_ptr<platform::Image> thumbnail = draw_coloured(job.coloured, job.thumbnail_size);
  // With no thumbnail the file is left as it is, but the Done entry still follows, with a null
  // image.
  if (thumbnail) data_.write(name(kThumbnailFile), platform::encode_png(*thumbnail));
  std::lock_guard lock(mutex_);
  done_.push_back({job.picture, std::move(thumbnail)});
}

}  // namespace colouring
