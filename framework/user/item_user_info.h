#pragma once
// An info row of the profile view: one profile field (its title and value) or one command.
// Pressed, a command row runs its command; a field row opens its value by the field's type.
#include <optional>
#include <string>

#include "platform/ui/ref.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/text_label.h"

namespace tolvek {

class Tolvek_item_user_info : public platform::ComponentOf<Tolvek_item_user_info> {
 public:
  platform::Ref<platform::ImageWidget> img_icon;
  platform::Ref<platform::TextLabel> txt_title;
  platform::Ref<platform::TextLabel> txt_value;
  std::string type;
  std::string act;

  // Shows the option `s_val` names among the English texts of `s_data` (a JSON list), localised
  // through the option keys of `s_keys` when given; "" when `s_val` names no option.
  void set_val_en(const std::string& s_data, const std::string& s_val, const std::string& s_keys = "");
  void click();
  // Whether a press does something: a command, or an address the value opens.
  bool does_something() const;
  // A row that does nothing when pressed takes no press, and looks as the others do.
  void set_pressable(bool pressable);

  void visit_refs(platform::RefVisitor& v) override { v(img_icon, txt_title, txt_value); }
};

// The address a field of that type opens for its value: "mailto:", "tel:", a map search, the value
// itself; nothing for the other types.
std::optional<std::string> address_of_field(const std::string& type, const std::string& value);

}  // namespace tolvek
