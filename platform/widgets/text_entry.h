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
// The editing keys: Backspace removes the last character, Return and KeypadEnter end the edit.
// True when a focused field took the key.
bool edit_key(Scene& scene, KeyCode key);

}  // namespace platform
