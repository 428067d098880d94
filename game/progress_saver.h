#pragma once
// Writes the pictures' saved progress on a thread of its own, so the frame loop never waits for a
// PNG encoder or a disk: per picture its step log, its brush canvas as a PNG and its coloured
// thumbnail, each file written whole and atomically (temporary file, fsync, rename). A newer save
// of a picture replaces one still waiting. The frame loop takes each finished thumbnail with
// take_done().
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/coloured_picture.h"
#include "game/step_log.h"
#include "platform/store/data_folder.h"

namespace colouring {

class Progress_Saver {
 public:
  struct Job {
    std::size_t picture = 0;  // the caller's number for the picture
    std::string folder;       // of its files, in the data folder
    Step_Log log;
    std::shared_ptr<const platform::Image> canvas;  // null: the canvas file goes
    ColouredPicture coloured;
    int thumbnail_size = 0;
  };
  struct Done {
    std::size_t picture;
    std::shared_ptr<platform::Image> thumbnail;
  };

  explicit Progress_Saver(std::filesystem::path data_root);
  // Writes what is waiting, then stops.
  ~Progress_Saver();
  Progress_Saver(const Progress_Saver&) = delete;
  Progress_Saver& operator=(const Progress_Saver&) = delete;

  void save(Job job);
  // Removes a picture's files, after the saves queued before.
  void remove(std::size_t picture, std::string folder);
  // Waits until everything queued is on disk.
  void flush();
  std::vector<Done> take_done();

 private:
  struct Task {
    Job job;
    bool remove = false;
  };
  void run(std::stop_token stop);
  void write(const Task& task);

  const platform::DataFolder data_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable idle_;
  std::deque<Task> queue_;
  bool busy_ = false;
  std::vector<Done> done_;
  std::jthread thread_;  // last, so it stops before the members it uses go
};

// The data-folder names of a picture's files.
std::string progress_folder(std::string_view picture_key);
inline constexpr std::string_view kStepsFile = "steps";
inline constexpr std::string_view kCanvasFile = "canvas.png";
inline constexpr std::string_view kThumbnailFile = "thumbnail.png";

}  // namespace colouring
