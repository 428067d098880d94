/*
 * Downloads a list's icons with up to six coroutines that share one queue. Each takes the front
 * job until the queue is empty, then ends. They share ownership of the queue, so they do not
 * depend on the IconQueue staying alive.
 */
#include "framework/outreach/icon_queue.h"

#include <algorithm>

#include "framework/hub/tolvek.h"

namespace tolvek {

namespace {

// Downloads at once per list: enough to hide the latency of each, few enough for any server.
constexpr std::size_t kParallel = 6;

template <class Jobs>
platform::FrameTask download_all(Tolvek_tool tool, std::shared_ptr<Jobs> jobs, platform::Ref<Tolvek> hub) {
  const LogCallback log = [hub](const std::string& line) {
    if (hub) hub->log_failure(line);
  };
  while (!jobs->empty()) {
    auto job = std::move(jobs->front());
    jobs->pop_front();
    // A job with a key runs even when its widget is gone, because the picture is still to be
    // stored; one without a key is then dropped.
    if (!job.s_key.empty()) {
      co_await tool.get_img_form_url_and_save_prefStore(std::move(job.url), job.img, std::move(job.s_key), log);
    } else if (job.img) {
      co_await tool.get_img_form_url(std::move(job.url), job.img, log);
    }
  }
}

}  // namespace

void IconQueue::restart() {
  // Emptying the old queue ends its workers after their current download; the new queue keeps them
  // from taking the next list's jobs.
  jobs->clear();
  jobs = std::make_shared<std::deque<Job>>();
  workers_started = 0;
}

void IconQueue::add(std::string url, platform::Ref<platform::ImageWidget> img, std::string s_key) {
  if (!url.empty()) jobs->push_back({std::move(url), std::move(img), std::move(s_key)});
}

void IconQueue::start(Tolvek& hub) {
  // Ten jobs start 6 workers and two jobs start 2; one more job added before those two have taken
  // theirs would allow 2 + 3 = 5.
  const std::size_t wanted = std::min(kParallel, workers_started + jobs->size());
  for (; workers_started < wanted; ++workers_started)
    hub.tasks().start(download_all(hub.get_tool(), jobs, platform::Ref<Tolvek>(&hub)));
}

}  // namespace tolvek
