#pragma once
// JSON values with member order kept, and the few helpers that code reading server replies needs.
// Nothing here throws: malformed input gives nullopt or an empty result (plus a log line).
// The helpers that walk a value (copies, json_as_text, to_json_text) recurse once a level, so every
// value from outside comes through parse_json, which refuses nesting deeper than kMaxJsonDepth.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

// How deep arrays and objects may nest: a lone scalar is at depth 0, "[]" at 1, "[{}]" at 2.
inline constexpr int kMaxJsonDepth = 256;

// nullopt (and a log line) for text that is not exactly one JSON value, holds invalid UTF-8, or
// nests arrays and objects deeper than kMaxJsonDepth.
std::optional<Json> parse_json(std::string_view text);
// The same without the log line, for callers that go on with text that is not JSON another way.
std::optional<Json> parse_json_quietly(std::string_view text);

// parse_json for a list from outside, at a cost bounded by what is kept: of a JSON array holding
// more than `max_entries` entries, only the first max_entries are read (the rest is skipped over
// to count them in `dropped`, not read or checked); any other text reads as parse_json reads it.
std::optional<Json> parse_json_capped(std::string_view text, std::size_t max_entries, std::size_t& dropped);

// A value read as text: strings as they are, integers in decimal, other numbers in their shortest
// round-trip form, "true"/"false", "" for null, compact JSON text for objects and arrays.
// So {"error":0} and {"error":"0"} both read "0".
std::string json_as_text(const Json& value);

// The member under `key`, or nullptr when absent or `object` is not an object.
const Json* member(const Json& object, std::string_view key);
// json_as_text of the member, "" when absent.
std::string member_text(const Json& object, std::string_view key);

// Element `index` of an array, or nullptr when out of range or `array` is not an array.
const Json* element(const Json& array, std::size_t index);
// Number of elements of an array or members of an object; 0 for anything else.
std::size_t element_count(const Json& value);

// Reads the members of the JSON object in `text` one by one, in order, without building the object:
// each member's name with its value when that is a scalar (string, number, true/false, null), or
// with nullptr when it is an object or an array (whose content is skipped). Objects with thousands
// of members cost time in proportion to their size; the name and value passed are only valid during
// the call. False, with a log line, when the text is not
// exactly one JSON object (members already visited stay visited).
bool for_each_member(std::string_view text,
                     const std::function<void(const std::string& name, const Json* scalar)>& visit);

// Compact JSON text, member order kept; invalid UTF-8 in strings is replaced by U+FFFD.
std::string to_json_text(const Json& value);

}  // namespace platform
