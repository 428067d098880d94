#pragma once
// Wakes the sleeping frame loop when a file descriptor (the automation channel's stdin) has
// something to read, from a thread of its own that does not read it: the loop reads what came,
// then rearm()s the watch.
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

class ReadableWatch {
 public:
  explicit ReadableWatch(int fd);
  ~ReadableWatch();
  ReadableWatch(const ReadableWatch&) = delete;
  ReadableWatch& operator=(const ReadableWatch&) = delete;

  // The loop has read what there was: wake it again when more comes.
  void rearm();

 private:
  void watch(std::stop_token stop);

  int fd_;
  int stop_pipe_[2] = {-1, -1};
  std::mutex mutex_;
  std::condition_variable_any armed_changed_;
  bool armed_ = true;
  std::jthread thread_;  // last, so it stops before the members it uses go
};

}  // namespace platform
