#pragma once
// Typing goes to the input field of the UI's selected object (a press on a field selects it).
#include <string_view>

#include "platform/interfaces/key_codes.h"

namespace platform {

class InputField;
class Scene;

// The selected object's input field when it is shown and interactable; nullptr otherwise.
InputField* focused_input_field(const Scene& scene);

// Appends typed UTF-8 text; false when no field has the focus.
bool type_text(Scene& scene, std::string_view text);

// A key that went down, offered to the focused field. The field owns the keys it edits with:
// Backspace and Delete remove a character before or after the caret, the left and right arrows,
// Home and End move the caret, Return and KeypadEnter end the edit; and the keys that type (their
// text comes on its own, through type_text). True when the field took the key: nothing else may
// act on it then, so typing "b" or erasing a letter never presses a button or goes back. Up and
// down, Escape, Tab and the function keys stay with the rest of the app.
bool edit_key(Scene& scene, KeyCode key);

}  // namespace platform
