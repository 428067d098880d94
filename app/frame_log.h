#pragma once
// The window's time per frame, written on request (--frame-log FILE) so a scripted session can be
// judged from outside: one line a frame, "START WORK", the frame's start in seconds since the log
// opened and the time its work took in milliseconds (input, updates, tasks, layout, drawing and
// the present; not the sleep after it), for every frame, those an automation command runs too.
// Lines are written by a thread of their own, a block at a time, so the log costs the frame loop
// no file write.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace app {

class FrameLog {
 public:
  // ok() is false (and the reason logged) when the file cannot be made.
  explicit FrameLog(const std::filesystem::path& file);
  ~FrameLog();  // writes what is left
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  bool ok() const { return file_ != nullptr; }
  using Clock = std::chrono::steady_clock;
  void add(Clock::time_point start, Clock::time_point end);

 private:
  struct Frame {
    double start_s;
    double work_ms;
  };
  void write_blocks(std::stop_token stop);

  std::FILE* file_ = nullptr;
  Clock::time_point opened_ = Clock::now();
  std::vector<Frame> filling_;
  std::mutex mutex_;
  std::condition_variable_any ready_;
  std::vector<std::vector<Frame>> full_;  // handed to the thread
  std::jthread thread_;  // last, so it stops before the members it uses go
};

}  // namespace app
