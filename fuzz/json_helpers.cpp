// Any bytes as a server reply: through the secret masking, and, when they are JSON, through the
// helpers that read replies. When the reply is a JSON object or array, its masked text must still
// be JSON, with no member named for a password holding a value in the clear, at any depth.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "framework/net/secret_mask.h"
#include "fuzz/fuzz_support.h"
#include "platform/base/json.h"

namespace {

using platform::Json;

bool names_password(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return name.find("password") != std::string::npos;
}

// The parse bounds the depth, so this recursion is bounded too.
bool hides_passwords(const Json& value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      const bool hidden = !names_password(it.key()) || it.value().is_null() || it.value() == tolvek::kMaskedValue;
      if (!hidden || !hides_passwords(it.value())) return false;
    }
  } else if (value.is_array()) {
    return std::all_of(value.begin(), value.end(), hides_passwords);
  }
  return true;
}

// Every reading helper, on every member and element of the top level.
void read_all(const Json& value) {
  platform::json_as_text(value);
  platform::member_text(value, "password");
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      fuzz::expect(platform::member(value, it.key()) == &it.value(), "a member is not found by its name");
      platform::member_text(value, it.key());
    }
  }
  if (value.is_array()) {
    for (std::size_t i = 0; i < platform::element_count(value); ++i)
      fuzz::expect(platform::element(value, i) == &value[i], "an element is not found by its index");
  }
  fuzz::expect(platform::element(value, platform::element_count(value)) == nullptr, "an element past the end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string masked_text = tolvek::mask_secrets(text);

  const auto value = platform::parse_json(text);
  if (!value) return 0;
  read_all(*value);
  platform::to_json_text(*value);
  if (value->is_object() || value->is_array()) {
    const auto masked = platform::parse_json(masked_text);
    fuzz::expect(masked && hides_passwords(*masked), "a password is left in masked JSON");
  }
  return 0;
}
