/*
 * Builds one table that maps key names to codes and back, and answers the four lookup functions at
 * the end from it. The constructor gathers names from a hand-written list and from generated
 * series, sorts them by code, then fills the indexes in a single pass that relies on that order.
 * After that the table is only read. The views and spans handed out point into it or into string
 * literals, so they stay valid as long as the static table lives.
 */
#include "platform/interfaces/key_codes.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// Names that are not part of a numbered run, in ascending order of code.
constexpr KeyName kSingleNames[] = {
    {"None", KeyCode::None}, {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},
    {"Clear", KeyCode::Clear}, {"Return", KeyCode::Return}, {"Pause", KeyCode::Pause},
    {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space}, {"Exclaim", KeyCode::Exclaim},
    {"DoubleQuote", KeyCode::DoubleQuote}, {"Hash", KeyCode::Hash}, {"Dollar", KeyCode::Dollar},
    {"Percent", KeyCode::Percent}, {"Ampersand", KeyCode::Ampersand}, {"Quote", KeyCode::Quote},
    {"LeftParen", KeyCode::LeftParen}, {"RightParen", KeyCode::RightParen},
    {"Asterisk", KeyCode::Asterisk}, {"Plus", KeyCode::Plus}, {"Comma", KeyCode::Comma},
    {"Minus", KeyCode::Minus}, {"Period", KeyCode::Period}, {"Slash", KeyCode::Slash},
    {"Colon", KeyCode::Colon}, {"Semicolon", KeyCode::Semicolon}, {"Less", KeyCode::Less},
    {"Equals", KeyCode::Equals}, {"Greater", KeyCode::Greater}, {"Question", KeyCode::Question},
    {"At", KeyCode::At}, {"LeftBracket", KeyCode::LeftBracket},
    {"Backslash", KeyCode::Backslash}, {"RightBracket", KeyCode::RightBracket},
    {"Caret", KeyCode::Caret}, {"Underscore", KeyCode::Underscore},
    {"BackQuote", KeyCode::BackQuote}, {"LeftCurlyBracket", KeyCode::LeftCurlyBracket},
    {"Pipe", KeyCode::Pipe}, {"RightCurlyBracket", KeyCode::RightCurlyBracket},
    {"Tilde", KeyCode::Tilde}, {"Delete", KeyCode::Delete},
    {"KeypadPeriod", KeyCode::KeypadPeriod}, {"KeypadDivide", KeyCode::KeypadDivide},
    {"KeypadMultiply", KeyCode::KeypadMultiply}, {"KeypadMinus", KeyCode::KeypadMinus},
    {"KeypadPlus", KeyCode::KeypadPlus}, {"KeypadEnter", KeyCode::KeypadEnter},
    {"KeypadEquals", KeyCode::KeypadEquals}, {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow}, {"RightArrow", KeyCode::RightArrow},
    {"LeftArrow", KeyCode::LeftArrow}, {"Insert", KeyCode::Insert}, {"Home", KeyCode::Home},
    {"End", KeyCode::End}, {"PageUp", KeyCode::PageUp}, {"PageDown", KeyCode::PageDown},
    {"Numlock", KeyCode::Numlock}, {"CapsLock", KeyCode::CapsLock},
    {"ScrollLock", KeyCode::ScrollLock}, {"RightShift", KeyCode::RightShift},
    {"LeftShift", KeyCode::LeftShift}, {"RightControl", KeyCode::RightControl},
    {"LeftControl", KeyCode::LeftControl}, {"RightAlt", KeyCode::RightAlt},
    {"LeftAlt", KeyCode::LeftAlt},
    // The first name of each alias group is the stored one: it is the platform-neutral name and
    // the one a Linux desktop shows for that key.
    {"RightMeta", KeyCode::RightMeta}, {"RightCommand", KeyCode::RightCommand},
    {"RightApple", KeyCode::RightApple}, {"LeftMeta", KeyCode::LeftMeta},
    {"LeftCommand", KeyCode::LeftCommand}, {"LeftApple", KeyCode::LeftApple},
    {"LeftWindows", KeyCode::LeftWindows}, {"RightWindows", KeyCode::RightWindows},
    {"AltGr", KeyCode::AltGr}, {"Help", KeyCode::Help}, {"Print", KeyCode::Print},
    {"SysReq", KeyCode::SysReq}, {"Break", KeyCode::Break}, {"Menu", KeyCode::Menu},
};

// A numbered run of names: prefix + i (+ suffix) for i = 0 .. count-1 at first + i.
struct NameRun {
  std::string_view prefix;
  int count;
  KeyCode first;
};

// Codes within a run must be consecutive in KeyCode. For example {"F", 15, F1} yields F1 at 282 up
// to F15 at 296, and "Mouse" yields Mouse0 at 323 up to Mouse6 at 329.
constexpr NameRun kNameRuns[] = {
    {"Alpha", 10, KeyCode::Alpha0},   {"Keypad", 10, KeyCode::Keypad0},
    {"F", 15, KeyCode::F1},           {"Mouse", 7, KeyCode::Mouse0},
    {"JoystickButton", 20, KeyCode::JoystickButton0},
};

// The entries and both indexes hold views of strings owned by generated_, so a copy of the table
// would still refer to the strings of the original.
class KeyTable {
 public:
  KeyTable() {
    add_single_names_and_runs();
    add_letters();
    add_joystick_buttons();
    // The sort has to be stable: names sharing a code keep their order from kSingleNames, which
    // puts RightMeta before RightCommand and RightApple at 309.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const KeyName& a, const KeyName& b) { return int(a.code) < int(b.code); });
    for (const KeyName& entry : entries_) {
      // Aliases go in under their own names too, so "RightApple" also finds 309.
      by_name_.emplace(entry.name, entry.code);
      // The array has kKeyCodeLimit slots, so a code must stay below 510; the highest one,
      // Joystick8Button19, is 350 + 20 * 7 + 19 = 509.
      std::string_view& stored = stored_names_[std::size_t(entry.code)];
      // The first name seen for a code wins and later aliases skip this block, so codes_ lists 309
      // once. It comes out ascending because the entries are already sorted.
      if (stored.empty()) {
        stored = entry.name;
        codes_.push_back(entry.code);
      }
    }
  }

  std::span<const KeyName> names() const { return entries_; }
  std::span<const KeyCode> codes() const { return codes_; }

  // The result None is ambiguous: it is the answer both for the name "None" and for unknown text.
  KeyCode code_of(std::string_view name) const {
    const auto found = by_name_.find(name);
    return found == by_name_.end() ? KeyCode::None : found->second;
  }

  // A KeyCode can be cast from any number, so the range is checked before indexing. Gaps inside
  // the range, such as 65 to 90, hold an empty view and give "" as well.
  std::string_view name_of(KeyCode code) const {
    const int index = int(code);
    return index >= 0 && index < kKeyCodeLimit ? stored_names_[std::size_t(index)] : "";
  }

 private:
  void add(std::string name, KeyCode code) {
    // The string is stored first and the entry then views the stored copy, not the parameter,
    // which ends with this call.
    entries_.push_back({generated_.emplace_back(std::move(name)), code});
  }

  void add_single_names_and_runs() {
    for (const KeyName& entry : kSingleNames) entries_.push_back(entry);
    for (const NameRun& run : kNameRuns) {
      // The function keys are numbered from 1, every other run from 0.
      const int first_number = run.first == KeyCode::F1 ? 1 : 0;
      for (int i = 0; i < run.count; ++i) {
        // The number in the name and the offset of the code differ for function keys: i = 4 gives
        // "F5" at 282 + 4 = 286, while the same i in the keypad run gives "Keypad4" at 260.
        add(std::string(run.prefix) + std::to_string(first_number + i),
            KeyCode(int(run.first) + i));
      }
    }
  }

  void add_letters() {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      // Names are upper case although the codes equal lower-case ASCII: 'C' becomes 97 + 2 = 99.
      add(std::string(1, letter), KeyCode(int(KeyCode::A) + (letter - 'A')));
    }
  }

  void add_joystick_buttons() {
    for (int joystick = 1; joystick <= kJoystickCount; ++joystick) {
      // Joysticks count from 1 and buttons from 0: joystick 2, button 3 is "Joystick2Button3" at
      // 350 + 20 + 3 = 373.
      for (int button = 0; button < kButtonsPerJoystick; ++button) {
        add("Joystick" + std::to_string(joystick) + "Button" + std::to_string(button),
            joystick_button(joystick, button));
      }
    }
  }

  std::deque<std::string> generated_;  // a deque keeps the views into it valid as it grows
  std::vector<KeyName> entries_;
  std::vector<KeyCode> codes_;
  std::unordered_map<std::string_view, KeyCode> by_name_;
  std::array<std::string_view, kKeyCodeLimit> stored_names_{};
};

// A function-local static is built on the first call, once even with several threads, and so is
// ready for callers that run during static initialization.
const KeyTable& table() {
  static const KeyTable instance;
  return instance;
}

}  // namespace

std::span<const KeyName> key_names() { return table().names(); }
std::span<const KeyCode> all_key_codes() { return table().codes(); }
KeyCode get_key_code_by_name(std::string_view name) { return table().code_of(name); }
std::string_view key_code_name(KeyCode code) { return table().name_of(code); }

}  // namespace platform
