#include "framework/user/choice_options.h"

#include <charconv>

#include "framework/lang/localized.h"
#include "platform/base/json.h"

namespace tolvek {

namespace {

// Absent, unparsable or non-array input gives an empty list, and elements that are not strings are
// converted to text.
std::vector<std::string> texts_of(const std::string& json_list) {
  std::vector<std::string> out;
  const auto list = json_list.empty() ? std::nullopt : platform::parse_json(json_list);
  if (!list || !list->is_array()) return out;
  for (const platform::Json& element : *list) out.push_back(platform::json_as_text(element));
  return out;
}

}  // namespace

std::vector<std::string> choice_option_texts(const platform::Scene& scene, const std::string& keys_json,
                                             const std::string& english_json) {
  const std::vector<std::string> keys = texts_of(keys_json);
  const std::vector<std::string> english = texts_of(english_json);
  std::vector<std::string> out;
  // Runs to the longer list's end: with keys ["a","b"] and English ["Red"], the second option
  // looks up "b" with "b" itself as default. An empty key skips the lookup and shows the English
  // text.
  for (std::size_t i = 0; i < std::max(keys.size(), english.size()); ++i) {
    const std::string key = i < keys.size() ? keys[i] : "";
    const std::string fallback = i < english.size() ? english[i] : key;
    out.push_back(key.empty() ? fallback : localized(scene, key, fallback));
  }
  return out;
}

std::string choice_option_key(const std::string& keys_json, const std::string& val) {
  const std::vector<std::string> keys = texts_of(keys_json);
  const auto index = choice_index(val, keys.size());
  return index ? keys[*index] : "";
}

// from_chars takes no leading space or plus sign, and the end check refuses trailing characters.
// With three options "2" gives 2, while "3", "-1" and "2x" give nothing.
std::optional<std::size_t> choice_index(const std::string& val, std::size_t option_count) {
  std::size_t index = 0;
  const auto [end, error] = std::from_chars(val.data(), val.data() + val.size(), index);
  if (val.empty() || error != std::errc() || end != val.data() + val.size() || index >= option_count)
    return std::nullopt;
  return index;
}

}  // namespace tolvek
