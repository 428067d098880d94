#pragma once
// The colouring steps of one picture in the order they were made: region fills (a region's tint
// before and after), brush strokes (the changed block of the canvas before and after, compressed)
// and resets (every tint, or the canvas block, that the reset changed). One log serves undo and
// redo (a cursor into it) and the replay (the steps since the last reset, in order). It keeps at
// most kMaxSteps steps and kMaxBytes of canvas blocks: beyond either the oldest step goes.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/color.h"
#include "platform/image/image.h"

namespace colouring {

struct TintChange {
  int region = 0;  // index in the picture's sp_renderer
  platform::Rgba32 before, after;
};

// A block of the canvas before and after a change. It is made from the two blocks as they are
// and compressed later, on whichever thread first asks for its packed form (the saver's), so a
// stroke's end costs the frame loop a copy of the block and no compression. Safe to share
// between threads.
class Patch_Pixels {
 public:
  // The blocks at `rect` of the canvas.
  Patch_Pixels(platform::IntRect rect, std::shared_ptr<const platform::Image> before,
               std::shared_ptr<const platform::Image> after);
  explicit Patch_Pixels(std::vector<std::uint8_t> packed);  // as read from a file
  Patch_Pixels(const Patch_Pixels&) = delete;
  Patch_Pixels& operator=(const Patch_Pixels&) = delete;

  // The two blocks compressed together (the pixel pack's form); compresses them on first use.
  const std::vector<std::uint8_t>& packed() const;
  // The size of the packed form, 0 while it is not packed yet.
  std::size_t packed_size() const { return packed_ready_.load(std::memory_order_acquire) ? packed_.size() : 0; }
  // Writes the before (or after) block at `rect` into `canvas`; false when it does not fit.
  bool put(platform::IntRect rect, bool after, platform::Image& canvas) const;

 private:
  platform::IntRect rect_{};  // where the blocks were taken; a packed form holds its own
  mutable std::mutex mutex_;
  mutable std::shared_ptr<const platform::Image> before_, after_;  // let go once packed
  mutable std::vector<std::uint8_t> packed_;
  mutable std::atomic<bool> packed_ready_{false};
};

struct CanvasPatch {
  platform::IntRect rect;
  std::shared_ptr<const Patch_Pixels> pixels;
};

struct Step {
  enum class Kind : std::uint8_t { fill = 0, stroke = 1, reset = 2 };
  Kind kind = Kind::fill;
  std::vector<TintChange> tints;
  std::optional<CanvasPatch> patch;
  // Tells this step from every other one made while the game runs (copies share it); the saver
  // goes by it to append only the steps its file does not hold yet.
  std::uint64_t id = 0;
};

// The block `rect` of `before` and of `after` (images of one size), to be compressed later;
// nothing when the rect is empty.
std::optional<CanvasPatch> make_patch(const platform::Image& before, const platform::Image& after,
                                      platform::IntRect rect);
// The smallest block holding every pixel where the two images (of one size) differ.
platform::IntRect changed_block(const platform::Image& a, const platform::Image& b);
// Writes the patch's before (or after) pixels into `canvas`; false when the patch does not fit it.
bool put_patch(const CanvasPatch& patch, bool after, platform::Image& canvas);

class Step_Log {
 public:
  static constexpr std::size_t kMaxSteps = 1000;
  static constexpr std::size_t kMaxBytes = 48u << 20;

  // Adds a step after the cursor; the steps that were undone are dropped.
  void push(Step step);
  // The step to undo, moving the cursor back over it; nothing at the start.
  const Step* undo();
  // The step to redo, moving the cursor over it; nothing at the end.
  const Step* redo();
  bool can_undo() const { return cursor_ > 0; }
  bool can_redo() const { return cursor_ < steps_.size(); }
  void clear();

  // The steps a replay shows: from the last reset before the cursor (not included) up to it.
  std::span<const Step> replay() const;
  const std::vector<Step>& steps() const { return steps_; }
  std::size_t cursor() const { return cursor_; }
  // The compressed canvas blocks the log holds; a block not compressed yet counts from when it is.
  std::size_t bytes() const;
  // How many steps went from the front over the log's life: steps()[i] is step first() + i of
  // the log's whole history, the position its file form records it at.
  std::uint64_t first() const { return first_; }

  // The file form is a list of records that later saves append to: a step put at its position
  // (dropping what followed it, as push() does), or the cursor moved. encode() gives the whole
  // log; encode_tail() the records that bring a file holding the steps before `from` (an index
  // into steps()) up to this log.
  std::vector<std::uint8_t> encode() const;
  void encode_tail(std::size_t from, std::vector<std::uint8_t>& out) const;
  static std::vector<std::uint8_t> file_start();
  // A file of either form (this one, or the whole log of earlier versions) that is damaged or of
  // another canvas size reads as nothing.
  static std::optional<Step_Log> decode(std::span<const std::uint8_t> file, int canvas_size);

 private:
  static std::optional<Step_Log> decode_whole(std::span<const std::uint8_t> file, int canvas_size);
  static std::optional<Step_Log> decode_records(std::span<const std::uint8_t> file, int canvas_size);
  void drop_oldest();
  std::vector<Step> steps_;
  std::size_t cursor_ = 0;
  std::uint64_t first_ = 0;
};

}  // namespace colouring
