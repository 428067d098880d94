#pragma once
// SDL's keys and buttons as the engine's key codes.
#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>

#include "platform/interfaces/key_codes.h"

namespace platform {

// KeyCode::None for keys the table has no code for.
KeyCode key_code_for(SDL_Keycode key);
// SDL_BUTTON_LEFT, _RIGHT, _MIDDLE, _X1, _X2 as Mouse0 .. Mouse4.
KeyCode mouse_button_code(int sdl_button);
// The joystick button number (0..19) a game controller's button reports, as PadButton numbers
// them; -1 for others.
int controller_button_number(SDL_GameControllerButton button);

}  // namespace platform
