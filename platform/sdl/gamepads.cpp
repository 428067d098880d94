/*
 * Keeps the connected joysticks open and reads them together. open takes SDL's device index, which
 * can shift as devices come and go, and stores the instance id that the later lookups use. Each
 * filled slot in slots_ owns one SDL handle, released by close or the destructor. A closed slot is
 * blanked, not erased, so the other joysticks keep their numbers.
 */
#include "platform/sdl/gamepads.h"

#include <algorithm>
#include <cmath>

#include "platform/interfaces/key_codes.h"
#include "platform/base/log.h"
#include "platform/sdl/sdl_library.h"

namespace platform {

namespace {

constexpr std::uint16_t kRumbleStrength = 0xC000;
constexpr std::uint32_t kRumbleMilliseconds = 150;

// The raw range is lopsided: -32768 / 32767 falls just below -1 and is clamped. Values past the
// dead zone are not rescaled: with 0.2, 0.19 reads 0 and 0.21 stays 0.21.
float axis_value(Sint16 raw, float dead_zone) {
  const float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
  return std::abs(v) < dead_zone ? 0.0f : v;
}

// On a tie a wins, so the earlier slot's value stays.
float larger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

}  // namespace

Gamepads::~Gamepads() {
  for (const Slot& s : slots_) {
    // Closing a controller also closes the joystick it was opened on, so just one of the two is
    // closed.
    if (s.controller) {
      SDL_GameControllerClose(s.controller);
    } else if (s.joystick) {
      SDL_JoystickClose(s.joystick);
    }
  }
}

std::optional<int> Gamepads::open(int device_index) {
  Slot slot;
  if (SDL_IsGameController(device_index)) {
    slot.controller = SDL_GameControllerOpen(device_index);
    // This joystick pointer belongs to the controller; if the controller failed to open it stays
    // null and the check below reports it.
    if (slot.controller) slot.joystick = SDL_GameControllerGetJoystick(slot.controller);
  } else {
    slot.joystick = SDL_JoystickOpen(device_index);
  }
  if (!slot.joystick) {
    log_line("input: cannot open joystick " + std::to_string(device_index) + ": " + sdl_error());
    return std::nullopt;
  }
  slot.id = SDL_JoystickInstanceID(slot.joystick);
  if (find(slot.id)) {  // SDL reports a device once per API; it is open already
    // SDL counts the opens of a device, so this drops the extra one and the slot's handle stays
    // valid.
    if (slot.controller) SDL_GameControllerClose(slot.controller); else SDL_JoystickClose(slot.joystick);
    return slot_of(slot.id);
  }
  const char* name = SDL_JoystickName(slot.joystick);
  // A nameless device needs some text, because "" in names() means an empty slot.
  slot.name = name && *name ? name : "Joystick";
  auto empty = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.joystick; });
  if (empty == slots_.end()) {
    // Checked only when no gap is left, so slots_ never grows past kJoystickCount.
    if (int(slots_.size()) >= kJoystickCount) {
      log_line("input: more than " + std::to_string(kJoystickCount) + " joysticks; \"" + slot.name +
               "\" is ignored");
      if (slot.controller) SDL_GameControllerClose(slot.controller); else SDL_JoystickClose(slot.joystick);
      return std::nullopt;
    }
    empty = slots_.insert(slots_.end(), Slot{});
  }
  *empty = slot;
  return int(empty - slots_.begin());
}

std::optional<int> Gamepads::close(SDL_JoystickID id) {
  const std::optional<int> index = slot_of(id);
  if (!index) return std::nullopt;
  Slot& s = slots_[std::size_t(*index)];
  if (s.controller) SDL_GameControllerClose(s.controller); else SDL_JoystickClose(s.joystick);
  s = Slot{};
  return index;
}

const Gamepads::Slot* Gamepads::find(SDL_JoystickID id) const {
  for (const Slot& s : slots_) {
    if (s.joystick && s.id == id) return &s;
  }
  return nullptr;
}

std::optional<int> Gamepads::slot_of(SDL_JoystickID id) const {
  const Slot* s = find(id);
  if (!s) return std::nullopt;
  // find returns a pointer into slots_, so its distance from the start is the slot number.
  return int(s - slots_.data());
}

bool Gamepads::is_controller(SDL_JoystickID id) const {
  const Slot* s = find(id);
  return s && s->controller;
}

std::vector<std::string> Gamepads::names() const {
  std::vector<std::string> out;
  for (const Slot& s : slots_) out.push_back(s.joystick ? s.name : "");
  return out;
}

Vec2 Gamepads::axes(float dead_zone) const {
  Vec2 out;
  for (const Slot& s : slots_) {
    if (!s.joystick) continue;
    Sint16 x = 0, y = 0;
    if (s.controller) {
      x = SDL_GameControllerGetAxis(s.controller, SDL_CONTROLLER_AXIS_LEFTX);
      y = SDL_GameControllerGetAxis(s.controller, SDL_CONTROLLER_AXIS_LEFTY);
    } else if (SDL_JoystickNumAxes(s.joystick) >= 2) {
      x = SDL_JoystickGetAxis(s.joystick, 0);
      y = SDL_JoystickGetAxis(s.joystick, 1);
    }
    out.x = larger(out.x, axis_value(x, dead_zone));
    out.y = larger(out.y, -axis_value(y, dead_zone));  // SDL's sticks point y down
  }
  return out;
}

bool Gamepads::rumble() {
  for (const Slot& s : slots_) {
    // SDL returns 0 on success; a joystick that cannot rumble returns an error and the next is
    // tried.
    if (s.joystick && SDL_JoystickRumble(s.joystick, kRumbleStrength, kRumbleStrength, kRumbleMilliseconds) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace platform
