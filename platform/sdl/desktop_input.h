#pragma once
// Keys, mouse buttons and joysticks on the desktop. The event pump and the automation channel
// report presses here; the frame loop starts each frame with begin_frame(), which also reads the
// joystick sticks for the axes. Keyboard keys are not axes: the "Horizontal" and "Vertical" axes
// come from the sticks only, so a key is never both a button and a stick deflection.
#include <SDL_gamecontroller.h>
#include <SDL_joystick.h>

#include "platform/interfaces/input.h"
#include "platform/sdl/gamepads.h"

namespace platform {

class DesktopInput final : public Input {
 public:
  static constexpr float kDeadZone = 0.2f;

  bool get_key_down(KeyCode code) const override { return keys_.went_down(code); }
  bool get_key(KeyCode code) const override { return keys_.held(code); }
  bool any_key_down() const override { return keys_.any_went_down(); }
  float get_axis(std::string_view name) const override;
  std::vector<std::string> joystick_names() const override { return pads_.names(); }
  void begin_frame() override;

  // A keyboard key or mouse button went down or up (KeyCode::None is ignored).
  void key_event(KeyCode code, bool down);

  // Joystick events as SDL reports them.
  void joystick_added(int device_index);
  void joystick_removed(SDL_JoystickID id);
  // A raw joystick button; ignored for joysticks read as game controllers.
  void joystick_button(SDL_JoystickID id, int button, bool down);
  void controller_button(SDL_JoystickID id, SDL_GameControllerButton button, bool down);

  // One short rumble on a connected gamepad; false when none can.
  bool rumble() { return pads_.rumble(); }

 private:
  void button_event(SDL_JoystickID id, int number, bool down);

  KeyStates keys_;
  Gamepads pads_;
  Vec2 axes_;
};

}  // namespace platform
