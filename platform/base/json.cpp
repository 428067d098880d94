#include "platform/base/json.h"

#include <charconv>
#include <exception>

#include "platform/base/log.h"

namespace platform {
namespace {

// The library's message without its "last read" excerpt, which may quote reply content.
std::string parse_error_reason(const std::exception& error) {
  std::string_view reason = error.what();
  if (const auto cut = reason.find("; last read"); cut != std::string_view::npos) {
    reason = reason.substr(0, cut);
  }
  return std::string(reason);
}

std::string double_as_text(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// nullopt with the reason in `failure` when the text is not one JSON value within the depth limit.
std::optional<Json> parse_within_depth(std::string_view text, std::string& failure) {
  // The parser keeps its own stack, so a text of any depth is read without recursion; from the
  // first container past the limit on, every value is dropped as it comes and nothing deep is built.
  bool too_deep = false;
  const Json::parser_callback_t keep = [&too_deep](int depth, Json::parse_event_t event, Json&) {
    const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= kMaxJsonDepth) too_deep = true;
    return !too_deep;
  };
  // The parser takes a NUL byte for the end of the text and would accept whatever follows it; no
  // JSON text holds one.
  if (text.find('\0') != std::string_view::npos) {
    failure = "a NUL byte at byte " + std::to_string(text.find('\0'));
    return std::nullopt;
  }
  try {
    Json value = Json::parse(text.begin(), text.end(), keep);
    if (!too_deep) return value;
    failure = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  } catch (const std::exception& error) {
    failure = parse_error_reason(error);
  }
  return std::nullopt;
}

struct ListCut {
  std::size_t end = 0;   // of the kept entries: where the separator after the last of them stands
  std::size_t more = 0;  // entries after them
};

// Where the first `keep` entries of the array `text` holds end, found by skipping over strings and
// brackets without reading values; nothing when the text does not start as an array or has no
// more than `keep` entries before its end.
std::optional<ListCut> cut_list(std::string_view text, std::size_t keep) {
  std::size_t i = text.find_first_not_of(" \t\r\n");
  if (i == std::string_view::npos || text[i] != '[') return std::nullopt;
  std::size_t depth = 1, entries = 0;
  bool in_entry = false;  // something of the current top-level entry has been seen
  std::optional<std::size_t> end;
  if (keep == 0) end = i + 1;
  for (++i; i < text.size() && depth > 0; ++i) {
    const char c = text[i];
    switch (c) {
      case ' ': case '\t': case '\r': case '\n':
        continue;
      case '"':
        for (++i; i < text.size() && text[i] != '"'; ++i)
          if (text[i] == '\\') ++i;
        break;
      case '[': case '{':
        ++depth;
        break;
      case ']': case '}':
        --depth;
        break;
      case ',':
        if (depth == 1) {
          if (in_entry && ++entries == keep) end = i;
          in_entry = false;
          continue;
        }
        break;
      default:
        break;
    }
    if (depth >= 1) in_entry = true;
  }
  if (in_entry) ++entries;
  if (!end || entries <= keep) return std::nullopt;
  return ListCut{*end, entries - keep};
}

}  // namespace

std::optional<Json> parse_json(std::string_view text) {
  std::string failure;
  std::optional<Json> value = parse_within_depth(text, failure);
  if (!value) log_line("parse_json: not valid JSON (" + std::to_string(text.size()) + " bytes): " + failure);
  return value;
}

std::optional<Json> parse_json_quietly(std::string_view text) {
  std::string failure;
  return parse_within_depth(text, failure);
}

std::optional<Json> parse_json_capped(std::string_view text, std::size_t max_entries, std::size_t& dropped) {
  dropped = 0;
  const auto cut = cut_list(text, max_entries);
  if (!cut) return parse_json(text);
  dropped = cut->more;
  return parse_json(std::string(text.substr(0, cut->end)) + "]");
}

std::string json_as_text(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      return value.get_ref<const std::string&>();
    case Json::value_t::number_integer:
      return std::to_string(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return std::to_string(value.get<std::uint64_t>());
    case Json::value_t::number_float:
      return double_as_text(value.get<double>());
    case Json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case Json::value_t::object:
    case Json::value_t::array:
    case Json::value_t::binary:
      return to_json_text(value);
    case Json::value_t::null:
    case Json::value_t::discarded:
      return "";
  }
  return "";
}

const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

std::string member_text(const Json& object, std::string_view key) {
  const Json* found = member(object, key);
  return found ? json_as_text(*found) : std::string();
}

const Json* element(const Json& array, std::size_t index) {
  if (!array.is_array() || index >= array.size()) return nullptr;
  return &array[index];
}

std::size_t element_count(const Json& value) {
  return value.is_array() || value.is_object() ? value.size() : 0;
}

std::string to_json_text(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace platform
