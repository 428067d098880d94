/*
 * A background thread polls the descriptor and a private stop pipe, wakes the frame loop once per
 * arming, then waits for rearm() before polling again.
 */
#include "platform/sdl/readable_watch.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ui/frame_wake.h"

namespace platform {

ReadableWatch::ReadableWatch(int fd) : fd_(fd) {
  if (pipe(stop_pipe_) != 0) stop_pipe_[0] = stop_pipe_[1] = -1;
  thread_ = std::jthread([this](std::stop_token stop) { watch(stop); });
}

ReadableWatch::~ReadableWatch() {
  thread_.request_stop();
  // The stop request ends a wait for rearming; this byte ends a blocked poll().
  if (stop_pipe_[1] >= 0) (void)!write(stop_pipe_[1], "x", 1);
  // Joined before the pipe closes, as the thread may still be polling it.
  thread_.join();
  for (int end : stop_pipe_) {
    if (end >= 0) close(end);
  }
}

void ReadableWatch::rearm() {
  {
    std::lock_guard lock(mutex_);
    armed_ = true;
  }
  armed_changed_.notify_one();
}

void ReadableWatch::watch(std::stop_token stop) {
  while (!stop.stop_requested()) {
    {
      std::unique_lock lock(mutex_);
      if (!armed_changed_.wait(lock, stop, [this] { return armed_; })) return;
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    const int ready = poll(fds, stop_pipe_[0] >= 0 ? 2 : 1, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0 || stop.stop_requested()) return;
    if (fds[0].revents == 0) continue;
    {
      // Disarmed before the wake: the loop may call rearm() at once, and clearing the flag
      // afterwards would lose that.
      std::lock_guard lock(mutex_);
      armed_ = false;
    }
    wake_frame_loop();
    // An input that has ended stays readable: one wake is all it needs.
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL) && !(fds[0].revents & POLLIN)) return;
  }
}

}  // namespace platform
