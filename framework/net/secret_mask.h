#pragma once
// Request and reply texts are written to the console and the activity log only after the values of
// members whose name contains "password" are masked: in JSON (at any depth), in form text
// ("name=value&..."), and in text that is neither, such as a reply cut short, JSON with text after
// it or JSON the strict parser refuses ("name": value and name=value pairs are found by a scan).
#include <string>
#include <string_view>

namespace tolvek {

inline constexpr std::string_view kMaskedValue = "***";

std::string mask_secrets(std::string_view text);

}  // namespace tolvek
