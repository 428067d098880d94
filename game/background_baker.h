#pragma once
// Draws and stores, on a thread of its own, the pictures whose entries the build did not bake (a
// changed or downloaded picture), so the home screen is up while it works. The frame loop takes
// each finished thumbnail with take_done().
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/image/image.h"

namespace colouring {

class BackgroundBaker {
 public:
  struct Job {
    std::size_t index;  // the caller's number for the picture
    std::string name;   // for log lines
    std::vector<std::uint8_t> svg;
    int regions;
    bool thumbnail_only;  // the full-size entry is stored already
  };
  struct Done {
    std::size_t index;
    std::shared_ptr<platform::Image> thumbnail;  // null: the picture cannot be drawn
  };

  // Starts on the jobs at once, in their order, storing into `folder`.
  BackgroundBaker(std::filesystem::path folder, int size, int thumbnail_size, std::vector<Job> jobs);
  // Finishes the picture in hand and drops the rest.
  ~BackgroundBaker();
  BackgroundBaker(const BackgroundBaker&) = delete;
  BackgroundBaker& operator=(const BackgroundBaker&) = delete;

  // The pictures finished since the last call.
  std::vector<Done> take_done();
  bool finished() const;

 private:
  void run(std::stop_token stop);

  const std::filesystem::path folder_;
  const int size_, thumbnail_size_;
  std::vector<Job> jobs_;  // read by the thread only
  mutable std::mutex mutex_;
  std::vector<Done> done_;
  bool finished_ = false;
  std::jthread thread_;  // last, so it stops before the members it uses go
};

}  // namespace colouring
