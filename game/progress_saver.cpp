#include "game/progress_saver.h"

#include <algorithm>
#include <utility>

#include "game/progress_blocks.h"
#include "platform/image/png_codec.h"

namespace colouring {

namespace {

// The step log file is written anew once it holds this much more than the log.
constexpr std::uint64_t kStepsSlack = 8u << 20;
// The canvas blocks give way to a whole PNG once they hold as many bytes as this many canvases.
constexpr std::uint64_t kBlocksCanvases = 2;

template <typename List>
auto find_picture(List& list, std::size_t picture) {
  return std::find_if(list.begin(), list.end(), [&](const auto& job) { return job.picture == picture; });
}

bool fits(const platform::IntRect& r, const platform::Image& image) {
  return !r.empty() && r.x >= 0 && r.y >= 0 && r.w <= image.width() - r.x && r.h <= image.height() - r.y;
}

}  // namespace

Progress_Saver::Progress_Saver(std::filesystem::path data_root, std::chrono::milliseconds retry_after)
    : data_(std::move(data_root)), retry_after_(retry_after), thread_([this](std::stop_token stop) { run(stop); }) {}

Progress_Saver::~Progress_Saver() {
  {
    std::lock_guard lock(mutex_);
    retrying_ = std::exchange(failed_, {});
    wake_.notify_all();
  }
  flush();
  thread_.request_stop();
  wake_.notify_all();
}

void Progress_Saver::opened(const std::string& key, std::optional<Unit_Layout> layout, const Step_Log& log,
                            std::shared_ptr<platform::Image> canvas) {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !busy_; });
  Unit unit;
  unit.layout = std::move(layout);
  unit.first = log.first();
  for (const Step& s : log.steps()) unit.step_ids.push_back(s.id);
  unit.cursor = log.first() + log.cursor();
  unit.canvas = std::move(canvas);
  units_[key] = std::move(unit);
}

void Progress_Saver::left(const std::string& key) {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !busy_; });
  auto of_key = [&](const Job& job) { return job.key == key; };
  // A save still to be written needs the canvas.
  if (std::none_of(queue_.begin(), queue_.end(), of_key) && std::none_of(failed_.begin(), failed_.end(), of_key) &&
      std::none_of(retrying_.begin(), retrying_.end(), of_key)) {
    units_.erase(key);
  }
}

void Progress_Saver::save(Job job) {
  std::lock_guard lock(mutex_);
  if (const auto failed = find_picture(failed_, job.picture); failed != failed_.end()) failed_.erase(failed);
  if (const auto retry = find_picture(retrying_, job.picture); retry != retrying_.end()) retrying_.erase(retry);
  if (const auto waiting = find_picture(queue_, job.picture); waiting != queue_.end()) {
    // The blocks of the save it replaces are changes too.
    std::vector<PlacedImage> blocks = std::move(waiting->blocks);
    blocks.insert(blocks.end(), job.blocks.begin(), job.blocks.end());
    job.blocks = std::move(blocks);
    if (!job.canvas) job.canvas = std::move(waiting->canvas);
    *waiting = std::move(job);
  } else {
    queue_.push_back(std::move(job));
  }
  wake_.notify_all();
}

void Progress_Saver::flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && retrying_.empty() && !busy_; });
}

std::vector<Progress_Saver::Done> Progress_Saver::take_done() {
  std::lock_guard lock(mutex_);
  return std::exchange(done_, {});
}

bool Progress_Saver::take_failed() {
  std::lock_guard lock(mutex_);
  return std::exchange(told_failed_, false);
}

std::optional<Progress_Saver::Job> Progress_Saver::unsaved(std::size_t picture) {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !busy_; });
  const auto failed = find_picture(failed_, picture);
  if (failed == failed_.end()) return std::nullopt;
  Job job = *failed;
  const auto unit = units_.find(job.key);
  job.canvas = unit != units_.end() && unit->second.canvas ? platform::copy_of(*unit->second.canvas) : nullptr;
  job.blocks.clear();
  return job;
}

void Progress_Saver::discard() {
  std::unique_lock lock(mutex_);
  ++discards_;
  queue_.clear();
  failed_.clear();
  retrying_.clear();
  idle_.wait(lock, [this] { return !busy_; });
  units_.clear();
  done_.clear();  // thumbnails of what was dropped
  told_failed_ = false;
}

void Progress_Saver::run(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  auto work = [this] { return !queue_.empty() || !retrying_.empty(); };
  std::chrono::steady_clock::time_point retry_at;
  for (;;) {
    if (failed_.empty()) {
      wake_.wait(lock, stop, work);
    } else {
      wake_.wait_until(lock, stop, retry_at, work);
      // Time to try them again; saves that keep coming do not put it off.
      if (std::chrono::steady_clock::now() >= retry_at) retrying_ = std::exchange(failed_, {});
    }
    if (!work()) {
      if (stop.stop_requested()) return;  // stopping with nothing left
      continue;
    }
    Job job;
    if (queue_.empty()) {
      job = std::move(retrying_.back());
      retrying_.pop_back();
    } else {
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    busy_ = true;
    const std::uint64_t discards = discards_;
    lock.unlock();
    const bool written = write(job);
    lock.lock();
    // A newer save of the picture, queued meanwhile, makes this one needless.
    if (!written && discards == discards_ && find_picture(queue_, job.picture) == queue_.end()) {
      told_failed_ = true;
      if (failed_.empty()) retry_at = std::chrono::steady_clock::now() + retry_after_;
      // Laid on the saver's canvas already, which the retry writes whole.
      job.blocks.clear();
      job.canvas.reset();
      failed_.push_back(std::move(job));
    }
    busy_ = false;
    idle_.notify_all();
  }
}

bool Progress_Saver::write(const Job& job) {
  Unit& unit = units_[job.key];
  const Progress_Save save = build(job, unit);
  auto layout = save_progress(data_, job.key, save);
  if (!layout) {
    unit.layout.reset();  // what was appended is no part of the unit: the retry writes it all anew
    return false;
  }
  if (job.leaving) {
    units_.erase(job.key);  // the picture's canvas goes with the visit
    return true;
  }
  unit.layout = std::move(layout);
  unit.first = job.log.first();
  unit.step_ids.clear();
  for (const Step& s : job.log.steps()) unit.step_ids.push_back(s.id);
  unit.cursor = job.log.first() + job.log.cursor();
  return true;
}

Progress_Save Progress_Saver::build(const Job& job, Unit& unit) {
  Progress_Save save;
  save.colours = job.colours;
  if (job.canvas) unit.canvas = job.canvas;
  if (unit.canvas) {
    for (const PlacedImage& block : job.blocks) {
      if (!block.image || !fits(block.rect, *unit.canvas) || block.image->width() != block.rect.w ||
          block.image->height() != block.rect.h) {
        continue;
      }
      const std::size_t pixels = std::size_t(block.rect.w) * std::size_t(block.rect.h);
      unit.canvas->set_pixels32(block.rect, std::span(block.image->pixels(), pixels));
    }
  }
  const bool known = unit.layout.has_value();
  if (known) save.base = *unit.layout;

  // The step log: the steps past those the file holds as they are, and the cursor.
  const Step_Log& log = job.log;
  const auto& file = save.base.steps;
  // A file of an earlier version holds the whole log in another form.
  const bool steps_anew = !file || file->name.find('/') != std::string::npos ||
                          file->size > 2 * std::uint64_t(log.bytes()) + kStepsSlack;
  if (steps_anew) {
    save.steps = {log.encode(), true};
  } else {
    std::size_t from = 0;
    for (; from < log.steps().size(); ++from) {
      const std::uint64_t at = log.first() + from;
      if (at < unit.first || at - unit.first >= unit.step_ids.size() ||
          unit.step_ids[std::size_t(at - unit.first)] != log.steps()[from].id) {
        break;
      }
    }
    const std::uint64_t cursor = log.first() + log.cursor();
    if (from < log.steps().size() || cursor != unit.cursor) log.encode_tail(from, save.steps.bytes);
  }

  // The canvas: a whole PNG, or the blocks changed over the last one.
  if (job.canvas_kept && unit.canvas) {
    const std::uint64_t canvas_bytes = std::uint64_t(unit.canvas->width()) * std::uint64_t(unit.canvas->height()) * 4;
    const bool whole = job.leaving || !known || (!save.base.canvas && !save.base.blocks && job.blocks.empty()) ||
                       (save.base.blocks && save.base.blocks->size > kBlocksCanvases * canvas_bytes);
    if (whole) {
      save.canvas = platform::encode_png(*unit.canvas);
      save.blocks = {{}, true};
    } else if (!job.blocks.empty()) {
      if (!save.base.blocks) save.blocks = {blocks_file_start(), true};
      for (const PlacedImage& block : job.blocks) {
        if (fits(block.rect, *unit.canvas)) append_block(block, save.blocks.bytes);
      }
    }
  }

  // The thumbnail: a paint picture's changes redraw the part of it they touch.
  ColouredPicture coloured = job.coloured;
  if (job.thumbnail_of_canvas) coloured.canvas = unit.canvas;
  const bool in_part = job.thumbnail_of_canvas && coloured.regions.empty() && unit.thumbnail &&
                       unit.thumbnail->width() == job.thumbnail_size && !unit.thumbnail_png.empty();
  bool changed = !in_part;
  if (in_part) {
    for (const PlacedImage& block : job.blocks) changed = redraw_coloured(coloured, block.rect, *unit.thumbnail) || changed;
  } else {
    unit.thumbnail = draw_coloured(coloured, job.thumbnail_size);
  }
  if (!unit.thumbnail) return save;
  if (changed) unit.thumbnail_png = platform::encode_png(*unit.thumbnail);
  save.thumbnail = unit.thumbnail_png;
  // The home screen shows the picture as it is, saved or not yet.
  std::shared_ptr<platform::Image> shown = platform::copy_of(*unit.thumbnail);
  std::lock_guard lock(mutex_);
  done_.push_back({job.picture, std::move(shown)});
  return save;
}

}  // namespace colouring
