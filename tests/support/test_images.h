#pragma once
// Images for tests: noise that no codec or resampler can fake, and a pixel-exact comparison.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>

#include "platform/image/image.h"

namespace testsupport {

// Every channel of every pixel random (alpha too), the same for the same seed.
inline std::shared_ptr<platform::Image> random_image(int w, int h, unsigned seed) {
  auto image = std::make_shared<platform::Image>(w, h);
  std::mt19937 rng(seed);
  platform::Rgba32* p = image->mutable_pixels();
  for (int i = 0; i < w * h; ++i) {
    const std::uint32_t v = rng();
    p[i] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
  }
  return image;
}

inline bool same_pixels(const platform::Image& a, const platform::Image& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.pixels(), a.pixels() + std::size_t(a.width()) * a.height(), b.pixels());
}

}  // namespace testsupport
