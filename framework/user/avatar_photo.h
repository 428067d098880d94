#pragma once
// An avatar from a picture file the player names: a PNG or JPEG, resampled and cropped to a
// square of at most kAvatarPixels a side.
#include <memory>
#include <string>

#include "platform/image/image.h"

namespace tolvek {

inline constexpr int kAvatarPixels = 256;
inline constexpr std::uintmax_t kMaxAvatarFileBytes = 32u << 20;

// Null, with the reason in `why_not`, when the file cannot be read, is too big, or is no picture.
std::shared_ptr<platform::Image> read_avatar_photo(const std::string& path, std::string* why_not);
// The square avatar of an image: its middle, resampled to at most kAvatarPixels a side.
std::shared_ptr<platform::Image> avatar_of(const platform::Image& image);

}  // namespace tolvek
