/*
 * Keeps one process-wide waker in an atomic; waking loads it once, so the pointer tested is the
 * one called.
 */
#include "platform/ui/frame_wake.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<FrameWaker> installed{nullptr};
}  // namespace

void set_frame_waker(FrameWaker waker) { installed.store(waker); }

void wake_frame_loop() {
  if (const FrameWaker waker = installed.load()) waker();
}

}  // namespace platform
