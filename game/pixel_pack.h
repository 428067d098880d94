#pragma once
// The picture cache's file form: a list of RGBA images, each placed by a rectangle in its picture,
// every image compressed on its own with zstd (light, fast to undo) and the whole file checksummed.
//
//   header, 32 bytes:  "TVKPIX" 0 1 | u32 count | u32 crc32 of the table | u64 body length |
//                      u32 crc32 of the body | u32 crc32 of the 28 bytes before it
//   table, 24 bytes an image: i32 x, y, width, height | u64 stored length
//   body: the images in table order, each a zstd frame of width * height * 4 bytes (RGBA, bottom
//         row first)
//
// Numbers are little-endian. A file cut short, damaged or not of the expected shape reads as
// unusable, and every size in it is checked before anything is allocated for it.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace colouring {

struct PlacedImage {
  std::shared_ptr<platform::Image> image;  // of the rect's size
  platform::IntRect rect;                  // in picture pixels, bottom-left origin
};

std::vector<std::uint8_t> pack_images(std::span<const PlacedImage> images);

// The file's images, when it holds exactly `count` of them and each lies inside a picture of
// picture_size x picture_size; else nothing, with the reason in `why`.
std::optional<std::vector<PlacedImage>> unpack_images(std::span<const std::uint8_t> file,
                                                      std::size_t count, int picture_size,
                                                      std::string& why);

}  // namespace colouring
