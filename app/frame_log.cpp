/*
 * Collects frame times in filling_ and hands each full block through full_ to a writer thread.
 * mutex_ guards full_ alone; filling_ has no lock, so add() must not run on two threads at once.
 */
#include "app/frame_log.h"

#include <cstdio>

#include "platform/base/log.h"

namespace app {

namespace {
constexpr std::size_t kBlockFrames = 1024;
}  // namespace

FrameLog::FrameLog(const std::filesystem::path& file) {
  file_ = std::fopen(file.c_str(), "w");
  if (!file_) {
    platform::log_line("frame log: cannot write " + file.string());
    return;
  }
  std::fputs("# start_s work_ms\n", file_);
  filling_.reserve(kBlockFrames);
  thread_ = std::jthread([this](std::stop_token stop) { write_blocks(stop); });
}

FrameLog::~FrameLog() {
  if (!file_) return;
  {
    std::lock_guard lock(mutex_);
    full_.push_back(std::move(filling_));
  }
  // The last, partly filled block is queued before the stop, so the writer still finds it; the
  // join precedes fclose because the writer uses file_.
  thread_.request_stop();
  thread_.join();
  std::fclose(file_);
}

void FrameLog::add(Clock::time_point start, Clock::time_point end) {
  if (!file_) return;
  filling_.push_back({std::chrono::duration<double>(start - opened_).count(),
                      std::chrono::duration<double, std::milli>(end - start).count()});
  if (filling_.size() < kBlockFrames) return;
  {
    std::lock_guard lock(mutex_);
    full_.push_back(std::move(filling_));
  }
  ready_.notify_one();
  // A moved-from vector has no guaranteed contents, so a fresh one is started.
  filling_ = {};
  filling_.reserve(kBlockFrames);
}

void FrameLog::write_blocks(std::stop_token stop) {
  for (;;) {
    std::vector<std::vector<Frame>> blocks;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, stop, [this] { return !full_.empty(); });
      blocks.swap(full_);
    }
    for (const auto& block : blocks) {
      for (const Frame& f : block) std::fprintf(file_, "%.6f %.3f\n", f.start_s, f.work_ms);
    }
    std::fflush(file_);
    // A block queued after the swap sends the loop round again, so it is written before the thread
    // ends.
    if (stop.stop_requested()) {
      std::lock_guard lock(mutex_);
      if (full_.empty()) return;
    }
  }
}

}  // namespace app
