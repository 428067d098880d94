#pragma once
// One thread for the import's heavy work (decoding, line finding, regions, writing), so the frame
// loop never waits for it. A job runs on the thread and returns what is then run on the frame
// loop, from take_done(); jobs run one at a time, in order.
#include <condition_variable>
#include <utility>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace colouring::import {

class Import_Worker {
 public:
  using Done = std::function<void()>;
  using Job = std::function<Done()>;

  Import_Worker();
  ~Import_Worker();  // waits for the job that runs; the ones queued are dropped

  void post(Job job);
  // The frame loop's parts of the jobs finished since the last call, in order.
  std::vector<Done> take_done();
  bool idle() const;

 private:
  void run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<Done> done_;
  int running_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace colouring::import
