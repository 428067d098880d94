#pragma once
// Input that a test drives: it presses and releases keys, sets the axes and the joystick names.
// Axes and joystick names change at once; key events wait for the next frame.
#include "platform/interfaces/input.h"

namespace platform {

class HeadlessInput final : public Input {
 public:
  bool get_key_down(KeyCode code) const override { return keys_.went_down(code); }
  bool get_key(KeyCode code) const override { return keys_.held(code); }
  bool any_key_down() const override { return keys_.any_went_down(); }
  float get_axis(std::string_view name) const override;
  std::vector<std::string> joystick_names() const override { return joysticks_; }

  // Called by the frame loop once per frame, before the updates: what went down in the last frame
  // no longer counts, and the presses and releases given since then take effect, in order.
  void begin_frame() override;

  // Key and button events, seen from the next begin_frame() on, as a backend sees the events that
  // arrive between two frames.
  void press(KeyCode code) { queued_.push_back({code, true}); }
  void release(KeyCode code) { queued_.push_back({code, false}); }
  // Down and up again before the next frame: it goes down in that frame without staying held.
  void tap(KeyCode code) {
    press(code);
    release(code);
  }
  // Clamped to -1..1; an unknown axis name is logged and ignored.
  void set_axis(std::string_view name, float value);
  void set_joystick_names(std::vector<std::string> names) { joysticks_ = std::move(names); }

 private:
  struct KeyEvent {
    KeyCode code;
    bool down;
  };

  KeyStates keys_;
  std::vector<KeyEvent> queued_;
  float horizontal_ = 0;
  float vertical_ = 0;
  std::vector<std::string> joysticks_;
};

}  // namespace platform
