// Any bytes through the PNG decoder. What it accepts must be within the size limits, and since the
// decoder hands back RGBA8, encoding that and decoding it again must give the same pixels.
#include "fuzz/decoded_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = platform::decode_png({data, size});
  if (!image) return 0;
  fuzz::expect_within_limits(*image);
  const auto again = platform::decode_png(platform::encode_png(*image));
  fuzz::expect(again && fuzz::same_pixels(*image, *again), "a decoded PNG does not survive encoding");
  return 0;
}
