#pragma once
// Wakes a frame loop that sleeps while nothing changes. A thread that leaves something for the
// loop to pick up (a worker's finished job, a line on the automation channel) calls
// wake_frame_loop() once it is there. The backend whose loop sleeps installs how it is woken;
// with none installed (headless, tests) waking does nothing.
namespace platform {

using FrameWaker = void (*)();

// Installed before the threads that wake it start; nullptr takes it away.
void set_frame_waker(FrameWaker waker);
// From any thread.
void wake_frame_loop();

}  // namespace platform
