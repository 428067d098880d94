#pragma once
// Keys, mouse buttons, joystick buttons and the two movement axes, as the frame loop sees them.
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaces/key_codes.h"

namespace platform {

inline constexpr KeyCode kBackKey = KeyCode::Escape;
inline constexpr std::string_view kHorizontalAxis = "Horizontal";
inline constexpr std::string_view kVerticalAxis = "Vertical";

class Input {
 public:
  virtual ~Input() = default;

  // The key or button went down during this frame.
  virtual bool get_key_down(KeyCode code) const = 0;
  // The key or button is held.
  virtual bool get_key(KeyCode code) const = 0;
  // Some key or mouse button went down during this frame.
  virtual bool any_key_down() const = 0;
  // kHorizontalAxis or kVerticalAxis in -1..1; 0 for any other name.
  virtual float get_axis(std::string_view name) const = 0;
  // Joystick names by joystick index; "" for a slot whose joystick was unplugged.
  virtual std::vector<std::string> joystick_names() const = 0;
  // Called by the frame loop at the start of each frame's input phase.
  virtual void begin_frame() {}
};

// Down-this-frame and held states of every key code; shared by the input backends.
class KeyStates {
 public:
  // A press of a key that is already held does not go down again.
  void press(KeyCode code) {
    if (!valid(code) || held_[index(code)]) return;
    held_.set(index(code));
    went_down_.set(index(code));
  }
  void release(KeyCode code) {
    if (valid(code)) held_.reset(index(code));
  }
  // Starts a frame: nothing has gone down in it yet.
  void begin_frame() { went_down_.reset(); }

  bool went_down(KeyCode code) const { return valid(code) && went_down_[index(code)]; }
  bool held(KeyCode code) const { return valid(code) && held_[index(code)]; }
  bool any_went_down() const { return went_down_.any(); }

 private:
  static bool valid(KeyCode code) { return int(code) > 0 && int(code) < kKeyCodeLimit; }
  static std::size_t index(KeyCode code) { return std::size_t(code); }

  std::bitset<kKeyCodeLimit> went_down_;
  std::bitset<kKeyCodeLimit> held_;
};

}  // namespace platform
