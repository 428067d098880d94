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
  for (std::size_t i = 0; i < count; ++i) {
    const float v11 = float(c11[i]) / 255.0f, v12 = float(c12[i]) / 255.0f;
    const float v21 = float(c21[i]) / 255.0f, v22 = float(c22[i]) / 255.0f;
    const float da = (v12 - v11) * fy;
    const float db = (v22 - v21) * fy;
    const float a = v11 + da;
    const float b = v21 + db;
    const float dx = (b - a) * fx[i];
    out[i] = unit_to_byte(a + dx);
  }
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

}  // namespace tolvek
