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
// The joystick button number (0..19) a game controller's button reports, in the usual pad
// layout: A 0, B 1, X 2, Y 3, left and right shoulder 4 and 5, back 6, start 7, guide 8, stick
// presses 9 and 10, d-pad up, down, left, right 11 to 14, misc 15, paddles 16 to 19; -1 for others.
int controller_button_number(SDL_GameControllerButton button);

}  // namespace platform
