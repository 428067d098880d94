/*
 * Reads a picture's declared size from its PNG or JPEG header, and turns an uploaded picture into
 * a small PNG. The size parsers run first and decode nothing, so a picture that declares too large
 * a side is refused before it costs a decode. What passes is decoded, averaged down if a side is
 * still over kAvatarSide, and encoded again.
 */
#include "devserver/avatar.h"

#include <algorithm>
#include <span>

#include "devserver/log.h"
#include "platform/image/image.h"
#include "platform/image/jpeg_codec.h"
#include "platform/image/png_codec.h"

namespace devserver {
namespace {

// The caller makes sure that at + count lies within `bytes`. Two bytes give at most 65535; four
// could overflow the int.
int big_endian(std::string_view bytes, std::size_t at, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::optional<std::pair<int, int>> png_size(std::string_view bytes) {
  static constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.substr(0, 8) != signature || bytes.substr(12, 4) != "IHDR") {
    return std::nullopt;
  }
  const std::uint32_t w = std::uint32_t(big_endian(bytes, 16, 2)) << 16 | big_endian(bytes, 18, 2);
  const std::uint32_t h = std::uint32_t(big_endian(bytes, 20, 2)) << 16 | big_endian(bytes, 22, 2);
  // If either side is over 2^30, both are reported as 2^30, which fits an int and is still far
  // over kMaxAvatarSourceSide.
  if (w > 1u << 30 || h > 1u << 30) return std::pair{1 << 30, 1 << 30};
  return std::pair{int(w), int(h)};
}

bool is_frame_marker(unsigned char marker) {
  // C4, C8 and CC lie in the range of the frame markers but do not start a frame; C4, for one,
  // holds Huffman tables.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<std::pair<int, int>> jpeg_size(std::string_view bytes) {
  if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
      static_cast<unsigned char>(bytes[1]) != 0xD8) {
    return std::nullopt;
  }
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
    const auto marker = static_cast<unsigned char>(bytes[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const int length = big_endian(bytes, at + 2, 2);
    if (is_frame_marker(marker)) {
      if (at + 9 > bytes.size()) return std::nullopt;
      // The frame header gives the height before the width, so the two are swapped here into width
      // and height order.
      return std::pair{big_endian(bytes, at + 7, 2), big_endian(bytes, at + 5, 2)};
    }
    if (length < 2) return std::nullopt;
    // The length counts its own two bytes but not the marker's two: a segment at 2 with length 16
    // puts the next marker at 20.
    at += 2 + std::size_t(length);
  }
  return std::nullopt;
}

// Each output pixel averages the block of source pixels it covers. Rows are read through their
// pointers: an upload may hold 16 million pixels.
std::shared_ptr<platform::Image> scaled_to_fit(const platform::Image& source, int side) {
  const int longer = std::max(source.width(), source.height());
  if (longer <= side) return nullptr;
  // The shorter side keeps the proportion, rounded down but at least 1: 4000 x 10 at side 256
  // would give 256 x 0 and becomes 256 x 1.
  const int w = std::max(1, source.width() * side / longer);
  const int h = std::max(1, source.height() * side / longer);
  auto out = std::make_shared<platform::Image>(w, h);
  platform::Rgba32* dest = out->mutable_pixels();
  const std::size_t stride = std::size_t(source.width());
  for (int y = 0; y < h; ++y) {
    const int y0 = y * source.height() / h, y1 = std::max(y0 + 1, (y + 1) * source.height() / h);
    for (int x = 0; x < w; ++x) {
      // Neighbouring blocks share a bound, so no column is skipped: 1000 columns to 256 give 0 up
      // to 3, then 3 up to 7. The max keeps a block from being empty, and so `n` from being zero.
      const int x0 = x * source.width() / w, x1 = std::max(x0 + 1, (x + 1) * source.width() / w);
      std::uint64_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const platform::Rgba32* row = source.pixels() + std::size_t(sy) * stride;
        for (int sx = x0; sx < x1; ++sx) {
          sum[0] += row[sx].r;
          sum[1] += row[sx].g;
          sum[2] += row[sx].b;
          sum[3] += row[sx].a;
        }
      }
      const std::uint64_t n = std::uint64_t(x1 - x0) * std::uint64_t(y1 - y0);
      dest[std::size_t(y) * std::size_t(w) + std::size_t(x)] = {std::uint8_t(sum[0] / n), std::uint8_t(sum[1] / n),
                                                                std::uint8_t(sum[2] / n), std::uint8_t(sum[3] / n)};
    }
  }
  out->apply();
  return out;
}

}  // namespace

std::optional<std::pair<int, int>> declared_image_size(std::string_view bytes) {
  if (auto size = png_size(bytes)) return size;
  return jpeg_size(bytes);
}

std::optional<std::vector<std::uint8_t>> normalized_avatar(std::string_view bytes) {
  const auto size = declared_image_size(bytes);
  if (!size || size->first <= 0 || size->second <= 0 || size->first > kMaxAvatarSourceSide ||
      size->second > kMaxAvatarSourceSide) {
    log("avatar: refused an upload that is not a PNG or JPEG picture of a usable size");
    return std::nullopt;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // A JPEG decodes at the fraction of its size that still covers the avatar square.
  std::shared_ptr<platform::Image> image =
      platform::decode_image_covering(std::span(data, bytes.size()), kAvatarSide, kAvatarSide);
  if (!image) return std::nullopt;
  // A null result means that the picture fits already and is encoded at its decoded size.
  if (auto smaller = scaled_to_fit(*image, kAvatarSide)) image = smaller;
  std::vector<std::uint8_t> png = platform::encode_png(*image);
  if (png.empty()) return std::nullopt;
  return png;
}

}  // namespace devserver
