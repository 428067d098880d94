#pragma once
// Which addresses from outside (a server's reply) may be handed to the device's URL opener: only
// those whose scheme the caller expects. The opener hands any address to the desktop's handler,
// which would also run "file:", "javascript:" or an application's own scheme.
#include <algorithm>
#include <cctype>
#include <array>
#include <span>
#include <string_view>

#include "platform/interfaces/device.h"

namespace platform {

// Web pages: "http://" or "https://" followed by a host.
inline constexpr std::array<std::string_view, 2> kWebSchemes = {"http", "https"};

// True when `url` starts with one of `schemes` (any case) and "://" and something after that.
inline bool url_has_scheme(std::string_view url, std::span<const std::string_view> schemes) {
  const auto colon = url.find("://");
  if (colon == std::string_view::npos || colon + 3 >= url.size()) return false;
  const std::string_view scheme = url.substr(0, colon);
  return std::any_of(schemes.begin(), schemes.end(), [scheme](std::string_view allowed) {
    return allowed.size() == scheme.size() &&
           std::equal(allowed.begin(), allowed.end(), scheme.begin(), [](char a, char b) {
             return a == char(std::tolower(static_cast<unsigned char>(b)));
           });
  });
}

// Opens `url` when its scheme is one of `schemes`; false (and nothing opened) otherwise.
inline bool open_url_if_scheme(Device& device, std::string_view url,
                               std::span<const std::string_view> schemes) {
  if (!url_has_scheme(url, schemes)) return false;
  device.open_url(url);
  return true;
}

}  // namespace platform
