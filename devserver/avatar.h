#pragma once
// Avatar pictures as uploaded: checked, decoded and stored again as PNG.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace devserver {

inline constexpr int kMaxAvatarSourceSide = 4096;  // larger uploads are refused before decoding
inline constexpr int kAvatarSide = 256;            // stored avatars fit in this square

// Width and height declared by a PNG's header or a JPEG's frame header; nothing for other bytes.
std::optional<std::pair<int, int>> declared_image_size(std::string_view bytes);

// The PNG encoding of an uploaded PNG or JPEG picture, scaled down to fit kAvatarSide; nothing
// for anything else, for a picture over kMaxAvatarSourceSide on a side, or a damaged one.
std::optional<std::vector<std::uint8_t>> normalized_avatar(std::string_view bytes);

}  // namespace devserver
