#include "framework/user/avatar_photo.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "framework/net/resample.h"
#include "platform/image/jpeg_codec.h"

namespace tolvek {

std::shared_ptr<platform::Image> avatar_of(const platform::Image& image) {
  // The shortest of width, height and the limit wins, so a picture is never enlarged: 1000x600
  // gives 256, 100x80 gives 80.
  const int side = std::min({image.width(), image.height(), kAvatarPixels});
  if (side <= 0) return nullptr;
  return ResampleAndCrop(image, side, side);
}

std::shared_ptr<platform::Image> read_avatar_photo(const std::string& path, std::string* why_not) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<platform::Image> {
    if (why_not) *why_not = "Avatar file \"" + path + "\": " + why;
    return nullptr;
  };
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return fail("not a file");
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return fail(error.message());
  if (size > kMaxAvatarFileBytes) return fail("larger than " + std::to_string(kMaxAvatarFileBytes >> 20) + " MB");
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return fail("could not be read");
  const auto image = platform::decode_image_covering(bytes, kAvatarPixels, kAvatarPixels);
  if (!image) return fail("not a PNG or JPEG picture");
  auto avatar = avatar_of(*image);
  if (!avatar) return fail("no pixels");
  return avatar;
}

}  // namespace tolvek
