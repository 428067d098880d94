/*
 * Checks coroutine tasks that belong to a UI object and are resumed frame by frame. Tests start
 * small coroutines on the fixture's owner object, advance time by hand through the headless
 * driver, and read the result from a shared log or a count of live objects. Starting a task runs
 * it to its first wait; later frames carry it on. The coroutines hold references to the fixture's
 * members, so these must outlive any step that still resumes them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/headless/headless_driver.h"
#include "platform/ui/scene.h"

namespace platform {
namespace {

struct TaskFixture : ::testing::Test {
  int live = 0;  // holders alive in task frames; outlives the scene that may still own some
  Scene scene;
  // Steps last 0.1 s unless a test passes another length. The scene is declared first because the
  // driver is built from it.
  HeadlessDriver driver{scene, 0.1};
  UiObject& owner = scene.create("owner");
  std::vector<std::string> log;
};

// The coroutine keeps references to log and scene but its own copy of seconds. Logging the frame
// number shows on which step it woke, not just that it did.
FrameTask record_after(std::vector<std::string>& log, Scene& scene, double seconds) {
  co_await wait_seconds(seconds);
  log.push_back("woke at " + std::to_string(scene.frame()));
}

TEST_F(TaskFixture, WaitsForGameTime) {
  owner.tasks().start(record_after(log, scene, 0.3));
  driver.step();  // t = 0.1
  driver.step();  // t = 0.2
  EXPECT_TRUE(log.empty());
  driver.step();  // t = 0.3
  EXPECT_EQ(log, std::vector<std::string>{"woke at 3"});
}

TEST_F(TaskFixture, LongFramesWakeOnTheFirstFramePastTheTime) {
  owner.tasks().start(record_after(log, scene, 1.0));
  driver.step(0.7);
  EXPECT_TRUE(log.empty());
  // The time is now 1.4: the task is due since 1.0 and wakes once, 0.4 s late.
  driver.step(0.7);
  EXPECT_EQ(log.size(), 1u);
}

FrameTask phases(std::vector<std::string>& log) {
  log.push_back("start");
  co_await next_frame();
  log.push_back("next frame");
  co_await end_of_frame();
  log.push_back("end of frame");
}

TEST_F(TaskFixture, StartRunsToFirstWaitThenFramesResume) {
  owner.tasks().start(phases(log));
  EXPECT_EQ(log, std::vector<std::string>{"start"});
  driver.step();
  // One step covers both waits: the task resumes for the new frame, waits again, and resumes at
  // the end of that same frame.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "next frame", "end of frame"}));
  EXPECT_EQ(owner.tasks().running_count(), 0u);
}

FrameTask child_task(std::vector<std::string>& log) {
  log.push_back("child begins");
  co_await wait_seconds(0.2);
  log.push_back("child ends");
}

FrameTask parent_task(std::vector<std::string>& log) {
  // Awaiting a task runs the child in place, so the parent's line cannot come before the child's
  // last one.
  co_await child_task(log);
  log.push_back("parent resumes");
}

TEST_F(TaskFixture, NestedTasksRunToTheirEndBeforeTheParentGoesOn) {
  owner.tasks().start(parent_task(log));
  driver.run_for(0.3);
  EXPECT_EQ(log, (std::vector<std::string>{"child begins", "child ends", "parent resumes"}));
}

// Takes a pointer so that the condition reads the current value at every poll; a bool passed by
// value would stay false.
FrameTask until_flag(const bool* flag, std::vector<std::string>& log) {
  co_await wait_until([flag] { return *flag; });
  log.push_back("flag seen");
}

TEST_F(TaskFixture, WaitUntilPollsEachFrame) {
  auto flag = std::make_unique<bool>(false);
  owner.tasks().start(until_flag(flag.get(), log));
  driver.frames(3);
  EXPECT_TRUE(log.empty());
  *flag = true;
  driver.step();
  EXPECT_EQ(log.size(), 1u);
}

// Counts live holders: a stopped task must release what its frame holds.
struct Held {
  // Inside the constructor, live is the parameter, which refers to the same integer as the member.
  explicit Held(int& live) : live(live) { ++live; }
  ~Held() { --live; }
  int& live;
};

// The wait is far longer than any test runs, so the holder is released when the task's frame is
// destroyed, not by the body reaching its end.
FrameTask hold_forever(int& live) {
  Held held(live);
  co_await wait_seconds(1000);
}

TEST_F(TaskFixture, DestroyingTheOwnerStopsItsTasksAndReleasesWhatTheyHold) {
  owner.tasks().start(hold_forever(live));
  owner.tasks().start(record_after(log, scene, 0.1));
  EXPECT_EQ(live, 1);
  owner.destroy();
  // Checked without a step in between: destroying the owner releases the frames at once.
  EXPECT_EQ(live, 0);
  EXPECT_EQ(owner.tasks().start(record_after(log, scene, 0.1)), 0u);  // a gone owner takes no task
  driver.frames(3);
  EXPECT_TRUE(log.empty());
}

TEST_F(TaskFixture, StopByIdLeavesOtherTasks) {
  TaskId a = owner.tasks().start(hold_forever(live));
  TaskId b = owner.tasks().start(hold_forever(live));
  owner.tasks().stop(a);
  EXPECT_FALSE(owner.tasks().is_running(a));
  EXPECT_TRUE(owner.tasks().is_running(b));
  EXPECT_EQ(live, 1);
}

FrameTask stop_own_runner(UiObject& owner, std::vector<std::string>& log) {
  co_await wait_seconds(0.1);
  // Stops the task that is making this call. Its frame cannot be freed while its code is running,
  // so it ends at the next wait instead.
  owner.tasks().stop_all();
  log.push_back("finished the step");  // still runs: the step in progress completes
  co_await wait_seconds(0.1);
  log.push_back("never");
}

TEST_F(TaskFixture, TaskStoppingItsOwnRunnerFinishesItsStep) {
  owner.tasks().start(hold_forever(live));
  owner.tasks().start(stop_own_runner(owner, log));
  driver.run_for(0.5);
  EXPECT_EQ(log, std::vector<std::string>{"finished the step"});
  EXPECT_EQ(live, 0);
  EXPECT_EQ(owner.tasks().running_count(), 0u);
}

FrameTask destroy_own_owner(UiObject& owner, std::vector<std::string>& log) {
  co_await next_frame();
  owner.destroy();
  // The owner already reports itself destroyed while its own task is still running this step.
  log.push_back(owner.destroyed() ? "owner gone" : "owner alive");
  co_await next_frame();
  log.push_back("never");
}

TEST_F(TaskFixture, TaskDestroyingItsOwnObjectIsSafe) {
  owner.tasks().start(destroy_own_owner(owner, log));
  driver.frames(3);
  EXPECT_EQ(log, std::vector<std::string>{"owner gone"});
}

FrameTask start_sibling(UiObject& owner, std::vector<std::string>& log, Scene& scene) {
  co_await next_frame();
  // A wait of 0 is already due in this frame. The new task must still sit out the pass that is
  // resuming tasks now, so it wakes in frame 2, not 1.
  owner.tasks().start(record_after(log, scene, 0.0));
}

TEST_F(TaskFixture, TaskStartedDuringResumptionWaitsForTheNextFrame) {
  owner.tasks().start(start_sibling(owner, log, scene));
  driver.step();
  EXPECT_TRUE(log.empty());
  driver.step();
  EXPECT_EQ(log, std::vector<std::string>{"woke at 2"});
}

// Takes the awaiter by value, so it lives in the coroutine's frame for as long as the task is
// suspended.
FrameTask wait_forever_on(WaitAwaiter wait) { co_await std::move(wait); }

// A sleeping loop wakes for the first task due: at once for one that waits for a frame or polls a
// condition, at the earliest timed one otherwise, never for tasks that ended or were stopped.
TEST_F(TaskFixture, NextWakeIsTheFirstTaskDue) {
  EXPECT_EQ(scene.scheduler().seconds_to_next_wake(), std::numeric_limits<double>::infinity());
  owner.tasks().start(record_after(log, scene, 0.5));
  const TaskId later = owner.tasks().start(record_after(log, scene, 0.3));
  EXPECT_DOUBLE_EQ(scene.scheduler().seconds_to_next_wake(), 0.3);
  driver.step();  // t = 0.1
  EXPECT_NEAR(scene.scheduler().seconds_to_next_wake(), 0.2, 1e-9);
  owner.tasks().stop(later);
  // With the earlier task stopped, the one due at 0.5 counts: 0.5 - 0.1 leaves 0.4.
  EXPECT_NEAR(scene.scheduler().seconds_to_next_wake(), 0.4, 1e-9);
  driver.run_for(0.4);  // the last one woke and ended
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(scene.scheduler().seconds_to_next_wake(), std::numeric_limits<double>::infinity());

  const struct {
    const char* what;
    // A function rather than a stored awaiter, so that each case makes a new one to move into its
    // task.
    WaitAwaiter (*wait)();
  } at_once[] = {
      {"next frame", [] { return next_frame(); }},
      {"end of frame", [] { return end_of_frame(); }},
      {"condition", [] { return wait_until([] { return false; }); }},
  };
  for (const auto& c : at_once) {
    const TaskId id = owner.tasks().start(wait_forever_on(c.wait()));
    EXPECT_EQ(scene.scheduler().seconds_to_next_wake(), 0) << c.what;
    // Leaves no task behind, so the next case's 0 comes from its own wait.
    owner.tasks().stop(id);
  }
  EXPECT_EQ(scene.scheduler().seconds_to_next_wake(), std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace platform
