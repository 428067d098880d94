#pragma once
// Small UTF-8 helpers. Malformed bytes decode as U+FFFD, one per bad byte.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::vector<char32_t> utf8_decode(std::string_view s);
void utf8_append(std::string& out, char32_t c);
std::size_t utf8_length(std::string_view s);
// At most `max_bytes` of `s`, never ending inside a code point.
std::string utf8_prefix(std::string_view s, std::size_t max_bytes);
bool utf8_valid(std::string_view s);

}  // namespace platform
