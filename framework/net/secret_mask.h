#pragma once
// Request and reply texts are written to the console and the activity log only after the values of
// members whose name contains "password" are masked: in JSON (at any depth) and in form text
// ("name=value&...").
#include <string>
#include <string_view>

namespace tolvek {

inline constexpr std::string_view kMaskedValue = "***";

std::string mask_secrets(std::string_view text);

}  // namespace tolvek
