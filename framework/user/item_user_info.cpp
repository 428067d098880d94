#include "framework/user/item_user_info.h"

#include "framework/net/url_opener.h"
#include "framework/user/choice_options.h"
#include "framework/user/tolvek_user.h"
#include "platform/net/post_form.h"
#include "platform/ui/scene.h"
#include "platform/widgets/button.h"

namespace tolvek {

namespace {
constexpr const char* kMapSearch = "https://www.openstreetmap.org/search?query=";
}

std::optional<std::string> address_of_field(const std::string& type, const std::string& value) {
  // A profile's texts go into an address as values: "?" or "&" in them must not add headers.
  if (type == "5") return "mailto:" + platform::url_escape(value, "@+");
  if (type == "7") return value;
  if (type == "8") return "tel:" + platform::url_escape(value, "+()");
  if (type == "9") return kMapSearch + platform::url_escape(value);
  return std::nullopt;
}

void Tolvek_item_user_info::set_val_en(const std::string& s_data, const std::string& s_val, const std::string& s_keys) {
  const std::vector<std::string> options = choice_option_texts(scene(), s_keys, s_data);
  const auto index = choice_index(s_val, options.size());
  if (txt_value) txt_value->text = index ? options[*index] : "";
}

bool Tolvek_item_user_info::does_something() const {
  return !act.empty() || address_of_field(type, txt_value ? txt_value->text : "").has_value();
}

void Tolvek_item_user_info::set_pressable(bool pressable) {
  auto* button = object().get_component<platform::Button>();
  if (!button) return;
  button->interactable = pressable;
  button->colors.disabled = button->colors.normal;
}

void Tolvek_item_user_info::click() {
  // A command takes precedence: a row with act set never opens its value, even if no user service
  // is found.
  if (!act.empty()) {
    if (Tolvek_User* user = find_user(scene())) user->act_btn_filed_info_user(act);
    return;
  }
  const std::string value = txt_value ? txt_value->text : "";
  if (const auto address = address_of_field(type, value)) open_address(scene(), *address);
}

}  // namespace tolvek
