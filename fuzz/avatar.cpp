// Any bytes as a picture file the player names for the avatar, and as the same picture uploaded to
// the development server. An avatar read from it is a square of at most kAvatarPixels a side, and a
// refusal says why; what the server keeps is a PNG that fits its avatar square.
#include <string>

#include "devserver/avatar.h"
#include "framework/user/avatar_photo.h"
#include "fuzz/fuzz_support.h"
#include "platform/image/png_codec.h"
#include "tests/support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static testsupport::TempDir dir;
  static const std::string file = (dir / "avatar.png").string();
  fuzz::write_file(file, data, size);
  std::string why_not;
  const auto avatar = tolvek::read_avatar_photo(file, &why_not);
  if (avatar) {
    fuzz::expect(avatar->width() == avatar->height() && avatar->width() >= 1 && avatar->width() <= tolvek::kAvatarPixels,
                 "an avatar that is no square of the avatar's size");
  } else {
    fuzz::expect(!why_not.empty(), "an avatar refused without a reason");
  }

  const auto stored = devserver::normalized_avatar({reinterpret_cast<const char*>(data), size});
  if (!stored) return 0;
  const auto image = platform::decode_png(*stored);
  fuzz::expect(image && image->width() >= 1 && image->height() >= 1 && image->width() <= devserver::kAvatarSide &&
                   image->height() <= devserver::kAvatarSide,
               "the server keeps an avatar that is no PNG of its avatar size");
  return 0;
}
