/*
 * Passes typed text and editing keys to the input field of the scene's selected object. Each call
 * looks the field up again and no focus is stored here, so a field that is hidden or made
 * non-interactable stops receiving at once.
 */
#include "platform/widgets/text_entry.h"

#include <string>

#include "platform/ui/scene.h"
#include "platform/widgets/input_field.h"

namespace platform {

namespace {

// Keys whose own meaning is a character: the printable ASCII codes and the keypad's.
bool types_text(KeyCode key) {
  const int code = int(key);
  if (code >= int(KeyCode::Space) && code <= int(KeyCode::Tilde)) return true;
  // Relies on the keypad codes being contiguous in KeyCode. KeypadEnter falls in that range but
  // ends the edit, so it is left out.
  return code >= int(KeyCode::Keypad0) && code <= int(KeyCode::KeypadEquals) && key != KeyCode::KeypadEnter;
}

}  // namespace

InputField* focused_input_field(const Scene& scene) {
  UiObject* selected = scene.selected();
  if (!selected || !selected->shown()) return nullptr;
  InputField* field = selected->get_component<InputField>();
  return field && field->interactable ? field : nullptr;
}

bool type_text(Scene& scene, std::string_view text) {
  InputField* field = focused_input_field(scene);
  if (!field) return false;
  field->insert_text(std::string(text));
  return true;
}

bool edit_key(Scene& scene, KeyCode key) {
  InputField* field = focused_input_field(scene);
  if (!field) return false;
  switch (key) {
    case KeyCode::Backspace: field->backspace(); return true;
    case KeyCode::Delete: field->delete_forward(); return true;
    case KeyCode::LeftArrow: field->move_caret(-1); return true;
    case KeyCode::RightArrow: field->move_caret(+1); return true;
    case KeyCode::Home: field->caret_to_start(); return true;
    case KeyCode::End: field->caret_to_end(); return true;
    case KeyCode::Return:
    // This only runs the field's handler; nothing here clears the selection, so later keys can
    // still reach the field.
    case KeyCode::KeypadEnter: field->end_edit(); return true;
    // A typing key is claimed without any edit, because inserting its character here as well as in
    // type_text() would enter it twice.
    default: return types_text(key);
  }
}

}  // namespace platform
