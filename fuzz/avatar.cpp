// Any bytes as a picture file the player names for the avatar. An avatar read from it is a square
// of at most kAvatarPixels a side, and a refusal says why. (The same bytes as an upload to the
// development server are the avatar_upload target's.)
#include <string>

#include "framework/user/avatar_photo.h"
#include "fuzz/fuzz_support.h"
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
  return 0;
}
