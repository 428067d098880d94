#pragma once
// Clocks in seconds. The frame loop advances game time on a ManualClock by each frame's dt; the
// desktop app measures dt on a SteadyClock. Anything that must agree with game time (a headless
// audio player's end, a task's wake-up) reads the scene's game clock.
#include <chrono>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() const = 0;
};

class ManualClock final : public Clock {
 public:
  double now() const override { return now_; }
  void advance(double seconds) { now_ += seconds; }
  void set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0;
};

class SteadyClock final : public Clock {
 public:
  double now() const override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace platform
