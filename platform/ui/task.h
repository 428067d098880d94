#pragma once
// Resumable tasks driven by the frame loop (C++20 coroutines).
//
//   FrameTask blink(UiObject* obj) {
//     co_await wait_seconds(0.5);     // game time
//     co_await next_frame();
//     co_await end_of_frame();        // after this frame's tasks, before layout and render
//     co_await wait_until([&] { return request.done(); });   // polled once a frame
//     co_await other_task();          // runs a nested FrameTask to its end
//   }
//   runner.start(blink(obj));
//
// A task belongs to a TaskRunner (every UiObject has one). start() runs the task at once up to its
// first wait. Stopping destroys the coroutine frame, so its locals are released (RAII): a request
// object held by a stopped task aborts its transfer. A task that stops its own runner is not torn
// down under its own feet: it finishes the step it is in (up to its next wait) and then ends.
// Coroutine parameters are copied into the frame; pass values or handles, not references to locals.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class TaskScheduler;
struct TaskState;

// What a suspended task is waiting for.
struct TaskWait {
  enum class Kind { None, Seconds, NextFrame, EndOfFrame, Until };
  Kind kind = Kind::None;
  double until_time = 0;                 // Seconds: game time to wake at
  std::uint64_t after_frame = 0;         // frame in which the wait began
  std::function<bool()> condition;       // Until
};

class FrameTask {
 public:
  struct promise_type {
    TaskState* root = nullptr;             // the top-level task this frame runs under
    std::coroutine_handle<> continuation;  // the awaiting parent, for nested tasks

    FrameTask get_return_object() {
      return FrameTask(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  FrameTask() = default;
  explicit FrameTask(Handle h) : handle_(h) {}
  FrameTask(FrameTask&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  FrameTask& operator=(FrameTask&& o) noexcept;
  FrameTask(const FrameTask&) = delete;
  FrameTask& operator=(const FrameTask&) = delete;
  ~FrameTask();

  bool valid() const { return bool(handle_); }
  Handle release() { Handle h = handle_; handle_ = {}; return h; }

  // Awaiting a FrameTask runs it as a nested step of the awaiting task.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() const& noexcept { return {handle_}; }
  NestedAwaiter operator co_await() const&& noexcept { return {handle_}; }

 private:
  Handle handle_;
};

// The awaitables. Each records its wait on the top-level task and suspends.
struct WaitAwaiter {
  TaskWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle h);
  void await_resume() const noexcept {}
};

WaitAwaiter wait_seconds(double seconds);
WaitAwaiter next_frame();
WaitAwaiter end_of_frame();
WaitAwaiter wait_until(std::function<bool()> condition);

using TaskId = std::uint64_t;

// Owns tasks. Destroying the runner stops every task it owns.
class TaskRunner {
 public:
  explicit TaskRunner(TaskScheduler& scheduler);
  ~TaskRunner();
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  // Runs the task up to its first wait; returns its id (0 when it already ended).
  TaskId start(FrameTask task);
  void stop(TaskId id);
  void stop_all();
  // Stops every task and refuses new ones (the owner is gone).
  void close();
  bool is_running(TaskId id) const;
  std::size_t running_count() const;

 private:
  friend class TaskScheduler;
  void resume(TaskState& t);
  void collect();  // drops ended tasks

  TaskScheduler& scheduler_;
  std::vector<std::unique_ptr<TaskState>> tasks_;
  bool closed_ = false;
};

// Resumes the tasks of every runner; one per scene, driven by the frame loop.
class TaskScheduler {
 public:
  double time() const { return time_; }
  std::uint64_t frame() const { return frame_; }

  void begin_frame(double time, std::uint64_t frame);
  void resume_due();         // waits on seconds, next frame and conditions
  void resume_end_of_frame();
  // Game seconds until the first task is due: 0 when one waits for a frame or a condition (a
  // condition is polled once a frame), infinity when none waits at all.
  double seconds_to_next_wake() const;

 private:
  friend class TaskRunner;
  friend struct WaitAwaiter;
  void add(TaskRunner* r);
  void remove(TaskRunner* r);
  bool due(const TaskWait& w) const;
  template <class Pred>
  void resume_where(Pred pred);

  double time_ = 0;
  std::uint64_t frame_ = 0;
  bool in_end_of_frame_ = false;
  bool iterating_ = false;
  std::vector<TaskRunner*> runners_;
  bool runners_dirty_ = false;
};

}  // namespace platform
