/*
 * Runs posted jobs in turn on one thread and keeps the functions they return until take_done()
 * collects them, with one mutex guarding all shared state.
 */
#include "game/import/import_worker.h"

namespace colouring::import {

// thread_ is declared last, so the mutex and queue exist before run() uses them.
Import_Worker::Import_Worker() : thread_([this] { run(); }) {}

Import_Worker::~Import_Worker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void Import_Worker::post(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

std::vector<Import_Worker::Done> Import_Worker::take_done() {
  std::lock_guard lock(mutex_);
  return std::exchange(done_, {});
}

bool Import_Worker::idle() const {
  std::lock_guard lock(mutex_);
  return jobs_.empty() && running_ == 0 && done_.empty();
}

void Import_Worker::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Counted until the result is queued, so idle() stays false while a job is in neither list.
    ++running_;
    lock.unlock();
    Done done = job();
    lock.lock();
    --running_;
    if (done) done_.push_back(std::move(done));
  }
}

}  // namespace colouring::import
