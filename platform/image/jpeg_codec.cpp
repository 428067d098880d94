#include "platform/image/jpeg_codec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which needs FILE
#include <string>
#include <initializer_list>

#include <jpeglib.h>

#include "platform/base/log.h"
#include "platform/image/png_codec.h"

namespace platform {
namespace {

// libjpeg reports errors through error_exit, which here leaves by longjmp; the frames it skips hold
// no object with a destructor, and the decoder state lives in the caller's frame.
struct JpegErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char text[JMSG_LENGTH_MAX];
};

[[noreturn]] void on_jpeg_error(j_common_ptr cinfo) {
  auto* error = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, error->text);
  std::longjmp(error->jump, 1);
}

// Level -1 is a corrupt-data warning (a truncated file is one): treated as an error. Trace
// messages are dropped, so libjpeg never writes to stderr.
void on_jpeg_message(j_common_ptr cinfo, int level) {
  if (level < 0) on_jpeg_error(cinfo);
}

struct JpegDecoder {
  jpeg_decompress_struct cinfo;
  JpegErrorManager error;
};

// Where decoded pixels go. Without pixels only the header is read, to learn the size: the file's
// own and the one it decodes to at 1/scale_denom.
struct JpegTarget {
  std::uint32_t width;
  std::uint32_t height;
  Rgba32* pixels;  // width * height, bottom row first
  unsigned scale_denom = 1;  // 1, 2, 4 or 8: libjpeg's scaling in the inverse DCT
  std::uint32_t file_width = 0, file_height = 0;
};

void read_scanlines(j_decompress_ptr cinfo, const JpegTarget* target) {
  while (cinfo->output_scanline < cinfo->output_height) {
    const std::size_t row = target->height - 1 - cinfo->output_scanline;
    JSAMPROW dest = reinterpret_cast<JSAMPROW>(target->pixels + row * target->width);
    jpeg_read_scanlines(cinfo, &dest, 1);
  }
}

bool run_jpeg_read(const std::uint8_t* data, std::size_t size, JpegDecoder* decoder,
                   JpegTarget* target) {
  j_decompress_ptr cinfo = &decoder->cinfo;
  cinfo->err = jpeg_std_error(&decoder->error.base);
  decoder->error.base.error_exit = on_jpeg_error;
  decoder->error.base.emit_message = on_jpeg_message;
  if (setjmp(decoder->error.jump)) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(cinfo, TRUE);
  cinfo->out_color_space = JCS_EXT_RGBA;
  cinfo->scale_num = 1;
  cinfo->scale_denom = target->scale_denom;
  if (!target->pixels) {
    jpeg_calc_output_dimensions(cinfo);
    target->file_width = cinfo->image_width;
    target->file_height = cinfo->image_height;
    target->width = cinfo->output_width;
    target->height = cinfo->output_height;
  } else {
    jpeg_start_decompress(cinfo);
    if (cinfo->output_width != target->width || cinfo->output_height != target->height ||
        cinfo->output_components != 4) {
      std::snprintf(decoder->error.text, sizeof decoder->error.text, "unexpected output format");
      jpeg_destroy_decompress(cinfo);
      return false;
    }
    read_scanlines(cinfo, target);
    jpeg_finish_decompress(cinfo);
  }
  jpeg_destroy_decompress(cinfo);
  return true;
}

bool read_jpeg(std::span<const std::uint8_t> bytes, JpegTarget* target) {
  JpegDecoder decoder{};
  if (run_jpeg_read(bytes.data(), bytes.size(), &decoder, target)) return true;
  log_line(std::string("JPEG decode failed: ") + decoder.error.text);
  return false;
}

bool has_prefix(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Huffman coding spends at least one bit on every 8x8 block of a component, and with sampling
// factors up to 4 a block covers at most 32x32 pixels: no such file holds more than 8192 pixels a
// byte. The size check against it comes before anything is allocated, libjpeg's whole-image buffers
// for progressive files included. (Arithmetic coding can pack a flat image tighter still; such a
// file is refused too, a ratio no real picture comes near.)
constexpr std::uint64_t kMaxPixelsPerByte = 8192;

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint8_t kJpegSignature[] = {0xff, 0xd8, 0xff};

// The largest of libjpeg's scalings (1/8, 1/4, 1/2) whose image still covers width x height.
unsigned covering_scale(std::uint32_t file_width, std::uint32_t file_height, int width, int height) {
  for (unsigned denom : {8u, 4u, 2u}) {
    // libjpeg rounds a scaled side up.
    const std::uint64_t w = (std::uint64_t(file_width) + denom - 1) / denom;
    const std::uint64_t h = (std::uint64_t(file_height) + denom - 1) / denom;
    if (w >= std::uint64_t(std::max(width, 1)) && h >= std::uint64_t(std::max(height, 1))) return denom;
  }
  return 1;
}

std::shared_ptr<Image> decode_jpeg_scaled(std::span<const std::uint8_t> bytes, int cover_width, int cover_height) {
  JpegTarget target{0, 0, nullptr};
  if (!read_jpeg(bytes, &target)) return nullptr;
  if (cover_width > 0 || cover_height > 0) target.scale_denom = covering_scale(target.file_width, target.file_height, cover_width, cover_height);
  if (target.scale_denom > 1) {
    // The file's own size is checked as a whole decode's is: libjpeg sets aside buffers of that
    // size for a progressive file whatever it decodes to.
    const std::uint64_t file_pixels = std::uint64_t(target.file_width) * target.file_height;
    if (target.file_width > kMaxDecodedSide || target.file_height > kMaxDecodedSide || file_pixels > kMaxDecodedPixels ||
        file_pixels > bytes.size() * kMaxPixelsPerByte) {
      log_line("JPEG decode failed: " + std::to_string(target.file_width) + "x" + std::to_string(target.file_height) +
               " is over the size limit or more than its data can hold");
      return nullptr;
    }
    if (!read_jpeg(bytes, &target)) return nullptr;
  }
  auto image = make_decoded_image(target.width, target.height, "JPEG",
                                  bytes.size() * kMaxPixelsPerByte);
  if (!image) return nullptr;
  target.pixels = image->mutable_pixels();
  if (!read_jpeg(bytes, &target)) return nullptr;
  return image;
}

}  // namespace

std::shared_ptr<Image> decode_jpeg(std::span<const std::uint8_t> bytes) { return decode_jpeg_scaled(bytes, 0, 0); }

std::shared_ptr<Image> decode_image(std::span<const std::uint8_t> bytes) { return decode_image_covering(bytes, 0, 0); }

std::shared_ptr<Image> decode_image_covering(std::span<const std::uint8_t> bytes, int width, int height) {
  if (has_prefix(bytes, kPngSignature)) return decode_png(bytes);
  if (has_prefix(bytes, kJpegSignature)) return decode_jpeg_scaled(bytes, width, height);
  log_line(bytes.empty() ? "Image decode failed: no data"
                         : "Image decode failed: neither PNG nor JPEG data");
  return nullptr;
}

}  // namespace platform
