/*
 * Alternates between answering the commands that wait, running one frame with the measured time,
 * and pausing before the next. After each frame the platform says how long the loop may sleep, and
 * that figure also raises the next frame's time limit. The end of the commands or a quit on the
 * channel leaves the loop before another frame runs.
 */
#include "platform/sdl/window_loop.h"

#include <SDL_timer.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/automation/automation_channel.h"
#include "platform/automation/line_reader.h"
#include "platform/sdl/desktop_platform.h"
#include "platform/sdl/readable_watch.h"
#include "platform/ui/frame_loop.h"

namespace platform {

namespace {
constexpr double kLongestFrame = 0.1;  // a stall does not make an animation jump further
}  // namespace

void run_window_loop(FrameLoop& loop, DesktopPlatform& platform, const WindowLoopOptions& options) {
  using Clock = std::chrono::steady_clock;
  AutomationChannel* channel = options.command_fd >= 0 ? options.channel : nullptr;
  std::optional<LineReader> input;
  std::optional<ReadableWatch> commands;
  if (channel) {
    input.emplace(options.command_fd);
    commands.emplace(options.command_fd);
  }
  Clock::time_point last = Clock::now();
  double slept = 0;  // the sleep asked for before this frame
  while (!platform.quit_requested() && !(channel && channel->quit_requested())) {
    if (channel) {
      while (!channel->quit_requested() && !platform.quit_requested()) {
        const auto line = input->next(0);
        if (!line) break;
        if (options.answer) options.answer(channel->handle(*line));
      }
      if (input->ended() || channel->quit_requested()) break;
      commands->rearm();
    }
    const Clock::time_point start = Clock::now();
    const double elapsed = std::chrono::duration<double>(start - last).count();
    // A stall of 2 s counts as 0.1 s, but after an asked-for sleep of 0.5 s up to 0.6 s counts, so
    // the sleep itself is not cut off.
    loop.frame(std::min(elapsed, kLongestFrame + slept));
    last = start;
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    slept = platform.seconds_to_sleep(options.longest_sleep);
    if (slept > 0) {
      // A sleep shorter than the rest of the frame is stretched to it: 2 ms asked for after 4 ms
      // of work becomes about 12.7 ms.
      platform.sleep(std::max(slept, kWindowFrameSeconds - spent));
    } else if (spent < kWindowFrameSeconds) {
      SDL_Delay(std::uint32_t((kWindowFrameSeconds - spent) * 1000));
    }
  }
}

}  // namespace platform
