/*
 * Checks the conversion between float colour channels and bytes: rounding to the nearest byte,
 * clamping out-of-range values, NaN, and the round trip of all 256 byte values through float and
 * back.
 */
#include "platform/base/color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

// Values on exact halves between two bytes round to the even byte; others to the nearest.
TEST(ColorConversion, HalfStepsRoundToEven) {
  for (int k = 0; k < 255; ++k) {
    const float half = (float(k) + 0.5f) / 255.0f;
    const float scaled = half * 255.0f;
    // Float division and multiplication can push the product off the exact half, so the tie rule
    // applies when scaled still equals k + 0.5: k = 1 then expects 2, and k = 2 expects 2 as well.
    const int expected = (scaled == float(k) + 0.5f) ? (k % 2 == 0 ? k : k + 1)
                                                      : int(std::lround(scaled));
    EXPECT_EQ(channel_to_byte(half), expected) << "k=" << k;
    EXPECT_EQ(channel_to_byte(float(k) / 255.0f), k);
  }
  EXPECT_EQ(channel_to_byte(0.5f / 255.0f), 0);
  EXPECT_EQ(channel_to_byte(1.5f / 255.0f), 2);
  EXPECT_EQ(channel_to_byte(2.5f / 255.0f), 2);
}

TEST(ColorConversion, ClampsOutOfRange) {
  EXPECT_EQ(to_rgba32({-0.5f, 1.5f, 0.0f, 1.0f}), (Rgba32{0, 255, 0, 255}));
  EXPECT_EQ(channel_to_byte(std::nanf("")), 0);
}

TEST(ColorConversion, BytesSurviveRoundTrip) {
  for (int v = 0; v <= 255; ++v) {
    const Rgba32 c{std::uint8_t(v), 255, 0, 255};
    EXPECT_EQ(to_rgba32(to_rgbaf(c)), c);
  }
}

}  // namespace
}  // namespace platform
