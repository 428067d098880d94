/*
 * Recognises a file's format from its opening bytes and reads the size it declares, without
 * decoding any pixels. The caller sniffs first and passes the format on, since the JPEG walk
 * starts behind the two-byte start marker that sniffing has matched.
 */
#include "game/import/image_header.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace colouring::import {
namespace {

// The caller checks that the bytes are there; up to four fit the result. 0x01 0x02 gives 258.
std::uint32_t big_endian(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + std::size_t(i)];
  return v;
}

// An SVG is text whose first markup, past a byte-order mark, white space, an XML declaration and
// comments, opens an <svg> element.
bool looks_like_svg(std::span<const std::uint8_t> bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 4096));
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return text.find("<svg") != std::string_view::npos;
}

std::optional<DeclaredSize> jpeg_size(std::span<const std::uint8_t> b) {
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // These markers stand alone, with no length field to skip by.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    const std::uint32_t length = big_endian(b, at + 2, 2);
    // C4, C8 and CC lie in the frame range but are not frame headers, so no size is read from
    // them.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // The height at +5 comes before the width at +7, whose last byte is at +8; nine bytes are
      // therefore needed.
      if (at + 9 > b.size()) return std::nullopt;
      return DeclaredSize{big_endian(b, at + 7, 2), big_endian(b, at + 5, 2)};
    }
    if (length < 2) return std::nullopt;
    // The length counts its own two bytes but not the marker's two: a segment at 2 with length 16
    // is followed by a marker at 20.
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

ImageFormat sniff_format(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= 8 && std::equal(std::begin(kPng), std::end(kPng), bytes.begin())) return ImageFormat::png;
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageFormat::jpeg;
  // Tried last, because it is a text search and the two binary signatures are exact.
  if (looks_like_svg(bytes)) return ImageFormat::svg;
  return ImageFormat::unknown;
}

// An SVG gets nothing here; its drawing size is chosen by the importer.
std::optional<DeclaredSize> declared_size(std::span<const std::uint8_t> bytes, ImageFormat format) {
  if (format == ImageFormat::png) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (bytes.size() < 24 || std::string_view(reinterpret_cast<const char*>(bytes.data()) + 12, 4) != "IHDR")
      return std::nullopt;
    return DeclaredSize{big_endian(bytes, 16, 4), big_endian(bytes, 20, 4)};
  }
  if (format == ImageFormat::jpeg) return jpeg_size(bytes);
  return std::nullopt;
}

}  // namespace colouring::import
