/*
 * Trims and lowercases text byte by byte, whatever the locale.
 */
#include "devserver/text.h"

namespace devserver {

// The result points into the caller's text; nothing but white space gives an empty view.
std::string_view trimmed_view(std::string_view text) {
  const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

std::string trimmed(std::string_view text) { return std::string(trimmed_view(text)); }

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Other bytes, such as those of UTF-8 letters, stay as they are.
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

}  // namespace devserver
