/*
 * Builds and replays an append-only record of canvas changes: a magic start, then length-prefixed
 * pixel packs of one image each. Appending adds one record to the bytes given; replaying decodes
 * the records in file order onto a scratch copy, and hands the result to the canvas only once the
 * last one has been read.
 */
#include "game/progress_blocks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/log.h"

namespace colouring {

namespace {
constexpr char kMagic[8] = {'T', 'V', 'K', 'B', 'L', 'K', '1', 0};
}

std::vector<std::uint8_t> blocks_file_start() { return {kMagic, kMagic + sizeof kMagic}; }

void append_block(const PlacedImage& block, std::vector<std::uint8_t>& out) {
  const std::vector<std::uint8_t> packed = pack_images(std::span(&block, 1));
  const std::uint64_t length = packed.size();
  std::uint8_t bytes[sizeof length];
  std::memcpy(bytes, &length, sizeof length);  // little-endian hosts only, as the pixel packs
  out.insert(out.end(), bytes, bytes + sizeof length);
  out.insert(out.end(), packed.begin(), packed.end());
}

bool lay_blocks(std::span<const std::uint8_t> file, platform::Image& canvas) {
  // The canvas must be square because unpack_images takes one picture size for both axes.
  if (file.size() < sizeof kMagic || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0 ||
      canvas.width() != canvas.height()) {
    return false;
  }
  platform::Image laid(canvas.width(), canvas.height());
  const std::size_t pixels = std::size_t(canvas.width()) * std::size_t(canvas.height());
  std::copy_n(canvas.pixels(), pixels, laid.mutable_pixels());
  for (std::size_t at = sizeof kMagic; at < file.size();) {
    std::uint64_t length = 0;
    if (file.size() - at < sizeof length) return false;
    std::memcpy(&length, file.data() + at, sizeof length);
    at += sizeof length;
    // Compares with what is left rather than adding `length` to `at`, since a huge stored length
    // could wrap the sum.
    if (file.size() - at < length) return false;
    std::string why;
    auto block = unpack_images(file.subspan(at, std::size_t(length)), 1, canvas.width(), why);
    if (!block) {
      platform::log_line("Progress: a canvas block does not read: " + why);
      return false;
    }
    const PlacedImage& b = block->front();
    // Where blocks overlap the later one wins, so the order of the records matters.
    laid.set_pixels32(b.rect, std::span(b.image->pixels(), std::size_t(b.rect.w) * std::size_t(b.rect.h)));
    at += std::size_t(length);
  }
  std::copy_n(laid.pixels(), pixels, canvas.mutable_pixels());
  return true;
}

}  // namespace colouring
