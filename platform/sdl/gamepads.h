#pragma once
// The connected joysticks, each in a numbered slot. A joystick that SDL knows as a game controller
// is read through its controller mapping (buttons in the usual pad layout, the left stick as the
// axes); any other through its raw buttons and first two axes. An unplugged joystick leaves its
// slot empty (its name reads ""); the next one plugged in takes the first empty slot.
#include <SDL_gamecontroller.h>
#include <SDL_joystick.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/base/geometry.h"

namespace platform {

class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // SDL's device index of a joystick that was plugged in; the slot it took, if any.
  std::optional<int> open(int device_index);
  // The slot a joystick was in, now empty.
  std::optional<int> close(SDL_JoystickID id);

  std::optional<int> slot_of(SDL_JoystickID id) const;
  bool is_controller(SDL_JoystickID id) const;
  std::vector<std::string> names() const;

  // The stick of every connected joystick, each axis -1..1 with y up; on each axis the value of
  // largest size wins. Deflections below the dead zone read 0.
  Vec2 axes(float dead_zone) const;
  // One short rumble on the first joystick that can; false when none could.
  bool rumble();

 private:
  struct Slot {
    SDL_Joystick* joystick = nullptr;  // null: empty slot
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    std::string name;
  };
  const Slot* find(SDL_JoystickID id) const;

  std::vector<Slot> slots_;
};

}  // namespace platform
