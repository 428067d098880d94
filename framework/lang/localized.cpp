/*
 * Looks texts up in the preference store and falls back to the caller's English text when there is
 * no store or the stored text is empty. refresh_labels writes into existing labels instead, and
 * leaves a label alone where the lookups would fall back.
 */
#include "framework/lang/localized.h"

#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"
#include "platform/widgets/text_label.h"

namespace tolvek {

std::string localized(const platform::PrefStore* prefs, std::string_view key, std::string_view english) {
  if (!prefs) return std::string(english);
  std::string text = prefs->get_string(key, "");
  return text.empty() ? std::string(english) : text;
}

std::string localized(const platform::Scene& scene, std::string_view key, std::string_view english) {
  return localized(scene.services().prefs, key, english);
}

void refresh_labels(const platform::PrefStore* prefs, const std::vector<std::string>& keys,
                    const std::vector<platform::Ref<platform::TextLabel>>& labels) {
  if (!prefs) return;
  // Stops at the shorter list: with three keys and two labels, the third key is ignored.
  for (std::size_t i = 0; i < keys.size() && i < labels.size(); ++i) {
    if (!labels[i]) continue;
    std::string text = prefs->get_string(keys[i], "");
    if (!text.empty()) labels[i]->text = std::move(text);
  }
}

}  // namespace tolvek
