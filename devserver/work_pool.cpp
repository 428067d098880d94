/*
 * Keeps one line of jobs per client and a rota of client names; a thread takes one job from the
 * front client, then sends that client to the back if it has more. A name stands in turns_ exactly
 * once while its line is non-empty, and queued_ is the sum of the line lengths. mutex_ guards all
 * of this and stopping_, while jobs and refusals run with it released.
 */
#include "devserver/work_pool.h"

#include <pthread.h>
#include <sched.h>

namespace devserver {

void run_on_cpus(const std::vector<int>& cpus) {
  if (cpus.empty()) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int cpu : cpus) CPU_SET(cpu, &set);
  pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

WorkPool::WorkPool(std::size_t threads, std::size_t queue_capacity, std::vector<int> cpus)
    : capacity_(queue_capacity) {
  for (std::size_t i = 0; i < threads; ++i) {
    threads_.emplace_back([this, cpus] {
      run_on_cpus(cpus);
      run();
    });
  }
}

WorkPool::~WorkPool() { stop(); }

bool WorkPool::try_post(const std::string& client, std::function<void()> job, std::function<void()> refused) {
  Job displaced;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    auto& line = lines_[client];
    if (queued_ >= capacity_) {
      // The lines are at most as many as the queue's places.
      auto longest = lines_.begin();
      for (auto it = lines_.begin(); it != lines_.end(); ++it) {
        if (it->second.size() > longest->second.size()) longest = it;
      }
      // The extra one stops a swap that would only reverse the imbalance. With 1 job waiting
      // against a longest line of 3, 3 <= 2 fails and both end at 2; against 2, the post is
      // refused.
      if (longest->second.size() <= line.size() + 1) {
        if (line.empty()) lines_.erase(client);
        return false;
      }
      displaced = std::move(longest->second.back());
      longest->second.pop_back();
      --queued_;  // its client keeps at least one job, so keeps its turn
    }
    if (line.empty()) turns_.push_back(client);
    line.push_back({std::move(job), std::move(refused)});
    ++queued_;
  }
  ready_.notify_one();
  // Called after the lock is released, so the callback may post again without deadlocking.
  if (displaced.refused) displaced.refused();
  return true;
}

void WorkPool::stop() {
  decltype(lines_) dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(lines_);
    turns_.clear();
    queued_ = 0;
  }
  ready_.notify_all();
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

void WorkPool::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !turns_.empty(); });
      if (stopping_) return;
      const std::string client = std::move(turns_.front());
      turns_.pop_front();
      auto line = lines_.find(client);
      job = std::move(line->second.front().run);
      line->second.pop_front();
      --queued_;
      if (line->second.empty()) lines_.erase(line);
      else turns_.push_back(client);
    }
    job();
  }
}

}  // namespace devserver
