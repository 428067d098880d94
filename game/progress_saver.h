#pragma once
// Writes the pictures' saved progress on a thread of its own, so the frame loop never waits for a
// compressor, a PNG encoder or a disk: per picture one unit (progress_unit.h) of its colours, step
// log, brush canvas and coloured thumbnail, committed as a whole.
//
// A save costs what the player changed since the one before: the steps the log file does not
// hold yet are appended to it, and so are the canvas blocks the player changed (the saver keeps
// its own copy of the open picture's canvas, from which it also draws the thumbnail). A whole PNG
// of the canvas is written only when the picture is left (or the game ends), when the saver knows
// nothing of the unit on disk, and when the appended blocks have grown past a few canvases;
// the step log is written anew only when it holds much more than the log does.
//
// A newer save of a picture replaces one still waiting. A save that cannot be written (a full or
// read-only disk) is kept and tried again every retry_seconds, writing every file anew, until it
// goes through or a newer save of the picture replaces it; until then unsaved() hands it out, so
// the picture opens as the player left it. The frame loop takes each drawn thumbnail with
// take_done(), written or not, and learns of failed writes with take_failed().
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/coloured_picture.h"
#include "game/pixel_pack.h"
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
    bool canvas_kept = false;  // the picture keeps a canvas of its own (painted, or saved so before)
    // The whole canvas, when the saver holds none of this picture (see opened()); the saver owns
    // it from here on.
    std::shared_ptr<platform::Image> canvas;
    std::vector<PlacedImage> blocks;  // the canvas blocks changed since the picture's last save
    bool leaving = false;             // the last save of a visit: a whole PNG, then the canvas goes
    ColouredPicture coloured;         // its canvas is the saver's copy when thumbnail_of_canvas
    bool thumbnail_of_canvas = false;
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

  // A picture was opened as its unit read back: its layout (nothing when it did not come from
  // the unit on disk, and the next save writes every file anew), its log and its whole canvas,
  // which the saver owns from here on.
  void opened(const std::string& key, std::optional<Unit_Layout> layout, const Step_Log& log,
              std::shared_ptr<platform::Image> canvas);
  // The picture was left with nothing to save: its canvas goes, unless a save still needs it.
  void left(const std::string& key);
  void save(Job job);
  // Waits until everything queued is written or has failed.
  void flush();
  std::vector<Done> take_done();
  // Whether a write failed since the last call.
  bool take_failed();
  // The picture's latest save that could not be written yet, its canvas whole.
  std::optional<Job> unsaved(std::size_t picture);
  // Drops every save not written yet, failed ones too, and waits for a write under way to end:
  // after it returns nothing more is written until the next save().
  void discard();

 private:
  // What the saver knows of a picture's unit on disk.
  struct Unit {
    std::optional<Unit_Layout> layout;  // as last committed; nothing: every file is written anew
    std::uint64_t first = 0;            // the step log file's steps, from this position
    std::vector<std::uint64_t> step_ids;
    std::uint64_t cursor = 0;
    std::shared_ptr<platform::Image> canvas;  // as of the last save
    // The thumbnail last drawn of it, which the canvas blocks of a paint picture redraw in part.
    std::shared_ptr<platform::Image> thumbnail;
    std::vector<std::uint8_t> thumbnail_png;
  };
  void run(std::stop_token stop);
  // Writes the job; false when it could not.
  bool write(const Job& job);
  Progress_Save build(const Job& job, Unit& unit);

  const platform::DataFolder data_;
  const std::chrono::milliseconds retry_after_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  std::vector<Job> failed_;
  std::vector<Job> retrying_;
  std::map<std::string, Unit> units_;  // touched by the thread only while busy_
  bool busy_ = false;
  std::uint64_t discards_ = 0;  // a write taken before a discard() keeps nothing of its result
  bool told_failed_ = false;
  std::vector<Done> done_;
  std::jthread thread_;  // last, so it stops before the members it uses go
};

}  // namespace colouring
