#include "platform/image/png_codec.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "platform/base/log.h"

namespace platform {
namespace {

static_assert(sizeof(Rgba32) == 4, "an Image row must be packed RGBA8 bytes");

// libpng leaves its calls by longjmp, so everything below that runs inside them is plain C-style
// code: no object with a destructor lives in a frame that a longjmp can skip.

struct PngError {
  char text[256];
};

void set_error(PngError* error, const char* text) {
  std::snprintf(error->text, sizeof error->text, "%s", text);
}

void on_png_error(png_structp png, png_const_charp message) {
  set_error(static_cast<PngError*>(png_get_error_ptr(png)), message);
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}  // a warning does not stop the work

struct PngInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t offset;
};

void read_from_memory(png_structp png, png_bytep out, std::size_t length) {
  auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
  if (length > input->size - input->offset) png_error(png, "truncated PNG data");
  std::memcpy(out, input->data + input->offset, length);
  input->offset += length;
}

// Where decoded pixels go. Without pixels only the header is read, to learn the size.
struct PngTarget {
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t file_bits_per_pixel;  // as stored, before the conversion to RGBA8
  Rgba32* pixels;                     // width * height, bottom row first
};

// Caps on what libpng sets aside besides the image: chunk data it inflates (compressed text, colour
// profiles), and the text and unknown chunks it keeps until the read ends. Text and profiles are
// small; image data is streamed.
constexpr png_alloc_size_t kMaxChunkBytes = 1 << 20;
constexpr png_uint_32 kMaxKeptChunks = 64;
// Deflate writes a run of 258 bytes in no fewer than 2 bits, so image data inflates 1032-fold at
// most: a file with fewer IDAT bytes than that cannot hold its declared pixels.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// The bytes of compressed image data, summed over the IDAT chunks; nothing when a chunk up to IEND
// claims more bytes than the data holds. libpng allocates a chunk's declared length before reading
// it (over the chunk cap it only warns), so no chunk may claim more than is there.
std::optional<std::uint64_t> image_data_bytes(std::span<const std::uint8_t> png) {
  std::uint64_t total = 0;
  for (std::size_t at = 8;;) {  // each chunk: length, type, data, CRC
    if (png.size() - at < 12) return std::nullopt;
    const std::uint64_t length = png_get_uint_32(png.data() + at);
    if (length > png.size() - at - 12) return std::nullopt;
    const std::uint8_t* type = png.data() + at + 4;
    if (std::memcmp(type, "IDAT", 4) == 0) total += length;
    if (std::memcmp(type, "IEND", 4) == 0) return total;
    at += 12 + std::size_t(length);
  }
}

// Sets the conversions to RGBA8 and returns the number of interlace passes.
int request_rgba8(png_structp png, png_infop info) {
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8 bits, tRNS to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);  // libpng adds it only where alpha is missing
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_channels(png, info) != 4 || png_get_bit_depth(png, info) != 8)
    png_error(png, "cannot convert the PNG to RGBA8");
  return passes;
}

void read_rows(png_structp png, const PngTarget* target, int passes) {
  for (int pass = 0; pass < passes; ++pass) {
    for (std::uint32_t row = 0; row < target->height; ++row) {
      Rgba32* dest = target->pixels + std::size_t(target->height - 1 - row) * target->width;
      png_read_row(png, reinterpret_cast<png_bytep>(dest), nullptr);
    }
  }
  png_read_end(png, nullptr);
}

bool run_png_read(PngInput* input, PngTarget* target, PngError* error) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, error, on_png_error, on_png_warning);
  if (!png) {
    set_error(error, "cannot create a PNG reader");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    set_error(error, "cannot create a PNG reader");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_user_limits(png, kMaxDecodedSide, kMaxDecodedSide);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_chunk_cache_max(png, kMaxKeptChunks);
  png_set_read_fn(png, input, read_from_memory);
  png_read_info(png, info);
  const std::uint32_t file_bits_per_pixel =
      png_get_bit_depth(png, info) * png_get_channels(png, info);
  const int passes = request_rgba8(png, info);
  const std::uint32_t width = png_get_image_width(png, info);
  const std::uint32_t height = png_get_image_height(png, info);
  if (!target->pixels) {
    target->width = width;
    target->height = height;
    target->file_bits_per_pixel = file_bits_per_pixel;
  } else if (width != target->width || height != target->height) {
    png_error(png, "PNG size differs between reads");
  } else {
    read_rows(png, target, passes);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool append_bytes(std::vector<std::uint8_t>& bytes, const std::uint8_t* data,
                  std::size_t length) noexcept {
  try {
    bytes.insert(bytes.end(), data, data + length);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void write_to_memory(png_structp png, png_bytep data, std::size_t length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  if (!append_bytes(*bytes, data, length)) png_error(png, "out of memory");
}

void flush_nothing(png_structp) {}

bool run_png_write(const Image* image, std::vector<std::uint8_t>* out, PngError* error) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, error, on_png_error, on_png_warning);
  if (!png) {
    set_error(error, "cannot create a PNG writer");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    set_error(error, "cannot create a PNG writer");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const int width = image->width(), height = image->height();
  png_set_write_fn(png, out, write_to_memory, flush_nothing);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // zlib's default level 6 takes about five times as long on photographs for a tenth fewer bytes.
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  for (int row = 0; row < height; ++row) {
    const Rgba32* src = image->pixels() + std::size_t(height - 1 - row) * width;
    png_write_row(png, reinterpret_cast<png_const_bytep>(src));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> encode_png(const Image& image) {
  std::vector<std::uint8_t> bytes;
  if (image.width() <= 0 || image.height() <= 0) {
    log_line("PNG encode failed: the image has no pixels");
    return bytes;
  }
  PngError error{};
  if (!run_png_write(&image, &bytes, &error)) {
    log_line(std::string("PNG encode failed: ") + error.text);
    bytes.clear();
  }
  return bytes;
}

std::shared_ptr<Image> decode_png(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    log_line("PNG decode failed: not PNG data");
    return nullptr;
  }
  const auto compressed_bytes = image_data_bytes(bytes);
  if (!compressed_bytes) {
    log_line("PNG decode failed: truncated PNG data");
    return nullptr;
  }
  PngError error{};
  PngTarget target{0, 0, 0, nullptr};
  PngInput header{bytes.data(), bytes.size(), 0};
  if (!run_png_read(&header, &target, &error)) {
    log_line(std::string("PNG decode failed: ") + error.text);
    return nullptr;
  }
  const std::uint64_t most_pixels =
      *compressed_bytes * kMaxDeflateRatio * 8 / target.file_bits_per_pixel;
  auto image = make_decoded_image(target.width, target.height, "PNG", most_pixels);
  if (!image) return nullptr;
  target.pixels = image->mutable_pixels();
  PngInput whole{bytes.data(), bytes.size(), 0};
  if (!run_png_read(&whole, &target, &error)) {
    log_line(std::string("PNG decode failed: ") + error.text);
    return nullptr;
  }
  return image;
}

std::shared_ptr<Image> make_decoded_image(std::uint64_t width, std::uint64_t height,
                                          std::string_view format, std::uint64_t most_pixels) {
  const std::string failed = std::string(format) + " decode failed: ";
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (width == 0 || height == 0) {
    log_line(failed + "the image has no pixels");
    return nullptr;
  }
  if (width > kMaxDecodedSide || height > kMaxDecodedSide || width * height > kMaxDecodedPixels) {
    log_line(failed + size + " is over the size limit");
    return nullptr;
  }
  if (width * height > most_pixels) {
    log_line(failed + size + " is more than its data can hold");
    return nullptr;
  }
  try {
    return std::make_shared<Image>(int(width), int(height));
  } catch (const std::bad_alloc&) {
    log_line(failed + "out of memory");
    return nullptr;
  }
}

}  // namespace platform
