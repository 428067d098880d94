#pragma once
// A window's frame loop: frames in real time (at most 60 a second) while something moves, and
// sleep while nothing does, until input, a timed task, a worker's result (wake_frame_loop) or a
// command wakes it. The first frame after a sleep counts the whole sleep as game time.
#include <functional>
#include <string>

namespace platform {

class AutomationChannel;
class DesktopPlatform;
class FrameLoop;

struct WindowLoopOptions {
  // Commands, one a line, read from `command_fd` between frames; each answer goes to `answer`.
  // The loop ends when the channel quits or the commands end.
  AutomationChannel* channel = nullptr;
  int command_fd = -1;
  std::function<void(const std::string&)> answer;
  // The longest sleep: behaviours that watch the clock or a worker without a task and without
  // waking the loop still get a frame this often.
  double longest_sleep = 1.0;
};

inline constexpr double kWindowFrameSeconds = 1.0 / 60.0;

// Runs until the platform or the channel is asked to quit.
void run_window_loop(FrameLoop& loop, DesktopPlatform& platform, const WindowLoopOptions& options);

}  // namespace platform
