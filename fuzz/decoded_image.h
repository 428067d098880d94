/*
 * Stops a fuzz run when a decoded image has no pixels or exceeds the decoder's limits, and
 * compares two images by size and content.
 */
#pragma once
// Checks on an image a decoder handed back, shared by the decoder targets.
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "platform/image/png_codec.h"

namespace fuzz {

inline void expect_within_limits(const platform::Image& image) {
  expect(image.width() > 0 && image.height() > 0, "a decoded image has no pixels");
  // The product is taken in 64 bits, so it cannot wrap round and pass under the pixel limit.
  expect(std::uint32_t(image.width()) <= platform::kMaxDecodedSide &&
             std::uint32_t(image.height()) <= platform::kMaxDecodedSide &&
             std::uint64_t(image.width()) * std::uint64_t(image.height()) <= platform::kMaxDecodedPixels,
         "a decoded image is over the decoder size limits");
}

inline bool same_pixels(const platform::Image& a, const platform::Image& b) {
  const std::size_t count = std::size_t(a.width()) * std::size_t(a.height());
  // Sizes come first: std::equal takes its length from `a` alone.
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.pixels(), a.pixels() + count, b.pixels());
}

}  // namespace fuzz
