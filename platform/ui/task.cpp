/*
 * Runs coroutines in steps tied to the frame loop. Starting a task runs it at once to its first
 * wait, which is recorded on the state of the top-level task together with the innermost suspended
 * frame. The scheduler then walks its runners and resumes the tasks whose wait has come due, in
 * one pass for time, frame and condition waits and another for the end of the frame. Both passes
 * compare against the time and frame number set by begin_frame, so that call comes first.
 */
#include "platform/ui/task.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "platform/base/log.h"

namespace platform {

// The state of one top-level task. Its address is stable for the task's life.
struct TaskState {
  TaskId id = 0;
  FrameTask::Handle root;          // owned: destroying it tears down the nested frames too
  std::coroutine_handle<> current; // the innermost frame, resumed next
  TaskWait wait;
  // Set when the wait began inside the end-of-frame pass, so that the same pass does not resume
  // the task again.
  bool registered_at_end_of_frame = false;
  bool running = false;
  // A request to end; ended becomes true once the frames are really gone. The two differ while a
  // task that was stopped during its own step finishes that step.
  bool stopped = false;
  bool ended = false;
  TaskScheduler* scheduler = nullptr;
};

namespace {
TaskId next_task_id() {
  static TaskId next = 0;
  // Ids begin at 1, which leaves 0 free for start() to return when nothing is left running.
  return ++next;
}

void destroy_frames(TaskState& t) {
  if (t.root) t.root.destroy();
  t.root = {};
  // Not destroyed separately: it is the root or a frame nested under it, so it went with the root.
  t.current = {};
  t.ended = true;
}
}  // namespace

// --- FrameTask --------------------------------------------------------------------------------

FrameTask& FrameTask::operator=(FrameTask&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

FrameTask::~FrameTask() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> FrameTask::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    // The parent becomes the frame to resume next, and returning its handle continues it within
    // the same step, without waiting for a frame.
    if (p.root) p.root->current = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

// The exception stops here, so the frame goes on to its final suspend and an awaiting parent
// continues as if the nested task had returned.
void FrameTask::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log_line(std::string("task ended by an exception: ") + e.what());
  } catch (...) {
    log_line("task ended by an unknown exception");
  }
}

std::coroutine_handle<> FrameTask::NestedAwaiter::await_suspend(
    std::coroutine_handle<promise_type> parent) noexcept {
  promise_type& cp = child.promise();
  // The child shares the parent's top-level state, so a wait at any depth is recorded where the
  // scheduler looks.
  cp.root = parent.promise().root;
  cp.continuation = parent;
  if (cp.root) cp.root->current = child;
  return child;
}

// --- waits ------------------------------------------------------------------------------------

void WaitAwaiter::await_suspend(FrameTask::Handle h) {
  TaskState* root = h.promise().root;
  if (!root) return;  // a task that was never started cannot wait on anything
  TaskScheduler& s = *root->scheduler;
  root->current = h;
  root->wait = std::move(wait);
  root->wait.after_frame = s.frame();
  // Turns a duration into a wake time: 0.5 awaited at game time 2.0 becomes 2.5.
  if (root->wait.kind == TaskWait::Kind::Seconds) root->wait.until_time += s.time();
  root->registered_at_end_of_frame = s.in_end_of_frame_;
}

WaitAwaiter wait_seconds(double seconds) {
  TaskWait w;
  w.kind = TaskWait::Kind::Seconds;
  w.until_time = seconds;
  return {std::move(w)};
}

namespace {
WaitAwaiter wait_of_kind(TaskWait::Kind kind) {
  TaskWait w;
  w.kind = kind;
  return {std::move(w)};
}
}  // namespace

WaitAwaiter next_frame() { return wait_of_kind(TaskWait::Kind::NextFrame); }
WaitAwaiter end_of_frame() { return wait_of_kind(TaskWait::Kind::EndOfFrame); }

WaitAwaiter wait_until(std::function<bool()> condition) {
  TaskWait w;
  w.kind = TaskWait::Kind::Until;
  w.condition = std::move(condition);
  return {std::move(w)};
}

// --- TaskRunner -------------------------------------------------------------------------------

TaskRunner::TaskRunner(TaskScheduler& scheduler) : scheduler_(scheduler) { scheduler_.add(this); }

TaskRunner::~TaskRunner() {
  for (auto& t : tasks_) destroy_frames(*t);
  scheduler_.remove(this);
}

TaskId TaskRunner::start(FrameTask task) {
  // A refused task is destroyed with its parameter without having run any of its body, because
  // frames start suspended.
  if (!task.valid() || closed_) return 0;
  auto state = std::make_unique<TaskState>();
  state->id = next_task_id();
  state->scheduler = &scheduler_;
  state->root = task.release();
  state->root.promise().root = state.get();
  state->current = state->root;
  TaskState& t = *state;
  // Stored before its first step so that the step can already find and stop it. The reference
  // stays valid if that step starts more tasks and the vector grows, since each state has its own
  // allocation.
  tasks_.push_back(std::move(state));
  resume(t);
  return t.ended ? 0 : t.id;
}

void TaskRunner::resume(TaskState& t) {
  t.running = true;
  t.wait = {};
  t.current.resume();
  t.running = false;
  // A stop made during the step takes effect here, once the coroutine is suspended and may be
  // destroyed.
  if (t.stopped || t.root.done()) destroy_frames(t);
}

void TaskRunner::stop(TaskId id) {
  for (auto& t : tasks_) {
    if (t->id != id || t->ended) continue;
    t->stopped = true;
    if (!t->running) destroy_frames(*t);
  }
}

void TaskRunner::stop_all() {
  for (auto& t : tasks_) {
    if (t->ended) continue;
    t->stopped = true;
    if (!t->running) destroy_frames(*t);
  }
}

void TaskRunner::close() {
  // Set before stopping, so a destructor run by the teardown cannot start a new task on this
  // runner.
  closed_ = true;
  stop_all();
}

bool TaskRunner::is_running(TaskId id) const {
  return std::any_of(tasks_.begin(), tasks_.end(),
                     [&](const auto& t) { return t->id == id && !t->ended && !t->stopped; });
}

std::size_t TaskRunner::running_count() const {
  return std::count_if(tasks_.begin(), tasks_.end(),
                       [](const auto& t) { return !t->ended && !t->stopped; });
}

void TaskRunner::collect() {
  std::erase_if(tasks_, [](const auto& t) { return t->ended && !t->running; });
}

// --- TaskScheduler ----------------------------------------------------------------------------

void TaskScheduler::add(TaskRunner* r) { runners_.push_back(r); }

void TaskScheduler::remove(TaskRunner* r) {
  auto it = std::find(runners_.begin(), runners_.end(), r);
  if (it == runners_.end()) return;
  // Erasing during a pass would shift later runners down and make the loop skip one, so the slot
  // is only emptied.
  if (iterating_) {
    *it = nullptr;  // compacted when the pass ends
    runners_dirty_ = true;
  } else {
    runners_.erase(it);
  }
}

void TaskScheduler::begin_frame(double time, std::uint64_t frame) {
  time_ = time;
  frame_ = frame;
}

bool TaskScheduler::due(const TaskWait& w) const {
  // Every wait lasts at least until the next frame, even one of zero seconds: begun in frame 7, it
  // can first be due in frame 8.
  if (frame_ <= w.after_frame) return false;
  switch (w.kind) {
    // The small tolerance keeps rounding in the summed game time from delaying a wake by a whole
    // frame.
    case TaskWait::Kind::Seconds: return time_ + 1e-9 >= w.until_time;
    case TaskWait::Kind::NextFrame: return true;
    case TaskWait::Kind::Until: return !w.condition || w.condition();
    default: return false;
  }
}

template <class Pred>
void TaskScheduler::resume_where(Pred pred) {
  const bool outer = !iterating_;
  iterating_ = true;
  // Indexed loops, because a resumed task may add runners or tasks and so reallocate either
  // vector.
  for (std::size_t i = 0; i < runners_.size(); ++i) {
    TaskRunner* r = runners_[i];
    if (!r) continue;
    for (std::size_t j = 0; j < r->tasks_.size(); ++j) {
      TaskState& t = *r->tasks_[j];
      if (!t.ended && !t.running && pred(t)) r->resume(t);
      if (runners_[i] != r) break;  // that runner went away during the step
    }
    if (runners_[i] == r) r->collect();
  }
  // A pass started from within another leaves the emptied slots alone, as the outer loop still
  // relies on its indices.
  if (!outer) return;
  iterating_ = false;
  if (runners_dirty_) {
    std::erase(runners_, nullptr);
    runners_dirty_ = false;
  }
}

void TaskScheduler::resume_due() {
  resume_where([&](const TaskState& t) { return due(t.wait); });
}

void TaskScheduler::resume_end_of_frame() {
  in_end_of_frame_ = true;
  resume_where([&](const TaskState& t) {
    // A wait begun earlier in frame 7 ends in that frame's pass; one begun during the pass itself
    // holds until frame 8.
    return t.wait.kind == TaskWait::Kind::EndOfFrame &&
           (t.wait.after_frame < frame_ ||
            (t.wait.after_frame == frame_ && !t.registered_at_end_of_frame));
  });
  in_end_of_frame_ = false;
}

double TaskScheduler::seconds_to_next_wake() const {
  double soonest = std::numeric_limits<double>::infinity();
  for (const TaskRunner* r : runners_) {
    if (!r) continue;
    for (const auto& t : r->tasks_) {
      if (t->ended || t->stopped || t->running) continue;
      switch (t->wait.kind) {
        // An overdue wait counts as 0, not negative. At time 2.0, wakes at 2.5 and 4.0 give 0.5.
        case TaskWait::Kind::Seconds: soonest = std::min(soonest, std::max(0.0, t->wait.until_time - time_)); break;
        case TaskWait::Kind::None: break;
        default: return 0;
      }
    }
  }
  return soonest;
}

}  // namespace platform
