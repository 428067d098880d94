#pragma once
// A fixed set of threads with a bounded queue shared fairly by the clients: each client's jobs
// wait in a line of their own and the threads take the lines in turn, so one client's flood delays
// another's job by one turn at most. When the queue is full, a client with fewer jobs waiting takes
// the place of the newest job of the client with the most; otherwise work beyond the queue is
// refused at once rather than left to pile up.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace devserver {

class WorkPool {
 public:
  // The threads run on `cpus` when given (the process's own cores otherwise).
  WorkPool(std::size_t threads, std::size_t queue_capacity, std::vector<int> cpus = {});
  ~WorkPool();  // stop()
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // Queues `job` in `client`'s line; false when there is no room for it or the pool has stopped.
  // A queued job that gives its place to another client's is not run: `refused` is called instead,
  // on the calling thread.
  bool try_post(const std::string& client, std::function<void()> job, std::function<void()> refused);
  // Drops the queued jobs, waits for the running ones and joins the threads. Safe to repeat.
  void stop();

 private:
  struct Job {
    std::function<void()> run, refused;
  };
  void run();

  const std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::unordered_map<std::string, std::deque<Job>> lines_;
  std::deque<std::string> turns_;  // the clients with jobs waiting, next first
  std::size_t queued_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Runs the calling thread on `cpus` (nothing when empty).
void run_on_cpus(const std::vector<int>& cpus);

}  // namespace devserver
