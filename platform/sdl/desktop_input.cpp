/*
 * Merges keyboard, mouse and joystick buttons into one set of key states, and reads the axes from
 * the sticks. Joystick events are first matched to a slot, then reported as ordinary key codes
 * through key_event.
 */
#include "platform/sdl/desktop_input.h"

#include "platform/base/log.h"
#include "platform/sdl/key_mapping.h"

namespace platform {

float DesktopInput::get_axis(std::string_view name) const {
  if (name == kHorizontalAxis) return axes_.x;
  if (name == kVerticalAxis) return axes_.y;
  return 0;
}

void DesktopInput::begin_frame() {
  keys_.begin_frame();
  // Sampled once here, so get_axis gives the same value for the whole frame.
  axes_ = pads_.axes(kDeadZone);
}

void DesktopInput::key_event(KeyCode code, bool down) {
  if (down) {
    keys_.press(code);
  } else {
    keys_.release(code);
  }
}

void DesktopInput::joystick_added(int device_index) {
  if (const auto slot = pads_.open(device_index)) {
    // Slots count from 0, while the log and the key codes count joysticks from 1.
    log_line("input: joystick " + std::to_string(*slot + 1) + " connected: " +
             pads_.names()[std::size_t(*slot)]);
  }
}

void DesktopInput::joystick_removed(SDL_JoystickID id) {
  if (const auto slot = pads_.close(id)) log_line("input: joystick " + std::to_string(*slot + 1) + " unplugged");
}

void DesktopInput::joystick_button(SDL_JoystickID id, int button, bool down) {
  if (!pads_.is_controller(id)) button_event(id, button, down);
}

void DesktopInput::controller_button(SDL_JoystickID id, SDL_GameControllerButton button, bool down) {
  // The opposite test to joystick_button's, so a press reported as both kinds of event counts
  // once.
  if (pads_.is_controller(id)) button_event(id, controller_button_number(button), down);
}

void DesktopInput::button_event(SDL_JoystickID id, int number, bool down) {
  const auto slot = pads_.slot_of(id);
  if (!slot || number < 0 || number >= kButtonsPerJoystick) return;
  // Qualified because the member joystick_button hides the free function. Button 3 in slot 0 sets
  // joystick 1's button 3 and the any-joystick button 3.
  key_event(platform::joystick_button(*slot + 1, number), down);
  key_event(any_joystick_button(number), down);
}

}  // namespace platform
