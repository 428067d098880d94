// Any bytes as Base64 text, and as bytes to encode. The decoder takes only canonical text, so
// what it accepts encodes back to the same text; and every encoding decodes back to its bytes.
#include <algorithm>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/base/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto decoded = platform::base64_decode(text))
    fuzz::expect(platform::base64_encode(*decoded) == text, "accepted Base64 that is not canonical");

  const auto back = platform::base64_decode(platform::base64_encode({data, size}));
  fuzz::expect(back && std::equal(back->begin(), back->end(), data, data + size),
               "decode(encode(bytes)) is not the bytes");
  return 0;
}
