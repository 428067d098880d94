#pragma once
// A fixed set of threads with a bounded queue: work beyond the queue is refused at once rather than
// left to pile up.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace devserver {

class WorkPool {
 public:
  // `nice` lowers the threads' scheduling priority by that much (0 keeps it).
  WorkPool(std::size_t threads, std::size_t queue_capacity, int nice = 0);
  ~WorkPool();  // stop()
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // Queues `job`; false when the queue is full or the pool has stopped.
  bool try_post(std::function<void()> job);
  // Drops the queued jobs, waits for the running ones and joins the threads. Safe to repeat.
  void stop();

 private:
  void run(int nice);

  const std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace devserver
