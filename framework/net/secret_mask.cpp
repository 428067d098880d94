#include "framework/net/secret_mask.h"

#include <algorithm>
#include <cctype>

#include "platform/base/json.h"

namespace tolvek {

namespace {

bool names_password(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower.find("password") != std::string::npos;
}

void mask_json(platform::Json& value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (names_password(it.key()) && !it.value().is_null()) {
        it.value() = std::string(kMaskedValue);
      } else {
        mask_json(it.value());
      }
    }
  } else if (value.is_array()) {
    for (auto& element : value) mask_json(element);
  }
}

std::string mask_form(std::string_view text) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('&', start), text.size());
    std::string_view pair = text.substr(start, end - start);
    const std::size_t eq = pair.find('=');
    if (eq != std::string_view::npos && names_password(pair.substr(0, eq))) {
      out.append(pair.substr(0, eq + 1)).append(kMaskedValue);
    } else {
      out.append(pair);
    }
    if (end == text.size()) break;
    out += '&';
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string mask_secrets(std::string_view text) {
  if (!names_password(text)) return std::string(text);  // nothing to hide: the common case
  // JSON, possibly after a label such as "Server response:".
  const std::size_t start = text.find_first_of("{[");
  if (start != std::string_view::npos) {
    const std::string_view body = text.substr(start);
    platform::Json json = platform::Json::parse(body.begin(), body.end(), nullptr, false);
    if (!json.is_discarded()) {
      mask_json(json);
      return std::string(text.substr(0, start)) + platform::to_json_text(json);
    }
  }
  return mask_form(text);
}

}  // namespace tolvek
