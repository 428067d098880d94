#pragma once
// The widest of the pixel loops of frame_pixels.h, for processors with AVX2: each handles whole
// vectors of eight pixels and returns how many it did, leaving the rest to the narrower loops.
#include <cstdint>

namespace platform {

// Whether this processor runs them.
bool has_avx2();

int blend_pixels_avx2(const std::uint32_t* source, std::uint32_t* target, int count);
// `keep` is 255 - a, and `red`, `green`, `blue` the colour's channels times a.
int blend_color_avx2(std::uint32_t* target, int count, std::uint32_t keep, std::uint32_t red, std::uint32_t green,
                     std::uint32_t blue);

}  // namespace platform
