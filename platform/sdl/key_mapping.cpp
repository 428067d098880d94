/*
 * Translates SDL's identifiers for keys, mouse buttons and game controller buttons into the
 * engine's own numbers, by three independent lookups that keep no state. Keys take one of two
 * paths: values in the ASCII range are cast straight across, and the rest are searched for in a
 * constant table. The two button lookups are plain switches. An input with no counterpart comes
 * back as KeyCode::None or -1, which a caller can test for.
 */
#include "platform/sdl/key_mapping.h"

#include <SDL_mouse.h>

#include <utility>

namespace platform {

namespace {

// SDL's printable keys carry their ASCII code, as the engine's key codes do; these are the rest.
constexpr std::pair<SDL_Keycode, KeyCode> kSpecialKeys[] = {
    {SDLK_KP_0, KeyCode::Keypad0}, {SDLK_KP_1, KeyCode::Keypad1}, {SDLK_KP_2, KeyCode::Keypad2},
    {SDLK_KP_3, KeyCode::Keypad3}, {SDLK_KP_4, KeyCode::Keypad4}, {SDLK_KP_5, KeyCode::Keypad5},
    {SDLK_KP_6, KeyCode::Keypad6}, {SDLK_KP_7, KeyCode::Keypad7}, {SDLK_KP_8, KeyCode::Keypad8},
    {SDLK_KP_9, KeyCode::Keypad9}, {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_DIVIDE, KeyCode::KeypadDivide}, {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus}, {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_KP_EQUALS, KeyCode::KeypadEquals},
    {SDLK_UP, KeyCode::UpArrow}, {SDLK_DOWN, KeyCode::DownArrow}, {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_INSERT, KeyCode::Insert}, {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End}, {SDLK_PAGEUP, KeyCode::PageUp}, {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_F1, KeyCode::F1}, {SDLK_F2, KeyCode::F2}, {SDLK_F3, KeyCode::F3}, {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5}, {SDLK_F6, KeyCode::F6}, {SDLK_F7, KeyCode::F7}, {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9}, {SDLK_F10, KeyCode::F10}, {SDLK_F11, KeyCode::F11},
    {SDLK_F12, KeyCode::F12}, {SDLK_F13, KeyCode::F13}, {SDLK_F14, KeyCode::F14},
    {SDLK_F15, KeyCode::F15}, {SDLK_NUMLOCKCLEAR, KeyCode::Numlock},
    {SDLK_CAPSLOCK, KeyCode::CapsLock}, {SDLK_SCROLLLOCK, KeyCode::ScrollLock},
    {SDLK_RSHIFT, KeyCode::RightShift}, {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RCTRL, KeyCode::RightControl}, {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RALT, KeyCode::RightAlt}, {SDLK_LALT, KeyCode::LeftAlt}, {SDLK_RGUI, KeyCode::RightMeta},
    {SDLK_LGUI, KeyCode::LeftMeta}, {SDLK_MODE, KeyCode::AltGr}, {SDLK_HELP, KeyCode::Help},
    {SDLK_PRINTSCREEN, KeyCode::Print}, {SDLK_SYSREQ, KeyCode::SysReq}, {SDLK_PAUSE, KeyCode::Pause},
    {SDLK_MENU, KeyCode::Menu}, {SDLK_APPLICATION, KeyCode::Menu}, {SDLK_CLEAR, KeyCode::Clear},
};

}  // namespace

KeyCode key_code_for(SDL_Keycode key) {
  // Zero is SDLK_UNKNOWN: it fails this test, matches no table row and ends as None. This branch
  // always returns, so a table row for a key below 128 would never be reached.
  if (key > 0 && key < 128) {
    const KeyCode code = KeyCode(key);
    // The cast accepts any number, so a code without a name counts as one the engine lacks. SDLK_a
    // is 97 and becomes KeyCode(97) if that has a name.
    return key_code_name(code).empty() ? KeyCode::None : code;
  }
  // Keypad, arrow and modifier keys have SDL codes made from a scancode with bit 30 set, far above
  // 127, so they are looked up here. A letter outside ASCII, such as one with code 233, matches no
  // row.
  for (const auto& [sdl, code] : kSpecialKeys) {
    if (sdl == key) return code;
  }
  return KeyCode::None;
}

KeyCode mouse_button_code(int sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
    // SDL counts left 1, middle 2, right 3, but here right is Mouse1 and middle is Mouse2, so
    // subtracting one from SDL's number would swap them.
    case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
    case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
    case SDL_BUTTON_X1: return KeyCode::Mouse3;
    case SDL_BUTTON_X2: return KeyCode::Mouse4;
    default: return KeyCode::None;
  }
}

int controller_button_number(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return int(PadButton::A);
    case SDL_CONTROLLER_BUTTON_B: return int(PadButton::B);
    case SDL_CONTROLLER_BUTTON_X: return int(PadButton::X);
    case SDL_CONTROLLER_BUTTON_Y: return int(PadButton::Y);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return int(PadButton::LeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return int(PadButton::RightShoulder);
    case SDL_CONTROLLER_BUTTON_BACK: return int(PadButton::Back);
    case SDL_CONTROLLER_BUTTON_START: return int(PadButton::Start);
    case SDL_CONTROLLER_BUTTON_GUIDE: return int(PadButton::Guide);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return int(PadButton::LeftStick);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return int(PadButton::RightStick);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return int(PadButton::DpadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return int(PadButton::DpadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return int(PadButton::DpadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return int(PadButton::DpadRight);
    case SDL_CONTROLLER_BUTTON_MISC1: return int(PadButton::Misc);
    case SDL_CONTROLLER_BUTTON_PADDLE1: return int(PadButton::Paddle1);
    case SDL_CONTROLLER_BUTTON_PADDLE2: return int(PadButton::Paddle2);
    case SDL_CONTROLLER_BUTTON_PADDLE3: return int(PadButton::Paddle3);
    case SDL_CONTROLLER_BUTTON_PADDLE4: return int(PadButton::Paddle4);
    // SDL_CONTROLLER_BUTTON_INVALID and buttons without a case, such as the touchpad, end here.
    default: return -1;
  }
}

}  // namespace platform
