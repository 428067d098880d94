#pragma once
// A finished download of a music track: the decoded audio and the bytes as they came.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/interfaces/audio.h"

namespace tolvek {

struct Mp3Download {
  platform::AudioClipRef clip;
  std::vector<std::uint8_t> bytes;
};
using Mp3Callback = std::function<void(const Mp3Download&)>;

// A track is at most this long in bytes: a larger download is cut off and fails, and a larger
// stored file is not read.
inline constexpr std::size_t kMaxTrackBytes = 8 * 1024 * 1024;

}  // namespace tolvek
