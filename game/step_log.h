#pragma once
// The colouring steps of one picture in the order they were made: region fills (a region's tint
// before and after), brush strokes (the changed block of the canvas before and after, compressed)
// and resets (every tint, or the canvas block, that the reset changed). One log serves undo and
// redo (a cursor into it) and the replay (the steps since the last reset, in order). It keeps at
// most kMaxSteps steps and kMaxBytes of canvas blocks: beyond either the oldest step goes.
#include <cstddef>
#include <cstdint>
#include <memory>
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

// A block of the canvas before and after a change, compressed together.
struct CanvasPatch {
  platform::IntRect rect;
  std::shared_ptr<const std::vector<std::uint8_t>> packed;
};

struct Step {
  enum class Kind : std::uint8_t { fill = 0, stroke = 1, reset = 2 };
  Kind kind = Kind::fill;
  std::vector<TintChange> tints;
  std::optional<CanvasPatch> patch;
};

// The block `rect` of `before` and of `after` (images of one size), compressed; nothing when the
// rect is empty.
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
  // The compressed canvas blocks the log holds.
  std::size_t bytes() const { return bytes_; }

  // The file form of the log and its cursor; a file that is damaged or of another canvas size
  // reads as nothing.
  std::vector<std::uint8_t> encode() const;
  static std::optional<Step_Log> decode(std::span<const std::uint8_t> file, int canvas_size);

 private:
  static std::size_t size_of(const Step& s) { return s.patch ? s.patch->packed->size() : 0; }
  std::vector<Step> steps_;
  std::size_t cursor_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace colouring
