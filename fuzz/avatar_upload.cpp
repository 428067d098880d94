// Any bytes as a picture uploaded to the development server for an avatar: what the server keeps is
// a PNG that fits its avatar square, or nothing.
#include "devserver/avatar.h"
#include "fuzz/fuzz_support.h"
#include "platform/image/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto stored = devserver::normalized_avatar({reinterpret_cast<const char*>(data), size});
  if (!stored) return 0;
  const auto image = platform::decode_png(*stored);
  fuzz::expect(image && image->width() >= 1 && image->height() >= 1 && image->width() <= devserver::kAvatarSide &&
                   image->height() <= devserver::kAvatarSide,
               "the server keeps an avatar that is no PNG of its avatar size");
  return 0;
}
