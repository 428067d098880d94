/*
 * Turns a file, its bytes or an image in memory into the square, white-backed picture the import
 * works on. Bytes are sorted by format, and their limits are checked before the costly step of
 * decoding or drawing. The routes then meet in fit, which scales, centres and judges whether the
 * picture is a line drawing. Transparency has to be laid over white before fit, because the
 * resampling averages colour without regard to alpha.
 */
#include "game/import/import_source.h"

#include <algorithm>
#include <cmath>

#include "game/art_paths.h"
#include "game/import/image_header.h"
#include "game/import/svg_check.h"
#include "platform/base/log.h"
#include "platform/image/jpeg_codec.h"
#include "platform/image/png_codec.h"
#include "platform/image/svg_raster.h"

namespace colouring::import {
namespace {

using platform::Image;
using platform::Rgba32;

void log_refusal(std::string_view why) { platform::log_line("picture import: " + std::string(why)); }

// Straight alpha over white, in place.
void over_white(Image& image) {
  Rgba32* p = image.mutable_pixels();
  const std::size_t count = std::size_t(image.width()) * std::size_t(image.height());
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned a = p[i].a;
    auto blend = [a](std::uint8_t c) { return std::uint8_t((c * a + 255 * (255 - a) + 127) / 255); };
    p[i] = {blend(p[i].r), blend(p[i].g), blend(p[i].b), 255};
  }
}

// From 0 for black to 1 for white, as the weights add up to 1.
float luminance(Rgba32 c) { return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f; }

// Mostly light paper, a little dark ink, few mid tones and hardly any colour.
bool is_line_drawing(const Image& image) {
  const Rgba32* p = image.pixels();
  const std::size_t count = std::size_t(image.width()) * std::size_t(image.height());
  std::size_t light = 0, mid = 0, colourful = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const float l = luminance(p[i]);
    // The spread between the strongest and weakest channel catches bright colours that luminance
    // alone calls light: pure yellow has luminance 0.886 but a spread of 255.
    const int chroma = std::max({p[i].r, p[i].g, p[i].b}) - std::min({p[i].r, p[i].g, p[i].b});
    if (l > 0.7f) ++light;
    else if (l > 0.35f) ++mid;
    if (chroma > 70) ++colourful;
  }
  const double n = double(count);
  // Dark pixels have no limit of their own; they are what light and mid leave over, at most 40%. A
  // blank white page passes too.
  return light / n >= 0.6 && mid / n <= 0.2 && colourful / n <= 0.08;
}

// The image fitted whole into a size x size square of white, centred.
ImportSource fit(const Image& image, int size) {
  // The smaller ratio lets the longer side fill the square: 2000 x 1000 into 512 gives scale
  // 0.256, a 512 x 256 picture, left 0 and bottom 128.
  const double scale = std::min(double(size) / image.width(), double(size) / image.height());
  const int w = std::clamp(int(std::lround(image.width() * scale)), 1, size);
  // The lower bound keeps a very thin picture visible: 16384 x 1 into 512 would otherwise round to
  // a height of 0.
  const int h = std::clamp(int(std::lround(image.height() * scale)), 1, size);
  auto square = std::make_shared<Image>(size, size);
  square->fill({0, 0, size, size}, {255, 255, 255, 255});
  const auto fitted = resample_area(image, w, h);
  const int left = (size - w) / 2, bottom = (size - h) / 2;
  for (int y = 0; y < h; ++y) {
    std::copy_n(fitted->pixels() + std::size_t(y) * std::size_t(w), w,
                square->mutable_pixels() + std::size_t(bottom + y) * std::size_t(size) + std::size_t(left));
  }
  // The rectangle records where the picture lies within the white square.
  ImportSource source{std::move(square), false, {left, bottom, w, h}};
  // Reads through source.image, as square has just been moved from. The white margins count as
  // light pixels.
  source.line_drawing = is_line_drawing(*source.image);
  return source;
}

SourceResult from_svg(std::span<const std::uint8_t> bytes, int size) {
  if (bytes.size() > kMaxSvgBytes) return ImportFailure::too_many_bytes;
  // The check comes before rendering, so a refused SVG never reaches the renderer.
  if (const std::string why = svg_refusal(bytes); !why.empty()) {
    log_refusal("an SVG refused: it " + why);
    return ImportFailure::unsafe_svg;
  }
  // Drawn at the picture's size only, whatever size the file states.
  auto image = platform::render_svg(bytes, size, size);
  if (!image) return ImportFailure::not_an_image;
  over_white(*image);
  return fit(*image, size);
}

}  // namespace

// Each output pixel is the rounded average of the block of source pixels it covers. Width and
// height must be above zero.
std::shared_ptr<Image> resample_area(const Image& image, int width, int height) {
  auto out = std::make_shared<Image>(width, height);
  const int sw = image.width(), sh = image.height();
  std::vector<int> x0(std::size_t(width) + 1);
  // Shared block edges leave no source column out or counted twice when shrinking: 10 columns to 4
  // give edges 0, 2, 5, 7, 10.
  for (int x = 0; x <= width; ++x) x0[std::size_t(x)] = int(std::int64_t(x) * sw / width);
  Rgba32* dest = out->mutable_pixels();
  for (int y = 0; y < height; ++y) {
    const int ya = int(std::int64_t(y) * sh / height);
    const int yb = std::max(ya + 1, int(std::int64_t(y + 1) * sh / height));
    for (int x = 0; x < width; ++x) {
      // When enlarging, two edges can coincide; taking at least one source pixel repeats it and
      // keeps n above zero. Two columns to 4 read 0, 0, 1, 1.
      const int xa = x0[std::size_t(x)], xb = std::max(xa + 1, x0[std::size_t(x) + 1]);
      std::uint32_t r = 0, g = 0, b = 0, a = 0;
      for (int sy = ya; sy < yb; ++sy) {
        const Rgba32* row = image.pixels() + std::size_t(sy) * std::size_t(sw);
        for (int sx = xa; sx < xb; ++sx) {
          r += row[sx].r;
          g += row[sx].g;
          b += row[sx].b;
          a += row[sx].a;
        }
      }
      const std::uint32_t n = std::uint32_t((yb - ya) * (xb - xa));
      dest[std::size_t(y) * std::size_t(width) + std::size_t(x)] = {
          std::uint8_t((r + n / 2) / n), std::uint8_t((g + n / 2) / n), std::uint8_t((b + n / 2) / n),
          std::uint8_t((a + n / 2) / n)};
    }
  }
  out->apply();
  return out;
}

SourceResult source_from_bytes(std::span<const std::uint8_t> bytes, int size) {
  const ImageFormat format = sniff_format(bytes);
  if (format == ImageFormat::unknown) return ImportFailure::not_an_image;
  if (format == ImageFormat::svg) return from_svg(bytes, size);
  if (bytes.size() > kMaxImportBytes) return ImportFailure::too_many_bytes;
  const auto declared = declared_size(bytes, format);
  if (!declared || declared->width == 0 || declared->height == 0) return ImportFailure::not_an_image;
  // Both limits are needed: 8000 x 7000 is within the side limit but its 56 million pixels are too
  // many, while a long thin strip can fail on its side alone.
  if (declared->width > std::uint32_t(kMaxImportSide) || declared->height > std::uint32_t(kMaxImportSide) ||
      std::uint64_t(declared->width) * declared->height > kMaxImportPixels)
    return ImportFailure::too_many_pixels;
  auto image = format == ImageFormat::png ? platform::decode_png(bytes) : platform::decode_jpeg(bytes);
  if (!image) return ImportFailure::not_an_image;
  // Only the PNG needs this here, since JPEG carries no alpha.
  if (format == ImageFormat::png) over_white(*image);
  return fit(*image, size);
}

SourceResult source_from_file(const std::filesystem::path& file, int size) {
  std::vector<std::uint8_t> bytes;
  // The format is unknown until the bytes are read, so the larger limit applies here and from_svg
  // applies the smaller one for an SVG.
  switch (read_whole_file(file, kMaxImportBytes, bytes)) {
    case FileRead::ok:
      return source_from_bytes(bytes, size);
    case FileRead::too_large:
      return ImportFailure::too_many_bytes;
    case FileRead::missing:
    case FileRead::failed:
      break;
  }
  return ImportFailure::unreadable;
}

// Has no failure result and applies no import limits. It flattens a copy because over_white writes
// in place and the caller's image is const.
ImportSource source_from_image(const Image& image, int size) {
  Image copy = image;
  over_white(copy);
  return fit(copy, size);
}

}  // namespace colouring::import
