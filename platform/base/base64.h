#pragma once
// Standard Base64: the RFC 4648 alphabet ("A-Z", "a-z", "0-9", "+", "/"), "=" padding to a
// multiple of four characters, no line breaks.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::string base64_encode(std::span<const std::uint8_t> bytes);

// Strict: only the canonical encoding of some bytes is accepted. Nothing, with a log line, for a
// length that is not a multiple of four, a character outside the alphabet (whitespace included),
// "=" anywhere but as the last one or two characters, or unused bits of the last character that
// are not zero.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace platform
