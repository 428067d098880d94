/*
 * Turns a key code, or a gamepad's id, into the text a player reads. A code is tried against
 * ranges first, where its distance from the start of a run gives the letter, digit or number, then
 * against the punctuation signs, then against the keys that have a word. Each step says "not mine"
 * in its own way, a null pointer for signs and an empty string for words, and key_label falls
 * through on that to the stored key name. Nothing here keeps state; the scene is passed along only
 * so that words can be localised. Signs, letters and names printed on the key or pad are returned
 * as they are.
 */
#include "framework/gamepad/key_labels.h"

#include "framework/lang/localized.h"

namespace tolvek {

using platform::KeyCode;

namespace {

// A game controller's button, named as it is printed on the pad where it has a print.
std::string pad_button_label(const platform::Scene& scene, int button) {
  using platform::PadButton;
  // The cast accepts a number that matches no enumerator, so the default below has to give a label
  // for whatever is left over.
  switch (PadButton(button)) {
    case PadButton::A: return "A";
    case PadButton::B: return "B";
    case PadButton::X: return "X";
    case PadButton::Y: return "Y";
    case PadButton::Back: return "Back";
    case PadButton::Start: return "Start";
    case PadButton::LeftShoulder: return localized(scene, "key_pad_left_shoulder", "Left shoulder");
    case PadButton::RightShoulder: return localized(scene, "key_pad_right_shoulder", "Right shoulder");
    case PadButton::Guide: return localized(scene, "key_pad_home", "Home button");
    case PadButton::LeftStick: return localized(scene, "key_pad_left_stick", "Left stick");
    case PadButton::RightStick: return localized(scene, "key_pad_right_stick", "Right stick");
    case PadButton::DpadUp: return localized(scene, "key_pad_dpad_up", "D-pad up");
    case PadButton::DpadDown: return localized(scene, "key_pad_dpad_down", "D-pad down");
    case PadButton::DpadLeft: return localized(scene, "key_pad_dpad_left", "D-pad left");
    case PadButton::DpadRight: return localized(scene, "key_pad_dpad_right", "D-pad right");
    case PadButton::Misc: return localized(scene, "key_pad_extra", "Extra button");
    // The paddles are numbered from 1 by their distance from Paddle1: Paddle1 gives 1, and the
    // code two after it gives 3.
    default:
      return localized(scene, "key_pad_paddle", "Paddle") + " " +
             std::to_string(button - int(PadButton::Paddle1) + 1);
  }
}

// Keys whose name is a word, and the keypad's and the mouse's runs.
std::string named_key_label(const platform::Scene& scene, KeyCode code) {
  // Both runs below work on the number of the code, so they depend on the enum keeping each run's
  // codes consecutive and in order.
  const int n = int(code);
  if (n >= int(KeyCode::Keypad0) && n <= int(KeyCode::KeypadEquals)) {
    // Indexed by distance from KeypadPeriod, so the order must match the enum. The empty entry
    // holds the place of KeypadEnter, which is answered before the table is read; without it "="
    // would move to the wrong index.
    static constexpr const char* kKeypadSigns[] = {".", "/", "*", "-", "+", "", "="};
    const std::string keypad = localized(scene, "key_keypad", "Keypad") + " ";
    // Must come before the table lookup, since a digit lies below KeypadPeriod and would give a
    // negative index.
    if (n <= int(KeyCode::Keypad9)) return keypad + std::to_string(n - int(KeyCode::Keypad0));
    // Uses the same text key as Return, so both Enter keys share one translation and differ only
    // by the keypad prefix.
    if (code == KeyCode::KeypadEnter) return keypad + localized(scene, "key_enter", "Enter");
    return keypad + kKeypadSigns[n - int(KeyCode::KeypadPeriod)];
  }
  // Players count mouse buttons from 1, so Mouse3 reads "Mouse button 4". The first three buttons
  // have names of their own in the switch below.
  if (n >= int(KeyCode::Mouse3) && n <= int(KeyCode::Mouse6)) {
    return localized(scene, "key_mouse_button", "Mouse button") + " " + std::to_string(n - int(KeyCode::Mouse0) + 1);
  }
  switch (code) {
    // The empty mapping has a word too, so an unmapped button reads as "None" in the player's
    // language.
    case KeyCode::None: return localized(scene, "key_none", "None");
    case KeyCode::Backspace: return localized(scene, "key_backspace", "Backspace");
    case KeyCode::Tab: return localized(scene, "key_tab", "Tab");
    case KeyCode::Clear: return localized(scene, "key_clear", "Clear");
    case KeyCode::Return: return localized(scene, "key_enter", "Enter");
    case KeyCode::Pause: return localized(scene, "key_pause", "Pause");
    case KeyCode::Escape: return "Esc";
    case KeyCode::Space: return localized(scene, "key_space", "Space");
    case KeyCode::Delete: return localized(scene, "key_delete", "Delete");
    case KeyCode::UpArrow: return localized(scene, "key_arrow_up", "Arrow up");
    case KeyCode::DownArrow: return localized(scene, "key_arrow_down", "Arrow down");
    case KeyCode::RightArrow: return localized(scene, "key_arrow_right", "Arrow right");
    case KeyCode::LeftArrow: return localized(scene, "key_arrow_left", "Arrow left");
    case KeyCode::Insert: return localized(scene, "key_insert", "Insert");
    case KeyCode::Home: return localized(scene, "key_home", "Home");
    case KeyCode::End: return localized(scene, "key_end", "End");
    case KeyCode::PageUp: return localized(scene, "key_page_up", "Page up");
    case KeyCode::PageDown: return localized(scene, "key_page_down", "Page down");
    case KeyCode::Numlock: return localized(scene, "key_num_lock", "Num Lock");
    case KeyCode::CapsLock: return localized(scene, "key_caps_lock", "Caps Lock");
    case KeyCode::ScrollLock: return localized(scene, "key_scroll_lock", "Scroll Lock");
    case KeyCode::RightShift: return localized(scene, "key_right_shift", "Right Shift");
    case KeyCode::LeftShift: return localized(scene, "key_left_shift", "Left Shift");
    case KeyCode::RightControl: return localized(scene, "key_right_ctrl", "Right Ctrl");
    case KeyCode::LeftControl: return localized(scene, "key_left_ctrl", "Left Ctrl");
    case KeyCode::RightAlt: return localized(scene, "key_right_alt", "Right Alt");
    case KeyCode::LeftAlt: return localized(scene, "key_left_alt", "Left Alt");
    // The meta keys of a Linux desktop are the keys with the Windows logo.
    case KeyCode::RightMeta:
    case KeyCode::RightWindows: return localized(scene, "key_right_windows", "Right Windows key");
    case KeyCode::LeftMeta:
    case KeyCode::LeftWindows: return localized(scene, "key_left_windows", "Left Windows key");
    case KeyCode::AltGr: return "AltGr";
    case KeyCode::Help: return localized(scene, "key_help", "Help");
    case KeyCode::Print: return localized(scene, "key_print", "Print Screen");
    case KeyCode::SysReq: return localized(scene, "key_sys_req", "SysRq");
    case KeyCode::Break: return localized(scene, "key_break", "Break");
    case KeyCode::Menu: return localized(scene, "key_menu", "Menu key");
    case KeyCode::Mouse0: return localized(scene, "key_mouse_left", "Left mouse button");
    case KeyCode::Mouse1: return localized(scene, "key_mouse_right", "Right mouse button");
    case KeyCode::Mouse2: return localized(scene, "key_mouse_middle", "Middle mouse button");
    // Empty means "no word for this code", which key_label tests for; a visible text here would
    // stop its fallback to the stored name.
    default: return "";
  }
}

// The keys of the punctuation group, as their signs.
const char* sign_of(KeyCode code) {
  switch (code) {
    case KeyCode::Exclaim: return "!";
    case KeyCode::DoubleQuote: return "\"";
    case KeyCode::Hash: return "#";
    case KeyCode::Dollar: return "$";
    case KeyCode::Percent: return "%";
    case KeyCode::Ampersand: return "&";
    case KeyCode::Quote: return "'";
    case KeyCode::LeftParen: return "(";
    case KeyCode::RightParen: return ")";
    case KeyCode::Asterisk: return "*";
    case KeyCode::Plus: return "+";
    case KeyCode::Comma: return ",";
    case KeyCode::Minus: return "-";
    case KeyCode::Period: return ".";
    case KeyCode::Slash: return "/";
    case KeyCode::Colon: return ":";
    case KeyCode::Semicolon: return ";";
    case KeyCode::Less: return "<";
    case KeyCode::Equals: return "=";
    case KeyCode::Greater: return ">";
    case KeyCode::Question: return "?";
    case KeyCode::At: return "@";
    case KeyCode::LeftBracket: return "[";
    case KeyCode::Backslash: return "\\";
    case KeyCode::RightBracket: return "]";
    case KeyCode::Caret: return "^";
    case KeyCode::Underscore: return "_";
    case KeyCode::BackQuote: return "`";
    case KeyCode::LeftCurlyBracket: return "{";
    case KeyCode::Pipe: return "|";
    case KeyCode::RightCurlyBracket: return "}";
    case KeyCode::Tilde: return "~";
    // Null tells the caller that the code is no punctuation sign. It must be tested before it
    // becomes a std::string, which can't be built from null.
    default: return nullptr;
  }
}

}  // namespace

// The order matters little between the ranges, which are separate runs of codes, but the stored
// name must come last because it is the answer for whatever the earlier steps left.
std::string key_label(const platform::Scene& scene, KeyCode code) {
  const int n = int(code);
  // The distance from KeyCode::A is added to 'A', so the label is a capital whatever the code's
  // own value: three past A gives "D".
  if (n >= int(KeyCode::A) && n <= int(KeyCode::Z)) return std::string(1, char('A' + (n - int(KeyCode::A))));
  if (n >= int(KeyCode::Alpha0) && n <= int(KeyCode::Alpha9)) return std::to_string(n - int(KeyCode::Alpha0));
  // F1 is at distance 0, hence the + 1.
  if (n >= int(KeyCode::F1) && n <= int(KeyCode::F15)) return "F" + std::to_string(n - int(KeyCode::F1) + 1);
  const int any_pad = int(KeyCode::JoystickButton0), pad_1 = int(KeyCode::Joystick1Button0);
  // Codes from JoystickButton0 up to the first pad's own run stand for a button on any pad, so the
  // label carries no pad number.
  if (n >= any_pad && n < pad_1) return pad_button_label(scene, n - any_pad);
  if (n >= pad_1 && n <= int(KeyCode::Joystick8Button19)) {
    // The pads' runs follow one another, kButtonsPerJoystick codes each: the quotient picks the
    // pad, counted from 1 for the player, and the remainder picks the button, counted from 0. A
    // distance of kButtonsPerJoystick + 1 is therefore pad 2, button 1.
    const int pad = (n - pad_1) / platform::kButtonsPerJoystick + 1;
    return localized(scene, "key_pad_number", "Pad") + " " + std::to_string(pad) + ": " +
           pad_button_label(scene, (n - pad_1) % platform::kButtonsPerJoystick);
  }
  // A keypad sign has a code of its own, so "*" here and "Keypad *" from the next step stay apart.
  if (const char* sign = sign_of(code)) return sign;
  std::string label = named_key_label(scene, code);
  // A code the table has no word for keeps its stored name rather than showing nothing.
  return label.empty() ? std::string(platform::key_code_name(code)) : label;
}

std::string gamepad_name(const platform::Scene& scene, const std::string& id) {
  // The ids are compared exactly, case included: "keyboard" isn't the built-in id and comes back
  // unchanged.
  if (id == "Keyboard") return localized(scene, "gamepad_keyboard", "Keyboard");
  if (id == "Gamepad") return localized(scene, "gamepad", "Gamepad");
  return id;
}

}  // namespace tolvek
