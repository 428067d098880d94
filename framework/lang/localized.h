#pragma once
// Localised texts: the text stored under a key (language packs fill the keys), or the English
// default written in the code when the key holds nothing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ref.h"

namespace platform {
class PrefStore;
class Scene;
class TextLabel;
}  // namespace platform

namespace tolvek {

std::string localized(const platform::PrefStore* prefs, std::string_view key, std::string_view english);
std::string localized(const platform::Scene& scene, std::string_view key, std::string_view english);

// Sets each label to the stored text under the key at its position, only where that text is not
// empty: a label whose key holds nothing keeps the text it shows.
void refresh_labels(const platform::PrefStore* prefs, const std::vector<std::string>& keys,
                    const std::vector<platform::Ref<platform::TextLabel>>& labels);

}  // namespace tolvek
