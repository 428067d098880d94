#pragma once
// Localised texts: the text stored under a key (language packs fill the keys), or the English
// default written in the code when the key holds nothing.
#include <string>
#include <string_view>

namespace platform {
class PrefStore;
class Scene;
}  // namespace platform

namespace tolvek {

std::string localized(const platform::PrefStore* prefs, std::string_view key, std::string_view english);
std::string localized(const platform::Scene& scene, std::string_view key, std::string_view english);

}  // namespace tolvek
