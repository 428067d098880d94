#include "framework/net/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/image/png_codec.h"

namespace tolvek {

using platform::Image;
using platform::Rgba32;

static_assert(sizeof(Rgba32) == 4, "pixels are read as four bytes in a row");

namespace {

// Where one output column (or row) samples the source: its two neighbours and the weight of the
// second one.
struct Tap {
  int lo = 0;
  int hi = 0;
  float weight = 0;
};

// offset + i / factor, clamped to the source, in the float steps the pixels are defined by.
Tap tap_at(int offset, int i, float factor, int size) {
  const float p = std::clamp(float(offset) + float(i) / factor, 0.0f, float(size - 1));
  const float lo = std::floor(p);
  return {int(lo), int(std::ceil(p)), p - lo};
}

std::vector<Tap> taps(int count, int offset, float factor, int size) {
  std::vector<Tap> out(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out[std::size_t(i)] = tap_at(offset, i, factor, size);
  return out;
}

// The four neighbours of every pixel of one output row, each set in a row of its own, so that the
// blend runs over plain arrays of channels.
struct Neighbours {
  explicit Neighbours(std::size_t pixels) : c11(pixels), c12(pixels), c21(pixels), c22(pixels) {}

  void gather(const Rgba32* lo_row, const Rgba32* hi_row, const std::vector<Tap>& columns) {
    for (std::size_t x = 0; x < columns.size(); ++x) {
      const Tap& t = columns[x];
      c11[x] = lo_row[t.lo];
      c12[x] = hi_row[t.lo];
      c21[x] = lo_row[t.hi];
      c22[x] = hi_row[t.hi];
    }
  }

  std::vector<Rgba32> c11, c12, c21, c22;
};

const std::uint8_t* channels(const std::vector<Rgba32>& pixels) {
  return reinterpret_cast<const std::uint8_t*>(pixels.data());
}

// The column weights repeated for each of a pixel's four channels.
std::vector<float> channel_weights(const std::vector<Tap>& columns) {
  std::vector<float> fx;
  fx.reserve(columns.size() * 4);
  for (const Tap& t : columns) fx.insert(fx.end(), 4, t.weight);
  return fx;
}

// One channel of an output pixel from its four neighbours: (lo column, lo row), (lo, hi),
// (hi, lo), (hi, hi).
inline std::uint8_t blend_channel(std::uint8_t c11, std::uint8_t c12, std::uint8_t c21, std::uint8_t c22, float fx,
                                  float fy) {
  const float v11 = float(c11) / 255.0f, v12 = float(c12) / 255.0f;
  const float v21 = float(c21) / 255.0f, v22 = float(c22) / 255.0f;
  const float da = (v12 - v11) * fy;
  const float db = (v22 - v21) * fy;
  const float a = v11 + da;
  const float b = v21 + db;
  const float dx = (b - a) * fx;
  return unit_to_byte(a + dx);
}

// The build targets every x86-64, whose vectors hold four floats; where the processor has AVX2 the
// blend below runs on eight at a time instead, chosen once when the program loads. AVX2 brings no
// fused multiply-add, so both versions round every step alike and give the same bytes.
#if defined(__x86_64__)
#define TOLVEK_ALSO_FOR_AVX2 __attribute__((target_clones("avx2", "default")))
#else
#define TOLVEK_ALSO_FOR_AVX2
#endif

// One output row, channel by channel. The products are statements of their own so that no compiler
// fuses them into the adds: every step is rounded to float as the algorithm defines it.
TOLVEK_ALSO_FOR_AVX2 void blend_row(const Neighbours& n, const float* __restrict fx, float fy,
                                    std::uint8_t* __restrict out) {
  const std::uint8_t* __restrict c11 = channels(n.c11);
  const std::uint8_t* __restrict c12 = channels(n.c12);
  const std::uint8_t* __restrict c21 = channels(n.c21);
  const std::uint8_t* __restrict c22 = channels(n.c22);
  const std::size_t count = n.c11.size() * 4;
  for (std::size_t i = 0; i < count; ++i) out[i] = blend_channel(c11[i], c12[i], c21[i], c22[i], fx[i], fy);
}

bool target_size_ok(int w, int h) {
  return w > 0 && h > 0 && std::uint32_t(w) <= platform::kMaxDecodedSide &&
         std::uint32_t(h) <= platform::kMaxDecodedSide &&
         std::uint64_t(w) * std::uint64_t(h) <= platform::kMaxDecodedPixels;
}

}  // namespace

ResampleCrop plan_resample_and_crop(int source_width, int source_height, int targetWidth, int targetHeight) {
  const float w = float(source_width), h = float(source_height);
  const float source_aspect = w / h;
  const float target_aspect = float(targetWidth) / float(targetHeight);
  if (source_aspect > target_aspect) {
    return {float(targetHeight) / h, int((w - h * target_aspect) * 0.5f), 0};
  }
  return {float(targetWidth) / w, 0, int((h - w / target_aspect) * 0.5f)};
}

std::shared_ptr<Image> ResampleAndCrop(const Image& source, int targetWidth, int targetHeight) {
  const int w = source.width(), h = source.height();
  if (w <= 0 || h <= 0) {
    platform::log_line("ResampleAndCrop: the source image has no pixels");
    return nullptr;
  }
  if (!target_size_ok(targetWidth, targetHeight)) {
    platform::log_line("ResampleAndCrop: refused target size " + std::to_string(targetWidth) + "x" +
                       std::to_string(targetHeight));
    return nullptr;
  }
  const ResampleCrop plan = plan_resample_and_crop(w, h, targetWidth, targetHeight);
  const std::vector<Tap> columns = taps(targetWidth, plan.x_offset, plan.factor, w);
  const std::vector<Tap> rows = taps(targetHeight, plan.y_offset, plan.factor, h);
  const std::vector<float> fx = channel_weights(columns);
  Neighbours neighbours(columns.size());

  auto out = std::make_shared<Image>(targetWidth, targetHeight);
  const Rgba32* src = source.pixels();
  Rgba32* dst = out->mutable_pixels();
  for (const Tap& row : rows) {
    neighbours.gather(src + std::size_t(row.lo) * std::size_t(w), src + std::size_t(row.hi) * std::size_t(w), columns);
    blend_row(neighbours, fx.data(), row.weight, reinterpret_cast<std::uint8_t*>(dst));
    dst += columns.size();
  }
  out->apply();
  return out;
}

void ResampleAndCropPart(int source_width, int source_height, Image& out, platform::IntRect part,
                         const std::function<Rgba32(int x, int y)>& pixel) {
  const int tw = out.width(), th = out.height();
  if (source_width <= 0 || source_height <= 0 || tw <= 0 || th <= 0) return;
  const ResampleCrop plan = plan_resample_and_crop(source_width, source_height, tw, th);
  const int x0 = std::max(part.x, 0), y0 = std::max(part.y, 0);
  const int x1 = std::min(part.x + part.w, tw), y1 = std::min(part.y + part.h, th);
  for (int y = y0; y < y1; ++y) {
    const Tap row = tap_at(plan.y_offset, y, plan.factor, source_height);
    Rgba32* dst = out.mutable_pixels() + std::size_t(y) * std::size_t(tw);
    for (int x = x0; x < x1; ++x) {
      const Tap column = tap_at(plan.x_offset, x, plan.factor, source_width);
      const Rgba32 p11 = pixel(column.lo, row.lo), p12 = pixel(column.lo, row.hi);
      const Rgba32 p21 = pixel(column.hi, row.lo), p22 = pixel(column.hi, row.hi);
      const float fx = column.weight, fy = row.weight;
      dst[x] = {blend_channel(p11.r, p12.r, p21.r, p22.r, fx, fy), blend_channel(p11.g, p12.g, p21.g, p22.g, fx, fy),
                blend_channel(p11.b, p12.b, p21.b, p22.b, fx, fy), blend_channel(p11.a, p12.a, p21.a, p22.a, fx, fy)};
    }
  }
  out.apply();
}

platform::IntRect resampled_part(int source_width, int source_height, int target_width, int target_height,
                                 platform::IntRect block) {
  if (source_width <= 0 || source_height <= 0 || target_width <= 0 || target_height <= 0 || block.empty()) return {};
  const ResampleCrop plan = plan_resample_and_crop(source_width, source_height, target_width, target_height);
  // Output i samples source lo..hi around offset + i / factor: it reads [b0, b1) when that
  // position lies within (b0 - 1, b1). A pixel more each side covers the rounding.
  auto span = [&](int offset, int b0, int b1, int source, int size) {
    const int lo = std::max(0, int(std::floor(float(b0 - 1 - offset) * plan.factor)) - 1);
    // Positions past the source's last pixel read that pixel.
    const int hi = b1 >= source ? size : std::min(size, int(std::ceil(float(b1 - offset) * plan.factor)) + 2);
    return std::pair{lo, std::max(lo, hi)};
  };
  const auto [x0, x1] = span(plan.x_offset, block.x, block.x + block.w, source_width, target_width);
  const auto [y0, y1] = span(plan.y_offset, block.y, block.y + block.h, source_height, target_height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace tolvek
