// Any bytes through the JPEG decoder. What it accepts must be within the size limits and opaque.
#include <algorithm>

#include "fuzz/decoded_image.h"
#include "platform/image/jpeg_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = platform::decode_jpeg({data, size});
  if (!image) return 0;
  fuzz::expect_within_limits(*image);
  const platform::Rgba32* pixels = image->pixels();
  const std::size_t count = std::size_t(image->width()) * std::size_t(image->height());
  fuzz::expect(std::all_of(pixels, pixels + count, [](platform::Rgba32 p) { return p.a == 255; }),
               "a decoded JPEG is not opaque");
  return 0;
}
