#include "framework/camera/photo_filters.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "framework/camera/hsb_color.h"
#include "platform/base/log.h"

namespace tolvek {

using platform::Image;
using platform::Rgba32;
using platform::RgbaF;

static_assert(sizeof(Rgba32) == 4, "pixels are read as one 32-bit word each");

namespace {

// Eight pixels at a time with the compiler's generic vectors: AVX2 registers where the processor
// has them (the clone is chosen once at load time), two SSE registers each otherwise. Vector
// adds, products, quotients and comparisons round exactly as the scalar ones do, and neither
// clone has fused multiply-add, so every lane takes the float steps of HSBColor.
#if defined(__x86_64__)
#define TOLVEK_ALSO_FOR_AVX2 __attribute__((target_clones("avx2", "default")))
#else
#define TOLVEK_ALSO_FOR_AVX2
#endif
#define TOLVEK_INLINE inline __attribute__((always_inline))
// Every helper taking or giving a vector is inlined into the loops below, so no call passes one.
#pragma GCC diagnostic ignored "-Wpsabi"

constexpr std::size_t kLanes = 8;
typedef float F __attribute__((vector_size(32)));
typedef std::int32_t I __attribute__((vector_size(32)));
typedef std::uint32_t U __attribute__((vector_size(32)));
typedef std::uint8_t B __attribute__((vector_size(32)));

TOLVEK_INLINE F splat(float v) { return F{} + v; }
TOLVEK_INLINE F vmax(F a, F b) { return a < b ? b : a; }
TOLVEK_INLINE F vmin(F a, F b) { return b < a ? b : a; }
// std::clamp(v, 0, 1), except that a NaN gives 0 rather than itself: both become the byte 0.
TOLVEK_INLINE F clamp01(F v) {
  const F low = v > 0.0f ? v : splat(0);
  return low < 1.0f ? low : splat(1);
}
// std::floor for |v| below 2^23.
TOLVEK_INLINE F vfloor(F v) {
  const F t = __builtin_convertvector(__builtin_convertvector(v, I), F);
  return t > v ? t - 1.0f : t;
}

struct Px {
  F r, g, b, a;
};
struct Hsb {
  F h, s, b, a;
};

TOLVEK_INLINE F channel(U p, int shift) { return __builtin_convertvector(I((p >> shift) & 0xffu), F) / 255.0f; }
TOLVEK_INLINE Px to_floats(U p) { return {channel(p, 0), channel(p, 8), channel(p, 16), channel(p, 24)}; }

// platform::channel_to_byte of a value clamped to 0..1 (or NaN): adding and taking away 2^23
// rounds to the nearest whole number with halves to even, the default rounding that nearbyint
// follows; a NaN converts to 0x80000000, whose low byte is 0 as channel_to_byte gives.
TOLVEK_INLINE U clamped_to_byte(F v) {
  const F rounded = (v * 255.0f + 8388608.0f) - 8388608.0f;
  return U(__builtin_convertvector(rounded, I)) & 0xffu;
}
// The same of any value.
TOLVEK_INLINE U to_byte(F v) { return clamped_to_byte(clamp01(v)); }
TOLVEK_INLINE U rgb_bytes(Px c) {
  return clamped_to_byte(c.r) | (clamped_to_byte(c.g) << 8) | (clamped_to_byte(c.b) << 16);
}
// Red, green and blue must be clamped already (to_color clamps them).
TOLVEK_INLINE U to_pixels(Px c) { return rgb_bytes(c) | (to_byte(c.a) << 24); }

// HSBColor::FromColor; the three hue cases differ only in their numerator and the turn added,
// so one quotient serves all of them.
TOLVEK_INLINE Hsb from_color(Px c) {
  const F max = vmax(vmax(c.r, c.g), c.b);
  const F min = vmin(vmin(c.r, c.g), c.b);
  const F dif = max - min;
  const I g_max = c.g == max, b_max = c.b == max;
  const F num = g_max ? c.b - c.r : (b_max ? c.r - c.g : c.g - c.b);
  const F turn = g_max ? splat(120) : (b_max ? splat(240) : splat(0));
  const I has_hue = max > min;
  F h = num / (has_hue ? dif : splat(1)) * 60.0f;
  h = (g_max | b_max) ? h + turn : (c.g < c.b ? h + 360.0f : h);
  h = has_hue ? h : splat(0);
  h = h < 0.0f ? h + 360.0f : h;
  const I lit = max > 0.0f;
  return {lit ? h * 0.0027777778f : splat(0), lit ? dif / (lit ? max : splat(1)) : splat(0), lit ? max : splat(0),
          c.a};
}

// HSBColor::ToColor; the six sectors differ in which channel takes the ramp, where the ramp
// starts and which way it runs.
TOLVEK_INLINE Px to_color(Hsb c) {
  const F max = c.b, dif = c.b * c.s, min = c.b - dif;
  const F H = c.h * 360.0f;
  const I s60 = H < 60.0f, s120 = H < 120.0f, s180 = H < 180.0f, s240 = H < 240.0f, s300 = H < 300.0f,
          s360 = H <= 360.0f;
  const F start = s60 ? splat(0) : (s180 ? splat(120) : (s300 ? splat(240) : splat(360)));
  const F run = (s60 | (s180 & ~s120) | (s300 & ~s240)) ? splat(60) : splat(-60);
  const F mid = (H - start) * dif / run + min;
  const F zero = splat(0);
  F r = s60 ? max : (s120 ? mid : (s240 ? min : (s300 ? mid : (s360 ? max : zero))));
  F g = s60 ? mid : (s180 ? max : (s240 ? mid : (s360 ? min : zero)));
  F b = s120 ? min : (s180 ? mid : (s300 ? max : (s360 ? mid : zero)));
  const I grey = c.s == 0.0f;
  r = grey ? c.b : r;
  g = grey ? c.b : g;
  b = grey ? c.b : b;
  return {clamp01(r), clamp01(g), clamp01(b), c.a};
}

// HSBColor::Lerp towards one fixed colour. The hue blend leaves A + d * t within -180..540, so
// one turn added or taken away does what the loops of the scalar form do.
TOLVEK_INLINE Hsb lerp_to(Hsb a, HSBColor to, float t) {
  const F A = a.h * 360.0f;
  const float B = to.h * 360.0f;
  F d = B - A;
  d = d - vfloor(d / 360.0f) * 360.0f;
  d = d < 0.0f ? splat(0) : (360.0f < d ? splat(360) : d);
  d = d > 180.0f ? d - 360.0f : d;
  F angle = A + d * t;
  angle = angle < 0.0f ? angle + 360.0f : angle;
  angle = angle > 360.0f ? angle - 360.0f : angle;
  const F blended = angle / 360.0f;
  const I dark = a.b == 0.0f;
  F h, s;
  if (to.b == 0) {
    h = dark ? splat(to.h) : a.h;
    s = dark ? splat(to.s) : a.s;
  } else {
    const F mixed_h = a.s == 0.0f ? splat(to.h) : (to.s == 0 ? a.h : blended);
    h = dark ? splat(to.h) : mixed_h;
    s = dark ? splat(to.s) : a.s + (to.s - a.s) * t;
  }
  return {h, s, a.b + (to.b - a.b) * t, a.a + (to.a - a.a) * t};
}

// Runs `op` over the pixels eight at a time; the last few go through a padded block.
template <class Op>
TOLVEK_INLINE void each_eight(const Rgba32* src, Rgba32* dst, std::size_t count, const Op& op) {
  std::size_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    U p;
    std::memcpy(&p, src + i, sizeof p);
    const U out = op(p);
    std::memcpy(static_cast<void*>(dst + i), &out, sizeof out);
  }
  if (i == count) return;
  U p{};
  std::memcpy(&p, src + i, (count - i) * sizeof(Rgba32));
  const U out = op(p);
  std::memcpy(static_cast<void*>(dst + i), &out, (count - i) * sizeof(Rgba32));
}

struct AddToOpaque {
  int step;
  TOLVEK_INLINE U operator()(U p) const {
    const B x = B(p);
    B y;
    if (step >= 0) {
      const B room = 255 - x;
      const B k = B{} + std::uint8_t(step);
      y = x + (room < k ? room : k);
    } else {
      const B k = B{} + std::uint8_t(-step);
      y = x - (x < k ? x : k);
    }
    // Red, green and blue of the opaque pixels take the sum; alpha and other pixels stay.
    const B keep = B(U((p >> 24) == 255u) & 0x00ffffffu);
    return U((y & keep) | (x & ~keep));
  }
};

// The saturation leaves alpha as it is, and every byte value comes back from its float as itself,
// so the source's alpha bits are kept.
struct Saturate {
  float angle;
  TOLVEK_INLINE U operator()(U p) const {
    Hsb c = from_color(to_floats(p));
    c.s = c.s + angle;
    return rgb_bytes(to_color(c)) | (p & 0xff000000u);
  }
};

struct TintTo {
  HSBColor to;
  float t;
  TOLVEK_INLINE U operator()(U p) const { return to_pixels(to_color(lerp_to(from_color(to_floats(p)), to, t))); }
};

TOLVEK_ALSO_FOR_AVX2 void add_to_opaque(const Rgba32* src, Rgba32* dst, std::size_t count, int step) {
  each_eight(src, dst, count, AddToOpaque{step});
}

TOLVEK_ALSO_FOR_AVX2 void saturate_all(const Rgba32* src, Rgba32* dst, std::size_t count, float angle) {
  each_eight(src, dst, count, Saturate{angle});
}

// Pixels 0, 3, 6, ... of `px`, gathered into a row of their own, tinted and put back.
TOLVEK_ALSO_FOR_AVX2 void tint_every_third(Rgba32* px, std::size_t count, HSBColor to, float t) {
  constexpr std::size_t kGathered = 1024;
  Rgba32 row[kGathered];
  for (std::size_t start = 0; start < count; start += 3 * kGathered) {
    std::size_t n = 0;
    for (; n < kGathered && start + 3 * n < count; ++n) row[n] = px[start + 3 * n];
    each_eight(row, row, n, TintTo{to, t});
    for (std::size_t k = 0; k < n; ++k) px[start + 3 * k] = row[k];
  }
}

// The brightness tool's bytes for each channel value: of opaque pixels, and of all others.
struct BrightnessTables {
  std::array<std::uint8_t, 256> opaque{}, other{};
  explicit BrightnessTables(int step) {
    const float offset = float(step) / 255.0f;
    for (int c = 0; c < 256; ++c) {
      const float v = float(c) / 255.0f;
      const float lifted = v + offset;
      opaque[std::size_t(c)] = platform::channel_to_byte(lifted < 0 ? 0.0f : lifted);
      other[std::size_t(c)] = platform::channel_to_byte(v);
    }
  }
  // Whether the float steps amount to adding `step` with saturation, so that whole bytes can be
  // added instead.
  bool is_saturating_add(int step) const {
    for (int c = 0; c < 256; ++c) {
      if (opaque[std::size_t(c)] != std::clamp(c + step, 0, 255) || other[std::size_t(c)] != c) return false;
    }
    return true;
  }
};

std::shared_ptr<Image> blank_like(const Image& source) {
  return std::make_shared<Image>(source.width(), source.height());
}

std::size_t pixel_count(const Image& image) { return std::size_t(image.width()) * std::size_t(image.height()); }

}  // namespace

int brightness_step(long long v) {
  // Far beyond the slider the result is pinned anyway; this keeps the product in range.
  v = std::clamp(v, -100000LL, 100000LL);
  return int(std::clamp(v * 51 / 10 - 255, -255LL, 255LL));
}

void brighten_pixels(const Rgba32* src, Rgba32* dst, std::size_t count, int step) {
  const BrightnessTables tables(step);
  if (tables.is_saturating_add(step)) {
    add_to_opaque(src, dst, count, step);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Rgba32 p = src[i];
    const auto& t = p.a == 255 ? tables.opaque : tables.other;
    dst[i] = {t[p.r], t[p.g], t[p.b], p.a == 255 ? p.a : tables.other[p.a]};
  }
}

void saturate_pixels(const Rgba32* src, Rgba32* dst, std::size_t count, float angle) {
  saturate_all(src, dst, count, angle);
}

std::shared_ptr<Image> AdjustBrightness(const Image& textPhoto, std::string_view brightness) {
  long long v = 0;
  const char* end = brightness.data() + brightness.size();
  const auto [stop, error] = std::from_chars(brightness.data(), end, v);
  if (brightness.empty() || error != std::errc() || stop != end) {
    platform::log_line("AdjustBrightness: \"" + std::string(brightness) + "\" is not a whole number");
    return nullptr;
  }
  auto out = blank_like(textPhoto);
  brighten_pixels(textPhoto.pixels(), out->mutable_pixels(), pixel_count(textPhoto), brightness_step(v));
  out->apply();
  return out;
}

std::shared_ptr<Image> Saturation(const Image& inTex, float angle) {
  auto out = blank_like(inTex);
  saturate_pixels(inTex.pixels(), out->mutable_pixels(), pixel_count(inTex), angle);
  out->apply();
  return out;
}

std::shared_ptr<Image> color_text(const Image& inTex, float angle, RgbaF color_to) {
  auto out = std::make_shared<Image>(inTex);
  tint_every_third(out->mutable_pixels(), pixel_count(inTex), HSBColor::FromColor(color_to),
                   std::clamp(angle, 0.0f, 1.0f));
  out->apply();
  return out;
}

}  // namespace tolvek
