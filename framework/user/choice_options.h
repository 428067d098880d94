#pragma once
// The options of a choice field: language keys and their English texts, two JSON lists of the
// same order, and the chosen option's index as a decimal number.
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Scene;
}

namespace tolvek {

// The localised text of each key, the English text of the same place as its default. A list that
// is not a JSON list counts as empty; an option without an English text shows its key's text.
std::vector<std::string> choice_option_texts(const platform::Scene& scene, const std::string& keys_json,
                                             const std::string& english_json);
// The language key of the option `val` names; "" when it names none or the option has no key.
std::string choice_option_key(const std::string& keys_json, const std::string& val);
// The index `val` names, when it is a whole decimal number within the options.
std::optional<std::size_t> choice_index(const std::string& val, std::size_t option_count);

}  // namespace tolvek
