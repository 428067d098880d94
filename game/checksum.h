#pragma once
// The CRC-32 (zlib's) that the game's own files carry to tell a damaged file from a whole one.
#include <zlib.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace colouring {

inline std::uint32_t crc_of(std::span<const std::uint8_t> bytes) {
  return std::uint32_t(crc32_z(0, bytes.data(), bytes.size()));
}
// The checksum of bytes that follow bytes whose checksum is `before`.
inline std::uint32_t crc_after(std::uint32_t before, std::span<const std::uint8_t> bytes) {
  return std::uint32_t(crc32_z(before, bytes.data(), bytes.size()));
}
inline std::uint32_t crc_of(std::string_view text) {
  return crc_of(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace colouring
