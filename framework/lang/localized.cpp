#include "framework/lang/localized.h"

#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace tolvek {

std::string localized(const platform::PrefStore* prefs, std::string_view key, std::string_view english) {
  if (!prefs) return std::string(english);
  std::string text = prefs->get_string(key, "");
  return text.empty() ? std::string(english) : text;
}

std::string localized(const platform::Scene& scene, std::string_view key, std::string_view english) {
  return localized(scene.services().prefs, key, english);
}

}  // namespace tolvek
