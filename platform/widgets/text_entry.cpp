/*
 * Routes typed text and editing keys to the focused input field. The focus is looked up from the
 * scene's selection on each call and not stored, so a field that has been hidden or disabled stops
 * receiving input.
 */
#include "platform/widgets/text_entry.h"

#include <string>

#include "platform/ui/scene.h"
#include "platform/widgets/input_field.h"

namespace platform {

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
    case KeyCode::Backspace:
      field->backspace();
      return true;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
      field->end_edit();
      return true;
    default:
      // Other keys are reported as not taken even while a field has the focus.
      return false;
  }
}

}  // namespace platform
