#pragma once
// What a file says it is before any of it is decoded: its format by signature, and the size a PNG
// or JPEG declares, so that an oversized picture is refused before pixels are allocated for it.
#include <cstdint>
#include <optional>
#include <span>

namespace colouring::import {

enum class ImageFormat { unknown, png, jpeg, svg };

ImageFormat sniff_format(std::span<const std::uint8_t> bytes);

struct DeclaredSize {
  std::uint32_t width = 0, height = 0;
};
// The size in the PNG's IHDR or the JPEG's first frame header; nothing when the header is missing
// or cut short.
std::optional<DeclaredSize> declared_size(std::span<const std::uint8_t> bytes, ImageFormat format);

}  // namespace colouring::import
