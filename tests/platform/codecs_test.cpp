#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which needs FILE
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "platform/base/base64.h"
#include "platform/image/image.h"
#include "platform/image/jpeg_codec.h"
#include "platform/base/log.h"
#include "platform/image/png_codec.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using testsupport::LogCapture;

// Every pixel differs from its neighbours and from its mirror images; alpha covers 0 and 255.
Rgba32 pattern_pixel(int x, int y) {
  // The casts wrap at 256. Pixel (1, 2), for example, is red 37 + 2 = 39, green 106 + 3 = 109,
  // blue 3 * 29 = 87 and alpha (7 + 26) * 5 = 165.
  return {std::uint8_t(x * 37 + y), std::uint8_t(y * 53 + x * 3), std::uint8_t((x ^ y) * 29),
          std::uint8_t((x * 7 + y * 13) * 5)};
}

Image patterned_image(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.set_pixel32(x, y, pattern_pixel(x, y));
  return image;
}

// Sizes are compared first so that the pixel reads stay inside both images. A failed ASSERT leaves
// only this helper, at the first differing pixel; the calling test goes on.
void expect_same_pixels(const Image& expected, const Image& actual) {
  ASSERT_EQ(actual.width(), expected.width());
  ASSERT_EQ(actual.height(), expected.height());
  for (int y = 0; y < expected.height(); ++y)
    for (int x = 0; x < expected.width(); ++x)
      ASSERT_EQ(actual.get_pixel32(x, y), expected.get_pixel32(x, y)) << "at " << x << "," << y;
}

// ---- PNG files written straight with libpng, in formats the encoder never produces ----

struct RawPng {
  std::string name;
  int width = 0, height = 0, bit_depth = 8, color_type = PNG_COLOR_TYPE_GRAY;
  std::vector<Bytes> rows = {};  // samples exactly as stored, file (top) row first
  std::vector<png_color> palette = {};
  Bytes palette_alpha = {};                      // tRNS of a palette image
  std::optional<png_color_16> transparent = {};  // tRNS of a grey or RGB image
  bool interlaced = false;
  std::vector<Rgba32> expected = {};  // decoded colours, file row first
};

// libpng hands over the file in pieces of its own choosing, and appending them in order of arrival
// gives the complete file.
void append_to_bytes(png_structp png, png_bytep data, std::size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Plain C-style because libpng leaves by longjmp on error.
bool write_raw_png(const RawPng* spec, png_bytepp rows, Bytes* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // An error in any libpng call below lands here with a nonzero value. The vectors belong to the
  // caller, so the jump skips no destructor in this function.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, append_to_bytes, nullptr);
  png_set_IHDR(png, info, spec->width, spec->height, spec->bit_depth, spec->color_type,
               spec->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!spec->palette.empty())
    png_set_PLTE(png, info, spec->palette.data(), int(spec->palette.size()));
  if (!spec->palette_alpha.empty())
    png_set_tRNS(png, info, spec->palette_alpha.data(), int(spec->palette_alpha.size()), nullptr);
  // Grey and RGB images have one fully transparent colour, passed through the last argument.
  // Palette images use the alpha array instead.
  if (spec->transparent) png_set_tRNS(png, info, nullptr, 0, &*spec->transparent);
  // png_write_png takes the rows from the info structure, so they must be attached first. The
  // identity transform then writes the samples just as the case lists them.
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

Bytes encode_raw_png(const RawPng& spec) {
  std::vector<png_bytep> rows;
  // These pointers look into spec.rows and copy nothing, so spec must stay alive and unchanged
  // until the write is done. The cast is needed because libpng's row type is not const, although
  // writing leaves the samples as they are.
  for (const Bytes& row : spec.rows) rows.push_back(const_cast<png_bytep>(row.data()));
  Bytes out;
  EXPECT_TRUE(write_raw_png(&spec, rows.data(), &out)) << spec.name;
  return out;
}

Rgba32 grey(std::uint8_t v, std::uint8_t a = 255) { return {v, v, v, a}; }

// Adam7 repeats an 8x8 grid in seven passes. With 9x9 pixels every pass has some, and the last row
// and column fall into a second, incomplete grid.
RawPng interlaced_rgba() {
  RawPng spec{.name = "RGBA 8-bit Adam7 interlaced",
              .width = 9,
              .height = 9,
              .bit_depth = 8,
              .color_type = PNG_COLOR_TYPE_RGB_ALPHA,
              .interlaced = true};
  for (int row = 0; row < spec.height; ++row) {
    Bytes bytes;
    for (int x = 0; x < spec.width; ++x) {
      // Here the pattern's y is the file row, counted from the top, so expected fills up in the
      // file row order that the decode test reads.
      const Rgba32 c = pattern_pixel(x, row);
      bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
      spec.expected.push_back(c);
    }
    spec.rows.push_back(bytes);
  }
  return spec;
}

std::vector<RawPng> raw_png_cases() {
  const Rgba32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
  const Rgba32 half_green{0, 255, 0, 128}, yellow{255, 255, 0, 255};
  // Index 0 is red, 1 green, 2 blue and 3 yellow. When a case gives two alpha values for these
  // four colours, the remaining entries are opaque, which is why blue stays at 255 there.
  const std::vector<png_color> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
  // Small samples are packed from the highest bits down: the byte 00 01 10 11 is indices 0, 1, 2,
  // 3. Small grey values are stretched to the full range, so the 4-bit 0x8 becomes 0x88. The
  // 16-bit samples repeat one byte, as in 0x8080, so dropping the low byte and rounding both give
  // 0x80.
  return {
      {.name = "palette 8-bit with tRNS",
       .width = 3,
       .height = 2,
       .bit_depth = 8,
       .color_type = PNG_COLOR_TYPE_PALETTE,
       .rows = {{0, 1, 2}, {2, 1, 0}},
       .palette = palette,
       .palette_alpha = {255, 128},
       .expected = {red, half_green, blue, blue, half_green, red}},
      {.name = "palette 2-bit",
       .width = 4,
       .height = 2,
       .bit_depth = 2,
       .color_type = PNG_COLOR_TYPE_PALETTE,
       .rows = {{0b00'01'10'11}, {0b11'10'01'00}},
       .palette = palette,
       .expected = {red, green, blue, yellow, yellow, blue, green, red}},
      {.name = "grey 1-bit",
       .width = 8,
       .height = 2,
       .bit_depth = 1,
       .color_type = PNG_COLOR_TYPE_GRAY,
       .rows = {{0b1011'0000}, {0b0100'1111}},
       .expected = {grey(255), grey(0), grey(255), grey(255), grey(0), grey(0), grey(0), grey(0),
                    grey(0), grey(255), grey(0), grey(0), grey(255), grey(255), grey(255),
                    grey(255)}},
      {.name = "grey 4-bit",
       .width = 2,
       .height = 2,
       .bit_depth = 4,
       .color_type = PNG_COLOR_TYPE_GRAY,
       .rows = {{0x0f}, {0x8a}},
       .expected = {grey(0), grey(255), grey(0x88), grey(0xaa)}},
      {.name = "grey 8-bit with tRNS",
       .width = 2,
       .height = 2,
       .bit_depth = 8,
       .color_type = PNG_COLOR_TYPE_GRAY,
       .rows = {{10, 200}, {200, 77}},
       .transparent = png_color_16{.index = 0, .red = 0, .green = 0, .blue = 0, .gray = 200},
       .expected = {grey(10), grey(200, 0), grey(200, 0), grey(77)}},
      {.name = "grey and alpha 8-bit",
       .width = 2,
       .height = 2,
       .bit_depth = 8,
       .color_type = PNG_COLOR_TYPE_GRAY_ALPHA,
       .rows = {{10, 20, 30, 40}, {50, 60, 70, 0}},
       .expected = {grey(10, 20), grey(30, 40), grey(50, 60), grey(70, 0)}},
      {.name = "grey 16-bit",
       .width = 2,
       .height = 2,
       .bit_depth = 16,
       .color_type = PNG_COLOR_TYPE_GRAY,
       .rows = {{0x00, 0x00, 0xff, 0xff}, {0x80, 0x80, 0x12, 0x12}},
       .expected = {grey(0), grey(255), grey(0x80), grey(0x12)}},
      {.name = "RGB 8-bit with tRNS",
       .width = 2,
       .height = 2,
       .bit_depth = 8,
       .color_type = PNG_COLOR_TYPE_RGB,
       .rows = {{1, 2, 3, 4, 5, 6}, {4, 5, 6, 7, 8, 9}},
       .transparent = png_color_16{.index = 0, .red = 4, .green = 5, .blue = 6, .gray = 0},
       .expected = {{1, 2, 3, 255}, {4, 5, 6, 0}, {4, 5, 6, 0}, {7, 8, 9, 255}}},
      {.name = "RGB 16-bit",
       .width = 1,
       .height = 2,
       .bit_depth = 16,
       .color_type = PNG_COLOR_TYPE_RGB,
       .rows = {{0x01, 0x01, 0x02, 0x02, 0xfe, 0xfe}, {0xff, 0xff, 0x00, 0x00, 0x7f, 0x7f}},
       .expected = {{1, 2, 254, 255}, {255, 0, 127, 255}}},
      {.name = "RGBA 16-bit",
       .width = 1,
       .height = 2,
       .bit_depth = 16,
       .color_type = PNG_COLOR_TYPE_RGB_ALPHA,
       .rows = {{0x0a, 0x0a, 0x14, 0x14, 0x1e, 0x1e, 0x28, 0x28},
                {0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
       .expected = {{10, 20, 30, 40}, {255, 0, 0, 0}}},
      interlaced_rgba(),
  };
}

TEST(PngDecode, ConvertsEveryColourTypeToRgba8WithTheFirstFileRowOnTop) {
  for (const RawPng& spec : raw_png_cases()) {
    SCOPED_TRACE(spec.name);
    LogCapture log;
    const auto image = decode_png(encode_raw_png(spec));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width(), spec.width);
    ASSERT_EQ(image->height(), spec.height);
    // File row 0 must end up as the highest image row: with a height of 2, row 0 is read at y = 1
    // and row 1 at y = 0.
    for (int row = 0; row < spec.height; ++row)
      for (int x = 0; x < spec.width; ++x)
        EXPECT_EQ(image->get_pixel32(x, spec.height - 1 - row), spec.expected[row * spec.width + x])
            << "file row " << row << " column " << x;
    EXPECT_THAT(log.lines(), IsEmpty());
  }
}

// ---- PNG encoding ----

TEST(PngEncode, RoundTripIsBitExact) {
  // The sizes include a single pixel, a single row, a single column and odd widths, where mistakes
  // in row length or row order tend to show.
  for (const auto& [width, height] :
       {std::pair{1, 1}, {3, 2}, {17, 5}, {256, 1}, {1, 256}, {64, 64}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const Image original = patterned_image(width, height);
    const auto decoded = decode_png(encode_png(original));
    ASSERT_NE(decoded, nullptr);
    expect_same_pixels(original, *decoded);
  }
}

// Reads a PNG with libpng's own simplified reader: RGBA8, file row first.
std::vector<Rgba32> file_rows_of(const Bytes& png, int& width, int& height) {
  // Zeroing the structure clears its internal pointer, which the simplified API requires before a
  // read begins; the version must be set as well.
  png_image reader{};
  reader.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&reader, png.data(), png.size()));
  reader.format = PNG_FORMAT_RGBA;
  // PNG_IMAGE_SIZE counts bytes, four for each RGBA pixel, so the division gives the number of
  // pixels.
  std::vector<Rgba32> pixels(PNG_IMAGE_SIZE(reader) / sizeof(Rgba32));
  EXPECT_TRUE(png_image_finish_read(&reader, nullptr, pixels.data(), 0, nullptr));
  width = int(reader.width);
  height = int(reader.height);
  return pixels;
}

// A round trip alone cannot show this, because an encoder and a decoder that both had the rows
// upside down would cancel out. The file is therefore read by libpng itself.
TEST(PngEncode, WritesTheTopImageRowFirst) {
  Image image(2, 3);
  const Rgba32 bottom_left{255, 0, 0, 255}, top_left{0, 0, 255, 128};
  image.set_pixel32(0, 0, bottom_left);
  image.set_pixel32(0, 2, top_left);
  int width = 0, height = 0;
  const std::vector<Rgba32> file = file_rows_of(encode_png(image), width, height);
  ASSERT_EQ(width, 2);
  ASSERT_EQ(height, 3);
  // Image pixel (0, 2) is in the top row and so comes first in the file. Pixel (0, 0) starts the
  // third file row, at index 2 * 2 = 4. Index 1 was never set and shows that a new image starts
  // out as transparent black.
  EXPECT_EQ(file[0], top_left);
  EXPECT_EQ(file[2 * width], bottom_left);
  EXPECT_EQ(file[1], (Rgba32{0, 0, 0, 0}));
}

TEST(PngEncode, ImageWithoutPixelsGivesNothingAndALogLine) {
  // One zero side is enough to leave no pixels, so each side is tried alone as well as both
  // together.
  for (const auto& [width, height] : {std::pair{0, 0}, {0, 4}, {4, 0}}) {
    LogCapture log;
    EXPECT_THAT(encode_png(Image(width, height)), IsEmpty());
    EXPECT_THAT(log.lines(), Contains(HasSubstr("PNG encode failed")));
  }
}

// ---- PNG input that must be refused ----

void append_u32(Bytes& out, std::uint32_t v) {
  // PNG stores its numbers with the highest byte first, whatever the machine's own order.
  out.insert(out.end(),
             {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}

// Writes length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data but not the length. The type must have four characters, since exactly four
// are read.
void append_chunk(Bytes& out, const char* type, const Bytes& data) {
  append_u32(out, std::uint32_t(data.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  append_u32(out, std::uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// The signature and header of an 8-bit RGBA PNG.
Bytes png_header(std::uint32_t width, std::uint32_t height) {
  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes header;
  append_u32(header, width);
  append_u32(header, height);
  // After the size come the bit depth and the colour type, then zero for compression, filter and
  // no interlacing.
  header.insert(header.end(), {8, PNG_COLOR_TYPE_RGB_ALPHA, 0, 0, 0});
  append_chunk(out, "IHDR", header);
  return out;
}

// A well-formed RGBA PNG that declares the given size but holds a few bytes of image data.
Bytes png_declaring(std::uint32_t width, std::uint32_t height) {
  Bytes out = png_header(width, height);
  Bytes zeros(64, 0), packed(128);
  // compress() takes the room available in this variable and leaves the number of bytes written
  // there, so the buffer is cut to that size afterwards.
  uLongf packed_size = packed.size();
  compress(packed.data(), &packed_size, zeros.data(), zeros.size());
  packed.resize(packed_size);
  append_chunk(out, "IDAT", packed);
  append_chunk(out, "IEND", {});
  return out;
}

// A 1x1 PNG cut off three bytes into a text chunk that claims `length` bytes.
Bytes png_with_text_declaring(std::uint32_t length) {
  Bytes out = png_header(1, 1);
  append_u32(out, length);
  out.insert(out.end(), {'t', 'E', 'X', 't', 'T', 'i', 't'});
  return out;
}

Bytes text_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes with_corrupt_image_data(Bytes png) {
  const auto idat = std::search(png.begin(), png.end(), std::begin("IDAT"), std::end("IDAT") - 1);
  // The match points at the chunk type, with the data four bytes on, so this changes the third
  // data byte, just past the two-byte zlib header. The checksum is left as it was and no longer
  // fits either.
  idat[6] ^= 0x55;
  return png;
}

struct BadInput {
  std::string name;
  Bytes bytes;
  // A part of the expected log line, not the whole of it; it tells which check refused the input.
  std::string logged;
};

TEST(PngDecode, BadInputGivesNoImageAndALogLine) {
  const Bytes valid = encode_png(patterned_image(16, 16));
  // The first eight bytes are the signature. In the pixel count case each side alone is allowed
  // and only the product is too large. The last case declares 64 rows of 1 + 64 * 4 bytes, 16448
  // in all, but its data unpacks to just 64.
  const std::vector<BadInput> cases = {
      {"empty", {}, "not PNG data"},
      {"garbage", text_bytes("this is not an image at all"), "not PNG data"},
      {"signature only", Bytes(valid.begin(), valid.begin() + 8), "truncated"},
      {"cut in half", Bytes(valid.begin(), valid.begin() + valid.size() / 2), "truncated"},
      {"corrupt image data", with_corrupt_image_data(valid), "PNG decode failed"},
      {"zero width", png_declaring(0, 10), "PNG decode failed"},
      {"zero height", png_declaring(10, 0), "PNG decode failed"},
      {"side over the limit", png_declaring(kMaxDecodedSide + 1, 1), "PNG decode failed"},
      {"side far over the limit", png_declaring(0x7fffffff, 0x7fffffff), "PNG decode failed"},
      {"pixel count over the limit", png_declaring(kMaxDecodedSide, kMaxDecodedSide), "size limit"},
      {"declared size larger than its data", png_declaring(64, 64), "PNG decode failed"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(decode_png(c.bytes), nullptr);
    EXPECT_THAT(log.lines(), Contains(HasSubstr(c.logged)));
  }
}

TEST(PngDecode, EveryTruncationOfAValidFileIsRefused) {
  const Bytes valid = encode_png(patterned_image(5, 4));
  LogCapture log;
  for (std::size_t length = 0; length < valid.size(); ++length)
    EXPECT_EQ(decode_png(Bytes(valid.begin(), valid.begin() + length)), nullptr) << length;
  // The lengths run from 0 to one below the full size, so there are as many refusals as the file
  // has bytes, and each must log exactly one line. The full file is decoded afterwards to show
  // that only the cuts were at fault.
  EXPECT_EQ(log.lines().size(), valid.size());
  EXPECT_NE(decode_png(valid), nullptr);
}

// ---- JPEG ----

struct JpegTestError {
  // Has to stay the first member: libjpeg keeps a pointer to this part, and the error handler
  // casts it back to the whole structure to find the jump buffer.
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// libjpeg requires that its error_exit handler does not return, so it jumps back to the setjmp in
// write_jpeg.
void jump_on_jpeg_error(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegTestError*>(cinfo->err)->jump, 1);
}

// Holds what write_jpeg changes, outside that function's own frame. Locals changed between setjmp
// and longjmp would have no reliable value after the jump.
struct JpegWriter {
  jpeg_compress_struct cinfo;
  JpegTestError error;
  unsigned char* buffer;
  unsigned long size;
};

// Compresses packed samples (file row first) of 3 (RGB) or 1 (grey) components. C-style because
// libjpeg leaves by longjmp on error.
bool write_jpeg(JpegWriter* writer, const std::uint8_t* samples, int width, int height,
                int components, bool progressive) {
  // The error handlers go in before jpeg_create_compress, because that call can already report an
  // error. jpeg_std_error fills in every handler, so the replacement has to come after it.
  writer->cinfo.err = jpeg_std_error(&writer->error.base);
  writer->error.base.error_exit = jump_on_jpeg_error;
  if (setjmp(writer->error.jump)) {
    jpeg_destroy_compress(&writer->cinfo);
    return false;
  }
  jpeg_create_compress(&writer->cinfo);
  // With a null buffer libjpeg allocates the output itself and enlarges it as needed. The final
  // address and size are stored when compression finishes.
  jpeg_mem_dest(&writer->cinfo, &writer->buffer, &writer->size);
  writer->cinfo.image_width = JDIMENSION(width);
  writer->cinfo.image_height = JDIMENSION(height);
  writer->cinfo.input_components = components;
  writer->cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  // The defaults depend on the input colour space, which must therefore be set before. Quality and
  // progressive mode come after, or the defaults would overwrite them.
  jpeg_set_defaults(&writer->cinfo);
  jpeg_set_quality(&writer->cinfo, 90, TRUE);
  if (progressive) jpeg_simple_progression(&writer->cinfo);
  jpeg_start_compress(&writer->cinfo, TRUE);
  while (writer->cinfo.next_scanline < writer->cinfo.image_height) {
    // next_scanline moves on with each row written, so it both picks the row and ends the loop.
    // For 64 RGB pixels, row 2 starts at sample 2 * 64 * 3 = 384.
    JSAMPROW row = const_cast<JSAMPROW>(samples + std::size_t(writer->cinfo.next_scanline) * width *
                                                      components);
    jpeg_write_scanlines(&writer->cinfo, &row, 1);
  }
  jpeg_finish_compress(&writer->cinfo);
  jpeg_destroy_compress(&writer->cinfo);
  return true;
}

Bytes compress_jpeg(const Bytes& samples, int width, int height, int components,
                    bool progressive = false) {
  // Zeroing the writer matters: a null buffer is what tells libjpeg to allocate one.
  JpegWriter writer{};
  const bool written = write_jpeg(&writer, samples.data(), width, height, components, progressive);
  EXPECT_TRUE(written);
  // After a failure the stored size means nothing, so the result is left empty.
  Bytes jpeg(writer.buffer, writer.buffer + (written ? writer.size : 0));
  // The buffer came from malloc inside libjpeg and belongs to this function, whether writing
  // succeeded or not. It is released only after the copy above.
  std::free(writer.buffer);
  return jpeg;
}

// The sides differ so that swapping width and height shows, and four different quadrants make a
// flip in either direction visible.
constexpr int kJpegWidth = 64, kJpegHeight = 32;
const Rgba32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255},
    kWhite{255, 255, 255, 255};

// Top half of the file: green | white; bottom half: red | blue.
Rgba32 quadrant_colour(int column, int file_row) {
  const bool left = column < kJpegWidth / 2, top = file_row < kJpegHeight / 2;
  return top ? (left ? kGreen : kWhite) : (left ? kRed : kBlue);
}

Bytes quadrant_jpeg() {
  Bytes samples;
  for (int row = 0; row < kJpegHeight; ++row)
    for (int x = 0; x < kJpegWidth; ++x) {
      const Rgba32 c = quadrant_colour(x, row);
      samples.insert(samples.end(), {c.r, c.g, c.b});
    }
  return compress_jpeg(samples, kJpegWidth, kJpegHeight, 3);
}

// The tolerance applies to red, green and blue separately because JPEG is lossy. Alpha must match
// exactly, since the format has none and the decoder fills it in.
MATCHER_P2(IsNearColour, expected, tolerance, "") {
  const auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
  return near(arg.r, expected.r) && near(arg.g, expected.g) && near(arg.b, expected.b) &&
         arg.a == expected.a;
}

TEST(JpegDecode, GivesOpaqueColoursWithTheFirstFileRowOnTop) {
  LogCapture log;
  const auto image = decode_jpeg(quadrant_jpeg());
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->width(), kJpegWidth);
  ASSERT_EQ(image->height(), kJpegHeight);
  for (int row = 0; row < kJpegHeight; ++row)
    for (int x = 0; x < kJpegWidth; ++x) {
      // Skip the blur that chroma subsampling leaves along the quadrant edges.
      if (std::abs(x - kJpegWidth / 2) < 4 || std::abs(row - kJpegHeight / 2) < 4) continue;
      EXPECT_THAT(image->get_pixel32(x, kJpegHeight - 1 - row),
                  IsNearColour(quadrant_colour(x, row), 16))
          << "file row " << row << " column " << x;
    }
  EXPECT_THAT(log.lines(), IsEmpty());
}

TEST(JpegDecode, GreyscaleBecomesEqualChannels) {
  constexpr int side = 16;
  Bytes samples;
  for (int row = 0; row < side; ++row)
    for (int x = 0; x < side; ++x) samples.push_back(std::uint8_t(row * 16));
  const auto image = decode_jpeg(compress_jpeg(samples, side, side, 1));
  ASSERT_NE(image, nullptr);
  for (int row = 0; row < side; ++row) {
    const std::uint8_t v = std::uint8_t(row * 16);
    EXPECT_THAT(image->get_pixel32(5, side - 1 - row), IsNearColour(grey(v), 6)) << row;
    const Rgba32 c = image->get_pixel32(5, side - 1 - row);
    // The tolerance above would let the channels drift apart slightly, so their equality is
    // checked exactly.
    EXPECT_TRUE(c.r == c.g && c.g == c.b) << row;
  }
}

// Rewrites the size in the frame header (baseline or progressive).
Bytes with_declared_size(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
  // Finds 0xff followed by 0xc0 (baseline) or 0xc2 (progressive). The result points at the 0xff;
  // two length bytes and the precision follow the marker, so the height is at 5 and 6 and the
  // width at 7 and 8, high byte first. 60000 is stored as 0xea, 0x60.
  const auto at = std::adjacent_find(jpeg.begin(), jpeg.end(), [](std::uint8_t a, std::uint8_t b) {
    return a == 0xff && (b == 0xc0 || b == 0xc2);
  });
  EXPECT_NE(at, jpeg.end());
  at[5] = std::uint8_t(height >> 8);
  at[6] = std::uint8_t(height);
  at[7] = std::uint8_t(width >> 8);
  at[8] = std::uint8_t(width);
  return jpeg;
}

Bytes with_garbled_header(Bytes jpeg) {
  // Keeps the two-byte start marker so that the data still begins like a JPEG, and blanks the 38
  // bytes after it. The input must have at least 40 bytes.
  std::fill(jpeg.begin() + 2, jpeg.begin() + 40, 0x00);
  return jpeg;
}

// For a smaller target a JPEG decodes at the largest of 1/2, 1/4, 1/8 that still covers it, and
// the scaled pixels are the full decode's averaged over each block, within JPEG's own error.
TEST(JpegDecode, ForASmallerTargetItDecodesScaledInTheDctAndStillCoversIt) {
  constexpr int w = 800, h = 600;
  Bytes samples;
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) samples.insert(samples.end(), {std::uint8_t(x * 255 / w), std::uint8_t(row * 255 / h), 128});
  const Bytes jpeg = compress_jpeg(samples, w, h, 3);
  const auto full = decode_image(jpeg);
  ASSERT_NE(full, nullptr);
  const struct {
    int cover_w, cover_h;
    int scale;
  } cases[] = {{0, 0, 1}, {800, 600, 1}, {401, 300, 1}, {400, 300, 2}, {100, 100, 4}, {100, 75, 8}, {64, 64, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cover_w) + "x" + std::to_string(c.cover_h));
    const auto scaled = decode_image_covering(jpeg, c.cover_w, c.cover_h);
    ASSERT_NE(scaled, nullptr);
    ASSERT_EQ(scaled->width(), w / c.scale);
    ASSERT_EQ(scaled->height(), h / c.scale);
    int worst = 0;
    for (int y = 0; y < scaled->height(); y += 7)
      for (int x = 0; x < scaled->width(); x += 7) {
        int sum[3] = {0, 0, 0};
        for (int dy = 0; dy < c.scale; ++dy)
          for (int dx = 0; dx < c.scale; ++dx) {
            const Rgba32 p = full->get_pixel32(x * c.scale + dx, y * c.scale + dy);
            sum[0] += p.r, sum[1] += p.g, sum[2] += p.b;
          }
        const Rgba32 got = scaled->get_pixel32(x, y);
        const int n = c.scale * c.scale;
        worst = std::max({worst, std::abs(got.r - sum[0] / n), std::abs(got.g - sum[1] / n), std::abs(got.b - sum[2] / n)});
      }
    EXPECT_LE(worst, 6);
  }
  Image picture(64, 48);
  const auto png = decode_image_covering(encode_png(picture), 8, 8);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->width(), 64) << "a PNG decodes whole";
}

TEST(JpegDecode, BadInputGivesNoImageAndALogLine) {
  const Bytes valid = quadrant_jpeg();
  // Cutting the last byte leaves half of the end marker, so even a file with all its image data is
  // refused when it does not end properly. The oversized case keeps valid image data and changes
  // only the declared size.
  const std::vector<BadInput> cases = {
      {"empty", {}, "JPEG decode failed"},
      {"garbage", text_bytes("this is not an image at all"), "JPEG decode failed"},
      {"start marker only", {0xff, 0xd8}, "JPEG decode failed"},
      {"cut in half", Bytes(valid.begin(), valid.begin() + valid.size() / 2), "JPEG decode failed"},
      {"last byte missing", Bytes(valid.begin(), valid.end() - 1), "JPEG decode failed"},
      {"garbled header", with_garbled_header(valid), "JPEG decode failed"},
      {"size over the limit", with_declared_size(valid, 60000, 60000), "size limit"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(decode_jpeg(c.bytes), nullptr);
    EXPECT_THAT(log.lines(), Contains(HasSubstr(c.logged)));
  }
}

// libjpeg by itself treats data that ends early as a warning and fills the rest of the picture in.
// Refusing every cut therefore depends on the decoder taking that warning as a failure, and on
// logging it once.
TEST(JpegDecode, EveryTruncationOfAValidFileIsRefused) {
  const Bytes valid = quadrant_jpeg();
  LogCapture log;
  for (std::size_t length = 0; length < valid.size(); ++length)
    EXPECT_EQ(decode_jpeg(Bytes(valid.begin(), valid.begin() + length)), nullptr) << length;
  EXPECT_EQ(log.lines().size(), valid.size());
}

// ---- Files that declare far more than they hold ----

std::uint64_t status_bytes(std::string_view field) {
  // Linux lists one value per line, such as "VmPeak:   2048 kB". The number is read past the
  // blanks and stops at the unit, giving 2048 * 1024 bytes here.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field)) return std::stoull(line.substr(field.size())) * 1024;  // in kB
  ADD_FAILURE() << "no " << field << " in /proc/self/status";
  return 0;
}

struct Measured {
  // The structure travels through a pipe as raw bytes, so it may hold plain values only, no
  // pointers or containers.
  bool decoded;
  std::uint64_t growth;  // bytes the address space grew by at its peak
};

// Runs `decode` in a forked child, whose address-space peak starts at its size at the fork, so the
// measure catches a large allocation however briefly it lived and whatever this process did before.
// Nothing when the child does not come back.
std::optional<Measured> measure_in_child(const std::function<bool()>& decode) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    LogCapture quiet;  // the parent checks the log line on its own decode
    const std::uint64_t before = status_bytes("VmSize:");
    // The decode runs first and the peak is read after it. The peak does not fall when memory is
    // given back, so a buffer already freed still counts.
    Measured measured{decode(), 0};
    measured.growth = status_bytes("VmPeak:") - before;
    const bool sent = write(pipe_fds[1], &measured, sizeof measured) == sizeof measured;
    // Leaves without running exit handlers or flushing output buffers inherited from the parent,
    // which would otherwise repeat its work and its output.
    _exit(sent ? 0 : 1);
  }
  // The parent must close its copy of the writing end. If the child crashed before writing, the
  // read below would otherwise wait forever instead of seeing the end of the pipe.
  close(pipe_fds[1]);
  Measured measured{};
  const bool received =
      child > 0 && read(pipe_fds[0], &measured, sizeof measured) == sizeof measured;
  close(pipe_fds[0]);
  int status = 0;
  // Collects the child so that it does not linger as a zombie, and gets its status: a child killed
  // by a signal counts as not having come back. A failed fork, with child at -1, skips both the
  // read and this wait.
  if (child > 0) waitpid(child, &status, 0);
  if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return measured;
}

Bytes small_grey_jpeg(bool progressive) {
  // One 8x8 block of a single grey value makes a file of very little data, whose header is then
  // changed to claim a huge size.
  return compress_jpeg(Bytes(8 * 8, 120), 8, 8, 1, progressive);
}

// 16384x4096 is within the size limits: 256 MiB of pixels that only a file of matching data may
// make a decoder set aside.
TEST(DecoderMemory, TinyFileDeclaringAHugeImageIsRefusedWithoutTheAllocation) {
  // 64 MiB, a quarter of the 16384 * 4096 * 4 bytes = 256 MiB that the declared image would take,
  // which leaves room for the decoder's ordinary buffers.
  constexpr std::uint64_t kAllowedGrowth = 64 << 20;
  const std::vector<BadInput> cases = {
      {"PNG text chunk claiming 2 GiB", png_with_text_declaring(0x7ffffff0), "truncated"},
      {"PNG of 16384x4096 with a few bytes of image data", png_declaring(16384, 4096),
       "more than its data can hold"},
      {"JPEG of 16384x4096", with_declared_size(small_grey_jpeg(false), 16384, 4096),
       "more than its data can hold"},
      {"progressive JPEG of 16384x4096", with_declared_size(small_grey_jpeg(true), 16384, 4096),
       "more than its data can hold"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name + " (" + std::to_string(c.bytes.size()) + " bytes)");
    // Each case is decoded twice: in the child for its memory, then in this process for its log
    // line, which the child cannot pass back.
    const auto measured = measure_in_child([&] { return decode_image(c.bytes) != nullptr; });
    ASSERT_TRUE(measured.has_value()) << "the decoder did not come back";
    EXPECT_FALSE(measured->decoded);
    EXPECT_LT(measured->growth, kAllowedGrowth);
    LogCapture log;
    EXPECT_EQ(decode_image(c.bytes), nullptr);
    EXPECT_THAT(log.lines(), Contains(HasSubstr(c.logged)));
  }
}

// Deflate's runs and JPEG's end-of-band runs pack a flat image about as tight as those formats can.
TEST(DecoderMemory, FlatImagesPackedAsTightAsTheFormatAllowsStillDecode) {
  RawPng flat_png{.name = "1-bit grey 16384x1024, all black",
                  .width = 16384,
                  .height = 1024,
                  .bit_depth = 1,
                  .color_type = PNG_COLOR_TYPE_GRAY};
  // Eight pixels share a byte, so a row takes 16384 / 8 = 2048 zero bytes. The 2 MiB of samples
  // pack down to far less and decode to 64 MiB of pixels.
  flat_png.rows.assign(std::size_t(flat_png.height), Bytes(std::size_t(flat_png.width) / 8, 0));
  const Bytes png = encode_raw_png(flat_png);
  const Bytes jpeg = compress_jpeg(Bytes(2048 * 2048, 120), 2048, 2048, 1, /*progressive=*/true);
  const struct {
    const char* name;
    // A reference, so png and jpeg above must outlive the table.
    const Bytes& bytes;
    int width, height;
    Rgba32 colour;
  } cases[] = {
      {"PNG", png, flat_png.width, flat_png.height, grey(0)},
      {"progressive JPEG", jpeg, 2048, 2048, grey(120)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.bytes.size()) + " bytes");
    LogCapture log;
    const auto image = decode_image(c.bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), c.width);
    EXPECT_EQ(image->height(), c.height);
    EXPECT_THAT(image->get_pixel32(c.width - 1, c.height - 1), IsNearColour(c.colour, 2));
    EXPECT_THAT(log.lines(), IsEmpty());
  }
}

// ---- Format sniffing ----

TEST(DecodeImage, PicksTheDecoderBySignature) {
  const Image original = patterned_image(7, 3);
  const auto from_png = decode_image(encode_png(original));
  ASSERT_NE(from_png, nullptr);
  // PNG is lossless, so the sniffed route must give exactly the original pixels; the JPEG below
  // can only be compared by nearness.
  expect_same_pixels(original, *from_png);

  const auto from_jpeg = decode_image(quadrant_jpeg());
  ASSERT_NE(from_jpeg, nullptr);
  EXPECT_EQ(from_jpeg->width(), kJpegWidth);
  // Pixel (1, 1) is near the lower left corner, which is the red quadrant at the bottom of the
  // file.
  EXPECT_THAT(from_jpeg->get_pixel32(1, 1), IsNearColour(kRed, 16));
}

TEST(DecodeImage, UnknownOrBrokenDataGivesNoImageAndALogLine) {
  const Bytes png_signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The logged text shows who refused the data. Without a known signature it is the general
  // message; with one, the matching decoder was chosen and failed itself. Three bytes are enough
  // to pick JPEG.
  const std::vector<BadInput> cases = {
      {"empty", {}, "Image decode failed"},
      {"garbage", text_bytes("GIF89a not supported"), "Image decode failed"},
      {"PNG signature, nothing after", png_signature, "PNG decode failed"},
      {"JPEG signature, nothing after", {0xff, 0xd8, 0xff}, "JPEG decode failed"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(decode_image(c.bytes), nullptr);
    EXPECT_THAT(log.lines(), Contains(HasSubstr(c.logged)));
  }
}

// ---- Base64 ----

TEST(Base64, KnownVectors) {
  // One leftover byte gives two padding signs and two give one. "f" is 01100110: the first six
  // bits are 25, "Z", and the last two with four zero bits added are 32, "g".
  const std::pair<std::string_view, std::string_view> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(base64_encode(text_bytes(plain)), encoded);
    EXPECT_EQ(base64_decode(encoded), text_bytes(plain)) << encoded;
  }
}

TEST(Base64, EveryByteValueAndLengthRoundTrips) {
  Bytes all;
  for (int v = 0; v < 256; ++v) all.push_back(std::uint8_t(v));
  EXPECT_EQ(base64_encode(all).find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  for (std::size_t length = 0; length <= all.size(); ++length) {
    // Takes the last bytes rather than the first, so the data begins with a different value at
    // each length and all three remainders of a division by 3 occur.
    const Bytes part(all.end() - length, all.end());
    const std::string text = base64_encode(part);
    // Every started group of three bytes gives four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
    EXPECT_EQ(base64_decode(text), part) << length;
  }
}

TEST(Base64, RejectsNonCanonicalText) {
  // The length is checked before the characters, so "Zm9v\r\nYmFy" with its 10 characters fails
  // for length, while "Zm9v YmE" has 8 and fails for the blank. In "Zh==" the second character
  // ends in bits no byte uses; ignoring them would decode it to "f", the same as "Zg==", and two
  // texts would stand for one value.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Zg=", "length"},        {"Zm9vY", "length"},
      {"Zm9v\n", "length"},     {"Zm9v\r\nYmFy", "length"},
      {"Zm9v YmE", "alphabet"}, {"Zm9vYmF\n", "alphabet"},
      {"Zm-v", "alphabet"},     {"Zm_v", "alphabet"},
      {"Zm9\xc3", "alphabet"},  {std::string_view("Zm\0v", 4), "alphabet"},
      {"Z===", "alphabet"},     {"====", "alphabet"},
      {"=Zm9", "alphabet"},     {"Zm=v", "alphabet"},
      {"Zg==Zg==", "alphabet"}, {"Zm9vYg=a", "alphabet"},
      {"Zh==", "unused bits"},  {"Zm9=", "unused bits"},
  };
  for (const auto& [text, reason] : cases) {
    LogCapture log;
    EXPECT_EQ(base64_decode(text), std::nullopt) << text;
    EXPECT_THAT(log.lines(), Contains(HasSubstr(reason))) << text;
  }
}

}  // namespace
}  // namespace platform
