/*
 * Replays queued key events into the key states once per frame, and stores the two axis values
 * directly, clamped to their range.
 */
#include "platform/headless/headless_input.h"

#include <algorithm>

#include "platform/base/log.h"

namespace platform {

void HeadlessInput::begin_frame() {
  // Has to precede the replay, so that the new presses count as this frame's.
  keys_.begin_frame();
  for (const KeyEvent& event : queued_) {
    if (event.down) {
      keys_.press(event.code);
    } else {
      keys_.release(event.code);
    }
  }
  queued_.clear();
}

float HeadlessInput::get_axis(std::string_view name) const {
  if (name == kHorizontalAxis) return horizontal_;
  if (name == kVerticalAxis) return vertical_;
  // An unknown axis reads as centred, without a log line.
  return 0;
}

void HeadlessInput::set_axis(std::string_view name, float value) {
  const float clamped = std::clamp(value, -1.0f, 1.0f);
  if (name == kHorizontalAxis) {
    horizontal_ = clamped;
  } else if (name == kVerticalAxis) {
    vertical_ = clamped;
  } else {
    log_line("input: no axis named " + std::string(name));
  }
}

}  // namespace platform
