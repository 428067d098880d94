/*
 * Turns a list of placed images into one checksummed byte buffer and back. Packing compresses the
 * images one after another into a growing body while a table records their rectangles and
 * compressed lengths, then joins header, table and body. Unpacking checks in a fixed order: magic,
 * header checksum, count, lengths, table and body checksums, and only then the entries one by one.
 * Each step relies on those before it, so the order must be kept. Failure gives an empty result,
 * with a reason when unpacking.
 */
#include "game/pixel_pack.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstring>

#include "game/checksum.h"
#include "platform/image/png_codec.h"

namespace colouring {
namespace {

using platform::Image;
using platform::IntRect;

constexpr std::uint8_t kMagic[8] = {'T', 'V', 'K', 'P', 'I', 'X', 0, 1};
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kEntryBytes = 24;
constexpr int kCompressionLevel = 3;

// Writes the low `bytes` bytes of `value`, lowest first, whatever the host's byte order: put(out,
// 0x0102, 4) appends 02 01 00 00.
void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

std::uint64_t get(const std::uint8_t* in, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= std::uint64_t(in[i]) << (8 * i);
  return value;
}

// Goes through 32 bits to bring the sign back: the bytes FF FF FF FF read as -1, which the range
// checks can refuse, rather than as 4294967295.
std::int64_t get_i32(const std::uint8_t* in) { return std::int32_t(std::uint32_t(get(in, 4))); }

// A span of `length` pixels from `start` that lies within 0..size, compared without a sum that
// could overflow.
bool span_inside(std::int64_t start, std::int64_t length, int size) {
  // With a size of 100 and a start of 90, a length of 10 passes and 11 fails; a length of 0 never
  // passes.
  return start >= 0 && start < size && length > 0 && length <= size - start;
}

std::size_t pixel_bytes(const IntRect& r) { return std::size_t(r.w) * std::size_t(r.h) * 4; }

struct CompressContext {
  ZSTD_CCtx* cctx = ZSTD_createCCtx();
  ~CompressContext() { ZSTD_freeCCtx(cctx); }
};

struct DecompressContext {
  ZSTD_DCtx* dctx = ZSTD_createDCtx();
  ~DecompressContext() { ZSTD_freeDCtx(dctx); }
};

// One stored image into pixels of the rect's size, or nothing with the reason in `why`.
std::shared_ptr<Image> unpack_one(DecompressContext& context, std::span<const std::uint8_t> stored,
                                  const IntRect& rect, std::string& why) {
  const std::size_t expected = pixel_bytes(rect);
  // zstd reports an unknown size or a bad frame as huge values, which fail this comparison too.
  // Testing before the image is made means a mismatched frame costs no allocation.
  if (ZSTD_getFrameContentSize(stored.data(), stored.size()) != expected) {
    why = "an image's stored size does not match its rectangle";
    return nullptr;
  }
  if (!context.dctx) {
    why = "no memory to decompress";
    return nullptr;
  }
  auto image = platform::make_decoded_image(std::uint64_t(rect.w), std::uint64_t(rect.h),
                                            "picture cache");
  if (!image) {
    why = "no memory for an image";
    return nullptr;
  }
  // `expected` is also the capacity given to zstd, so decoding stops at the end of the image's
  // pixels.
  const std::size_t got = ZSTD_decompressDCtx(context.dctx, image->mutable_pixels(), expected,
                                              stored.data(), stored.size());
  if (ZSTD_isError(got) || got != expected) {
    why = "an image does not decompress";
    return nullptr;
  }
  return image;
}

}  // namespace

std::vector<std::uint8_t> pack_images(std::span<const PlacedImage> images) {
  CompressContext context;
  if (!context.cctx) return {};
  std::vector<std::uint8_t> table, body;
  for (const PlacedImage& placed : images) {
    const IntRect& r = placed.rect;
    const std::size_t size = pixel_bytes(r);
    const std::size_t start = body.size();
    // Grows the body by zstd's worst case for this image, so the compressor can write in place;
    // the resize after it trims the body to the bytes really used, and the next image starts right
    // there.
    body.resize(start + ZSTD_compressBound(size));
    const std::size_t stored = ZSTD_compressCCtx(context.cctx, body.data() + start,
                                                 body.size() - start, placed.image->pixels(), size,
                                                 kCompressionLevel);
    if (ZSTD_isError(stored)) return {};
    body.resize(start + stored);
    for (int value : {r.x, r.y, r.w, r.h}) put(table, std::uint32_t(value), 4);
    put(table, stored, 8);
  }
  std::vector<std::uint8_t> file(std::begin(kMagic), std::end(kMagic));
  put(file, images.size(), 4);
  put(file, crc_of(table), 4);
  put(file, body.size(), 8);
  put(file, crc_of(body), 4);
  // The checksum is computed before put appends anything, so it covers the 28 bytes written so
  // far: 8 + 4 + 4 + 8 + 4.
  put(file, crc_of(file), 4);
  file.insert(file.end(), table.begin(), table.end());
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

std::optional<std::vector<PlacedImage>> unpack_images(std::span<const std::uint8_t> file,
                                                      std::size_t count, int picture_size,
                                                      std::string& why) {
  if (file.size() < kHeaderBytes || !std::equal(std::begin(kMagic), std::end(kMagic), file.data())) {
    why = "not a picture cache file";
    return std::nullopt;
  }
  const std::uint8_t* header = file.data();
  if (get(header + 28, 4) != crc_of(file.first(28))) {
    why = "its header is damaged";
    return std::nullopt;
  }
  if (get(header + 8, 4) != count) {
    why = "it holds " + std::to_string(get(header + 8, 4)) + " images, not " + std::to_string(count);
    return std::nullopt;
  }
  const std::size_t table_bytes = count * kEntryBytes;
  const std::uint64_t body_bytes = get(header + 16, 8);
  // The first test keeps the second subtraction from wrapping. For one image and a body of 100
  // bytes, the file must be exactly 32 + 24 + 100 = 156 bytes.
  if (file.size() - kHeaderBytes < table_bytes ||
      file.size() - kHeaderBytes - table_bytes != body_bytes) {
    why = "it is cut short or has bytes beyond its end";
    return std::nullopt;
  }
  const auto table = file.subspan(kHeaderBytes, table_bytes);
  const auto body = file.subspan(kHeaderBytes + table_bytes);
  if (get(header + 12, 4) != crc_of(table) || get(header + 24, 4) != crc_of(body)) {
    why = "its checksum does not match";
    return std::nullopt;
  }
  DecompressContext context;
  std::vector<PlacedImage> images;
  std::uint64_t offset = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = table.data() + i * kEntryBytes;
    const std::int64_t x = get_i32(entry), y = get_i32(entry + 4);
    const std::int64_t w = get_i32(entry + 8), h = get_i32(entry + 12);
    const std::uint64_t stored = get(entry + 16, 8);
    if (!span_inside(x, w, picture_size) || !span_inside(y, h, picture_size)) {
      why = "an image lies outside the picture";
      return std::nullopt;
    }
    // `offset` never exceeds body_bytes, because each accepted length fitted in what was left, so
    // the subtraction cannot wrap.
    if (stored == 0 || stored > body_bytes - offset) {
      why = "an image runs past the end of the file";
      return std::nullopt;
    }
    const IntRect rect{int(x), int(y), int(w), int(h)};
    auto image = unpack_one(context, body.subspan(offset, stored), rect, why);
    if (!image) return std::nullopt;
    images.push_back({std::move(image), rect});
    offset += stored;
  }
  // The lengths must also add up to the whole body; with a count of 0 that means an empty body.
  if (offset != body_bytes) {
    why = "its images do not fill the file";
    return std::nullopt;
  }
  return images;
}

}  // namespace colouring
