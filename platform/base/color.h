#pragma once
#include <cstdint>

namespace platform {

// A colour of four float channels, nominally 0..1.
struct RgbaF {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const RgbaF&, const RgbaF&) = default;
};

// A colour of four 8-bit channels.
struct Rgba32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Rgba32&, const Rgba32&) = default;
};

// Clamp to 0..1, multiply by 255, round halves to the even neighbour.
std::uint8_t channel_to_byte(float v);
Rgba32 to_rgba32(RgbaF c);
RgbaF to_rgbaf(Rgba32 c);

// Channel-wise product, used to combine a widget tint with a state colour.
RgbaF multiply(RgbaF x, RgbaF y);

}  // namespace platform
