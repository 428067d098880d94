#pragma once
// Writes the pictures' saved progress on a thread of its own, so the frame loop never waits for a
// PNG encoder or a disk: per picture one unit (Progress_Files) of its colours, step log, brush
// canvas and coloured thumbnail, committed as a whole. A newer save of a picture replaces one
// still waiting. A save that cannot be written (a full or read-only disk) is kept and tried again
// every retry_seconds, until it goes through or a newer save of the picture replaces it; until
// then unsaved() hands it out, so the picture opens as the player left it. The frame loop takes
// each drawn thumbnail with take_done(), written or not, and learns of failed writes with
// take_failed().
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/coloured_picture.h"
#include "game/progress_unit.h"
#include "game/step_log.h"
#include "platform/store/data_folder.h"

namespace colouring {

class Progress_Saver {
 public:
  struct Job {
    std::size_t picture = 0;  // the caller's number for the picture
    std::string key;          // of its unit in the data folder
    Picture_Colours colours;
    Step_Log log;
    std::shared_ptr<const platform::Image> canvas;  // null: the picture keeps no canvas
    ColouredPicture coloured;
    int thumbnail_size = 0;
  };
  struct Done {
    std::size_t picture;
    std::shared_ptr<platform::Image> thumbnail;
  };

  explicit Progress_Saver(std::filesystem::path data_root,
                          std::chrono::milliseconds retry_after = std::chrono::seconds(5));
  // Writes what is waiting, tries once more what failed, then stops.
  ~Progress_Saver();
  Progress_Saver(const Progress_Saver&) = delete;
  Progress_Saver& operator=(const Progress_Saver&) = delete;

  void save(Job job);
  // Waits until everything queued is written or has failed.
  void flush();
  std::vector<Done> take_done();
  // Whether a write failed since the last call.
  bool take_failed();
  // The picture's latest save that could not be written yet.
  std::optional<Job> unsaved(std::size_t picture);
  // Drops every save not written yet, failed ones too, and waits for a write under way to end:
  // after it returns nothing more is written until the next save().
  void discard();

 private:
  // A save that could not be written, with its files as encoded then, so a retry only writes.
  struct Failed {
    Job job;
    Progress_Files files;
  };
  void run(std::stop_token stop);
  Progress_Files encode(const Job& job);

  const platform::DataFolder data_;
  const std::chrono::milliseconds retry_after_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  std::vector<Failed> failed_;
  std::vector<Failed> retrying_;
  bool busy_ = false;
  std::uint64_t discards_ = 0;  // a write taken before a discard() keeps nothing of its result
  bool told_failed_ = false;
  std::vector<Done> done_;
  std::jthread thread_;  // last, so it stops before the members it uses go
};

}  // namespace colouring
