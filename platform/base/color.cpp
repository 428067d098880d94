#include "platform/base/color.h"

#include <cmath>

namespace platform {

std::uint8_t channel_to_byte(float v) {
  if (!(v > 0.0f)) return 0;  // also catches NaN
  if (v >= 1.0f) return 255;
  // The product is taken in single precision, then rounded to nearest with halves to even (the
  // default rounding mode that nearbyint follows).
  const float scaled = v * 255.0f;
  return static_cast<std::uint8_t>(std::nearbyint(scaled));
}

Rgba32 to_rgba32(RgbaF c) {
  return {channel_to_byte(c.r), channel_to_byte(c.g), channel_to_byte(c.b), channel_to_byte(c.a)};
}

RgbaF to_rgbaf(Rgba32 c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

RgbaF multiply(RgbaF x, RgbaF y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }

}  // namespace platform
