// Any bytes as a language pack reply ("download_lang"): read by read_language_pack, then each of
// its two text tables member by member, as applying the pack reads them. The member reader hands
// on scalars only; whatever parse_json reads as an object, the member reader reads too, with the
// same member names.
#include <set>
#include <string>
#include <string_view>

#include "framework/lang/tolvek_lang.h"
#include "fuzz/fuzz_support.h"
#include "platform/base/json.h"

namespace {

using platform::Json;

// The names the member reader visits, or nothing when it refuses the text.
std::optional<std::set<std::string>> visited_names(std::string_view text) {
  std::set<std::string> names;
  const bool read = platform::for_each_member(text, [&names](const std::string& name, const Json* value) {
    fuzz::expect(!value || !value->is_structured(), "the member reader handed on an object or an array");
    names.insert(name);
  });
  if (!read) return std::nullopt;
  return names;
}

void check_table(std::string_view text) {
  const auto names = visited_names(text);
  const auto whole = platform::parse_json_quietly(text);
  if (!whole || !whole->is_object()) return;
  fuzz::expect(names.has_value(), "the member reader refused an object that parse_json reads");
  std::set<std::string> members;
  for (auto it = whole->begin(); it != whole->end(); ++it) members.insert(it.key());
  fuzz::expect(*names == members, "the member reader and parse_json read different members");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  check_table(reply);
  const auto pack = tolvek::read_language_pack(reply);
  fuzz::expect(pack.has_value() == visited_names(reply).has_value(), "a pack read from a reply that is no object");
  if (!pack || !pack->tables_are_text) return 0;
  check_table(pack->lang_framework);
  check_table(pack->lang_app);
  return 0;
}
