/*
 * Checks the text that key_label gives for keyboard keys, mouse buttons and gamepad buttons. The
 * fixture supplies a headless app, whose scene is passed to each key_label call. A table of exact
 * labels pins the wording, a walk over all_key_codes looks for empty results, and the last test
 * stores its own texts in the preferences and expects the labels to be built from them.
 */
#include <gtest/gtest.h>

#include "framework/gamepad/key_labels.h"
#include "platform/store/pref_store.h"
#include "tests/support/headless_app.h"

namespace tolvek {
namespace {

using platform::KeyCode;
using platform::PadButton;

struct KeyLabelFixture : ::testing::Test {
  testsupport::HeadlessApp app;
};

// Names a button without naming a pad, so the label has no pad prefix. A code from joystick_button
// does carry one, as in "Pad 2: Right stick".
KeyCode pad_button(PadButton b) { return platform::any_joystick_button(int(b)); }

TEST_F(KeyLabelFixture, KeysAndPadButtonsHaveTheNamesPlayersKnow) {
  // Labels may count differently from the codes: Mouse4 reads "Mouse button 5", because the codes
  // start at zero.
  const struct Case {
    KeyCode code;
    const char* label;
  } cases[] = {
      {pad_button(PadButton::A), "A"},
      {pad_button(PadButton::B), "B"},
      {pad_button(PadButton::Start), "Start"},
      {pad_button(PadButton::DpadUp), "D-pad up"},
      {pad_button(PadButton::LeftShoulder), "Left shoulder"},
      {pad_button(PadButton::Paddle3), "Paddle 3"},
      {platform::joystick_button(2, int(PadButton::RightStick)), "Pad 2: Right stick"},
      {platform::joystick_button(8, 19), "Pad 8: Paddle 4"},
      {KeyCode::Space, "Space"},
      {KeyCode::UpArrow, "Arrow up"},
      {KeyCode::Return, "Enter"},
      {KeyCode::Escape, "Esc"},
      {KeyCode::None, "None"},
      {KeyCode::Q, "Q"},
      {KeyCode::Alpha7, "7"},
      {KeyCode::Comma, ","},
      {KeyCode::Backslash, "\\"},
      {KeyCode::Keypad4, "Keypad 4"},
      {KeyCode::KeypadEnter, "Keypad Enter"},
      {KeyCode::KeypadEquals, "Keypad ="},
      {KeyCode::F12, "F12"},
      {KeyCode::LeftMeta, "Left Windows key"},
      {KeyCode::RightControl, "Right Ctrl"},
      {KeyCode::Mouse1, "Right mouse button"},
      {KeyCode::Mouse4, "Mouse button 5"},
  };
  for (const Case& c : cases) EXPECT_EQ(key_label(app.scene, c.code), c.label) << platform::key_code_name(c.code);
}

TEST_F(KeyLabelFixture, EveryKeyCodeHasAName) {
  for (KeyCode code : platform::all_key_codes()) EXPECT_FALSE(key_label(app.scene, code).empty()) << int(code);
}

TEST_F(KeyLabelFixture, TheNamesComeFromTheStoredTexts) {
  // The texts are stored before the first label is asked for. A label can join a stored text with
  // a fixed part: Keypad0 becomes "Ziffernblock" followed by 0.
  platform::PrefStore& prefs = app.platform.prefs;
  prefs.set_string("key_arrow_left", "Pfeil links");
  prefs.set_string("key_keypad", "Ziffernblock");
  prefs.set_string("key_pad_number", "Controller");
  prefs.set_string("key_pad_left_stick", "Linker Stick");
  EXPECT_EQ(key_label(app.scene, KeyCode::LeftArrow), "Pfeil links");
  EXPECT_EQ(key_label(app.scene, KeyCode::Keypad0), "Ziffernblock 0");
  EXPECT_EQ(key_label(app.scene, platform::joystick_button(1, int(PadButton::LeftStick))), "Controller 1: Linker Stick");
}

}  // namespace
}  // namespace tolvek
