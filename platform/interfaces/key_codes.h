#pragma once
// The platform's key identifiers: keys, mouse buttons and joystick buttons, each with a number and
// a name. The names are the stored form of gamepad mappings, so their spelling is a storage format.
#include <span>
#include <string_view>

namespace platform {

enum class KeyCode : int {
  None = 0,
  Backspace = 8, Tab = 9, Clear = 12, Return = 13, Pause = 19, Escape = 27, Space = 32,
  Exclaim = 33, DoubleQuote = 34, Hash = 35, Dollar = 36, Percent = 37, Ampersand = 38, Quote = 39,
  LeftParen = 40, RightParen = 41, Asterisk = 42, Plus = 43, Comma = 44, Minus = 45, Period = 46,
  Slash = 47,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Colon = 58, Semicolon = 59, Less = 60, Equals = 61, Greater = 62, Question = 63, At = 64,
  LeftBracket = 91, Backslash = 92, RightBracket = 93, Caret = 94, Underscore = 95, BackQuote = 96,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  LeftCurlyBracket = 123, Pipe = 124, RightCurlyBracket = 125, Tilde = 126, Delete = 127,
  Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod = 266, KeypadDivide = 267, KeypadMultiply = 268, KeypadMinus = 269,
  KeypadPlus = 270, KeypadEnter = 271, KeypadEquals = 272,
  UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276, Insert = 277, Home = 278,
  End = 279, PageUp = 280, PageDown = 281,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
  Numlock = 300, CapsLock = 301, ScrollLock = 302, RightShift = 303, LeftShift = 304,
  RightControl = 305, LeftControl = 306, RightAlt = 307, LeftAlt = 308,
  RightMeta = 309, RightCommand = 309, RightApple = 309,
  LeftMeta = 310, LeftCommand = 310, LeftApple = 310,
  LeftWindows = 311, RightWindows = 312, AltGr = 313, Help = 315, Print = 316, SysReq = 317,
  Break = 318, Menu = 319,
  Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
  // Buttons of any joystick: JoystickButton0 + b; of joystick n: see joystick_button().
  JoystickButton0 = 330,
  Joystick1Button0 = 350,
  Joystick8Button19 = 509,
};

inline constexpr int kJoystickCount = 8;
inline constexpr int kButtonsPerJoystick = 20;
// One past the highest key code.
inline constexpr int kKeyCodeLimit = 510;

// The button numbers a game controller reports, in the usual pad layout; a plain joystick's
// buttons keep the numbers its device gives them.
enum class PadButton : int {
  A = 0, B, X, Y, LeftShoulder, RightShoulder, Back, Start, Guide, LeftStick, RightStick,
  DpadUp, DpadDown, DpadLeft, DpadRight, Misc, Paddle1, Paddle2, Paddle3, Paddle4,
};

// Button b (0..19) of any joystick.
constexpr KeyCode any_joystick_button(int button) {
  return KeyCode(int(KeyCode::JoystickButton0) + button);
}
// Button b (0..19) of joystick n (1..8).
constexpr KeyCode joystick_button(int joystick, int button) {
  return KeyCode(int(KeyCode::Joystick1Button0) + kButtonsPerJoystick * (joystick - 1) + button);
}

struct KeyName {
  std::string_view name;
  KeyCode code;
};

// Every name with its code, in ascending order of code (aliases of one code in table order):
// 328 names for 324 codes.
std::span<const KeyName> key_names();
// Every distinct key code, ascending.
std::span<const KeyCode> all_key_codes();

// The code of an exact, case-sensitive name; KeyCode::None for any other text.
KeyCode get_key_code_by_name(std::string_view name);
// The stored name of a code; "" for a number that is no key code. 309 is stored as "RightMeta" and
// 310 as "LeftMeta"; "RightCommand", "RightApple", "LeftCommand" and "LeftApple" parse as well.
std::string_view key_code_name(KeyCode code);

}  // namespace platform
