#pragma once
// Small text helpers for what clients send: names, addresses, header values.
#include <string>
#include <string_view>

namespace devserver {

// Without the spaces, tabs and line ends around it.
std::string_view trimmed_view(std::string_view text);
std::string trimmed(std::string_view text);
// A-Z as a-z; other bytes as they are (names and addresses compare without regard to ASCII case).
std::string ascii_lower(std::string_view text);

}  // namespace devserver
