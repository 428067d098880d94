// The window's frame loop sleeps while nothing changes, and whatever comes while it sleeps still
// gets an answer: a command on the automation channel, a worker's wake, a download that ends.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/automation/automation_channel.h"
#include "platform/net/http_client.h"
#include "platform/sdl/desktop_automation.h"
#include "platform/sdl/desktop_platform.h"
#include "platform/sdl/window_loop.h"
#include "platform/ui/frame_wake.h"
#include "tests/sdl/demo_scene.h"
#include "tests/sdl/virtual_display.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_http_server.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Sees, in its update, what a worker thread left for the loop.
struct WorkerResult : ComponentOf<WorkerResult, Behaviour> {
  // Both pointers start null and update() follows them unchecked, so the test sets them before the
  // loop runs its first frame.
  std::atomic<bool>* left = nullptr;
  std::atomic<bool>* seen = nullptr;
  void update(float) override {
    // Only an update sets seen, so a true value proves that a frame ran after left was set.
    if (left->load()) seen->store(true);
  }
};

// The url is taken by value so that the coroutine keeps its own copy while suspended; a reference
// to the caller's temporary would dangle. A failed request or another body leaves arrived false,
// which the waiting thread sees as a timeout.
FrameTask fetch(HttpClient* http, std::string url, std::atomic<bool>* arrived) {
  auto request = http->get(url);
  co_await request->wait();
  if (request->result().success && std::string(request->result().body.begin(), request->result().body.end()) == "done") arrived->store(true);
}

// Waits for `flag` from the test's thread; false when it did not come in time.
bool wait_for(const std::atomic<bool>& flag, std::chrono::milliseconds limit = 10s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!flag.load()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

TEST(WindowLoop, SleepsWhileNothingChangesAndWakesForWhatComes) {
  // Without a display the test runs itself again under xvfb-run and passes on the exit status of
  // that run as its own result.
  if (!getenv("DISPLAY")) {
    int status = -1;
    if (!testsupport::rerun_under_xvfb("WindowLoop.SleepsWhileNothingChangesAndWakesForWhatComes", status)) {
      GTEST_SKIP() << "no DISPLAY, and xvfb-run (package xvfb) cannot be started";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run under xvfb-run failed";
    return;
  }
  testsupport::TempDir dir;
  testsupport::TestHttpServer server;
  // The delay gives the loop time to go idle before the download ends.
  server.reply("/slow", {.body = "done", .delay_ms = 400});
  DesktopOptions options;
  options.size = {640, 400};
  options.data_root = dir.path();
  Scene scene;
  DesktopPlatform platform(options, scene.game_clock());
  ASSERT_TRUE(platform.ok());
  FrameLoop loop(scene);
  platform.attach(scene, loop);
  testsupport::build_demo_scene(scene);
  std::atomic<int> frames{0};
  // The loop runs on this thread while the script thread reads the count, hence the atomic.
  loop.set_frame_timer([&frames](auto, auto) { ++frames; });

  std::atomic<bool> downloaded{false}, left{false}, seen{false};
  UiObject& watcher = scene.create("watcher");
  auto& result = watcher.add_component<WorkerResult>();
  result.left = &left;
  result.seen = &seen;
  watcher.tasks().start(fetch(&platform.http, server.url("/slow"), &downloaded));

  // The script writes commands to the end at index 1 and the loop reads them from index 0.
  int commands[2];
  ASSERT_EQ(pipe(commands), 0);
  std::mutex mutex;
  std::condition_variable answered;
  std::vector<std::string> answers;
  DesktopAutomationTarget target(platform, loop);
  AutomationChannel channel(target);
  WindowLoopOptions run;
  run.channel = &channel;
  run.command_fd = commands[0];
  run.answer = [&](const std::string& line) {
    std::lock_guard lock(mutex);
    answers.push_back(line);
    answered.notify_all();
  };
  // So long that a missed wake shows as a test that waited in vain, not as a late frame.
  run.longest_sleep = 60;

  // Only the script thread writes these results and they are read after join(), so they need no
  // lock.
  struct Seen {
    bool download = false, idle = false, command = false, worker = false;
    int idle_frames = -1;
  } got;
  // run_window_loop holds this thread until the quit command, so the steps are driven from a
  // second one. They time out instead of asserting, so quit is sent even after a failed step and
  // the test can end.
  std::thread script([&] {
    got.download = wait_for(downloaded);
    std::this_thread::sleep_for(300ms);  // the last changes are shown
    const int before = frames.load();
    std::this_thread::sleep_for(500ms);
    got.idle_frames = frames.load() - before;
    const std::string line = R"({"cmd":"window","id":7})" "\n";
    (void)!write(commands[1], line.data(), line.size());
    {
      // The predicate is tested before waiting, so an answer that came before the lock was taken
      // is not missed.
      std::unique_lock lock(mutex);
      got.command = answered.wait_for(lock, 10s, [&] { return !answers.empty(); });
    }
    // Lets the loop fall asleep again after the command, so that the next frame has to come from
    // the wake.
    std::this_thread::sleep_for(200ms);
    // The flag is set before the wake. The other way round, the woken frame could find it still
    // false and the loop could sleep on past the 10 s limit.
    left = true;
    wake_frame_loop();
    got.worker = wait_for(seen);
    const std::string quit = R"({"cmd":"quit"})" "\n";
    (void)!write(commands[1], quit.data(), quit.size());
  });
  run_window_loop(loop, platform, run);
  script.join();
  close(commands[0]);
  close(commands[1]);

  EXPECT_TRUE(got.download) << "the download's end was not seen";
  EXPECT_EQ(got.idle_frames, 0) << "frames ran while nothing changed";
  EXPECT_TRUE(got.command) << "a command sent while the loop slept got no answer";
  ASSERT_FALSE(answers.empty());
  EXPECT_NE(answers.front().find("\"id\":7"), std::string::npos) << answers.front();
  EXPECT_TRUE(got.worker) << "a worker's wake did not run a frame";
}

}  // namespace
}  // namespace platform
