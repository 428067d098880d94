#pragma once
// JPEG decoding into RGBA8 images (libjpeg-turbo), and decoding of either PNG or JPEG bytes.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/image/image.h"

namespace platform {

// An opaque RGBA8 image, rows flipped to bottom first. Nothing, with a log line, for input that is
// not a whole, valid JPEG within the decoder size limits, or that declares more pixels than its
// bytes can hold: libjpeg's corrupt-data warnings (a truncated file among them) fail the decode
// rather than yield a partly grey picture.
std::shared_ptr<Image> decode_jpeg(std::span<const std::uint8_t> bytes);

// Decodes PNG or JPEG, told apart by their signatures; anything else gives nothing and a log line.
std::shared_ptr<Image> decode_image(std::span<const std::uint8_t> bytes);
// The same for an image that is to be scaled down to cover width x height: a JPEG decodes at 1/2,
// 1/4 or 1/8 of its size (libjpeg scales in its inverse DCT, at a fraction of the cost) when that
// still covers it; a PNG decodes whole.
std::shared_ptr<Image> decode_image_covering(std::span<const std::uint8_t> bytes, int width, int height);

}  // namespace platform
