/*
 * Checks the table that ties key names to numeric codes, in both directions. Several names may
 * share a code, and the one name given back for a code leads to that code again. An unknown name
 * yields None, and an unknown number yields an empty name.
 */
#include "platform/interfaces/key_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace platform {
namespace {

TEST(KeyCodes, NamesMapToTheirCodes) {
  // Joystick buttons come in blocks of 20: joystick n, button b is 330 + 20 * n + b, so
  // Joystick8Button19 is 330 + 160 + 19 = 509.
  const struct {
    const char* name;
    int code;
  } cases[] = {
      {"None", 0},          {"Backspace", 8},        {"Escape", 27},
      {"Alpha0", 48},       {"Alpha9", 57},          {"A", 97},
      {"Z", 122},           {"Tilde", 126},          {"Delete", 127},
      {"Keypad0", 256},     {"KeypadEquals", 272},   {"UpArrow", 273},
      {"F1", 282},          {"F15", 296},            {"Numlock", 300},
      {"RightMeta", 309},   {"RightCommand", 309},   {"RightApple", 309},
      {"LeftMeta", 310},    {"LeftCommand", 310},    {"LeftApple", 310},
      {"Menu", 319},        {"Mouse0", 323},         {"Mouse6", 329},
      {"JoystickButton0", 330},                      {"JoystickButton19", 349},
      {"Joystick1Button0", 350},                     {"Joystick2Button0", 370},
      {"Joystick8Button19", 509},
  };
  for (const auto& c : cases) EXPECT_EQ(int(get_key_code_by_name(c.name)), c.code) << c.name;
}

TEST(KeyCodes, MissesGiveNone) {
  // Near misses: lookup heeds case, does not trim the leading space, and knows no numbers past a
  // key group's end, such as F16.
  for (const char* name : {"", "upArrow", "uparrow", "F16", "F0", "Alpha10", "Joystick9Button0",
                           "Joystick1Button20", "JoystickButton20", "Mouse7", "Windows", " A"}) {
    EXPECT_EQ(get_key_code_by_name(name), KeyCode::None) << '"' << name << '"';
  }
}

TEST(KeyCodes, TableHas328NamesFor324Codes) {
  EXPECT_EQ(key_names().size(), 328u);
  std::set<std::string_view> names;
  std::set<int> codes;
  int previous = -1;
  for (const KeyName& entry : key_names()) {
    names.insert(entry.name);
    codes.insert(int(entry.code));
    // Codes may repeat but not fall, so names that share a code can stand side by side.
    EXPECT_GE(int(entry.code), previous) << entry.name;
    previous = int(entry.code);
  }
  EXPECT_EQ(names.size(), 328u);
  // The codes 309 and 310 have three names each, which accounts for the four names more than
  // codes.
  EXPECT_EQ(codes.size(), 324u);
  EXPECT_EQ(all_key_codes().size(), 324u);
}

TEST(KeyCodes, EveryStoredNameParsesBack) {
  for (const KeyCode code : all_key_codes()) {
    const std::string_view name = key_code_name(code);
    ASSERT_FALSE(name.empty()) << int(code);
    EXPECT_EQ(get_key_code_by_name(name), code) << name;
  }
  EXPECT_EQ(key_code_name(KeyCode::RightApple), "RightMeta");
  EXPECT_EQ(key_code_name(KeyCode::LeftCommand), "LeftMeta");
  EXPECT_EQ(key_code_name(joystick_button(8, 19)), "Joystick8Button19");
  EXPECT_EQ(key_code_name(any_joystick_button(19)), "JoystickButton19");
}

TEST(KeyCodes, NumbersThatAreNoKeyHaveNoName) {
  // Takes gaps within the range as well as numbers beyond it; 510 comes right after the last
  // button of joystick 8.
  for (int code : {-1, 1, 128, 255, 297, 314, 320, 322, 510, 100000}) {
    EXPECT_EQ(key_code_name(KeyCode(code)), "") << code;
  }
}

}  // namespace
}  // namespace platform
