#pragma once
// PNG encoding and decoding of RGBA8 images (libpng). Image rows run bottom first, PNG rows top
// first; both directions flip the rows so that an image's top row is the file's first row.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/image/image.h"

namespace platform {

// The PNG bytes of the image, or nothing (with a log line) when it has no pixels or libpng fails.
std::vector<std::uint8_t> encode_png(const Image& image);

// Any PNG colour type and bit depth, converted to RGBA8 (palette, grey, 16-bit and tRNS
// transparency included; gamma is left as stored). Nothing, with a log line, for input that is not
// a whole, valid PNG within the decoder size limits, or that declares more pixels than its image
// data can hold.
std::shared_ptr<Image> decode_png(std::span<const std::uint8_t> bytes);

// Size limits shared by the image decoders: a file may declare any size, so a decoder refuses to
// allocate more than this (64 Mi pixels is 256 MiB of RGBA).
inline constexpr std::uint32_t kMaxDecodedSide = 16384;
inline constexpr std::uint64_t kMaxDecodedPixels = std::uint64_t(1) << 26;

// A blank image for a decoder to fill, or nothing, with a log line naming `format`, when the size
// is zero, over the limits, over the `most_pixels` that the file's data can hold (so a small file
// cannot make a decoder set aside a large image) or cannot be allocated.
std::shared_ptr<Image> make_decoded_image(std::uint64_t width, std::uint64_t height,
                                          std::string_view format,
                                          std::uint64_t most_pixels = kMaxDecodedPixels);

}  // namespace platform
