/*
 * Fills and blends rows of 32-bit pixels whose top byte is alpha. blend_pixels lays a row of
 * source pixels over the target and blend_color lays one colour over it. Both work in stages that
 * share the index i: AVX2 where present and allowed, then SSE2 four pixels at a time, then single
 * pixels for the rest. The stages must round alike, or a pixel's result would depend on its place
 * in the row.
 */
#include "platform/sdl/frame_pixels.h"

#include <SDL_surface.h>

#include <cwchar>

#include "platform/sdl/frame_pixels_avx2.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

std::uint32_t blend_pixel(std::uint32_t s, std::uint32_t t) {
  const std::uint32_t a = s >> 24;
  if (a == 0) return t;
  // Opaque pixels are copied because the shift by 8 loses a little: 255 * 255 >> 8 is 254, not
  // 255.
  if (a == 255) return s;
  const std::uint32_t keep = 255 - a;
  auto mix = [&](int shift, std::uint32_t source_weight) {
    // Each product is shifted before the sum, as in the SSE2 code. For 255 over 255 at alpha 128
    // this gives 127 + 126 = 253, where shifting the sum would give 254.
    return (((s >> shift) & 255) * source_weight >> 8) + (((t >> shift) & 255) * keep >> 8);
  };
  return mix(24, 255) << 24 | mix(16, a) << 16 | mix(8, a) << 8 | mix(0, a);
}

// v / 255 rounded down, for v up to 255 * 255.
std::uint32_t divide_255(std::uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

bool widest_allowed = true;
const bool avx2 = has_avx2();

// The processor is asked once, at static initialisation; the switch can change later and is read
// on each call.
bool use_avx2() { return avx2 && widest_allowed; }

}  // namespace

void allow_widest_pixel_vectors(bool allowed) { widest_allowed = allowed; }

// The pitch is in bytes and may include padding, so the step is taken on a byte pointer before the
// cast.
std::uint32_t* frame_row(SDL_Surface* frame, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame->pixels) +
                                          std::size_t(y) * std::size_t(frame->pitch));
}

void fill_row(std::uint32_t* target, int count, std::uint32_t pixel) {
  // The C library's wide-character fill stores 32-bit units with the widest stores the machine has
  // (chosen when the program starts), about twice as fast as 16-byte stores of our own.
  static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
  if (count > 0) std::wmemset(reinterpret_cast<wchar_t*>(target), wchar_t(pixel), std::size_t(count));
}

void blend_pixels(const std::uint32_t* source, std::uint32_t* target, int count) {
  int i = use_avx2() ? blend_pixels_avx2(source, target, count) : 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi32(255);
  const __m128i ones = _mm_set1_epi16(255);
  // The alpha lane of each pixel takes the source at 255 rather than at its alpha.
  const __m128i alpha_lanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  auto half = [&](__m128i s, __m128i t) {
    // The two shuffles spread each pixel's alpha over its four 16-bit lanes.
    __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i source_weight = _mm_or_si128(a, alpha_lanes);
    // For values up to 255, xor with 255 equals 255 - a.
    const __m128i keep = _mm_xor_si128(a, ones);
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, source_weight), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(t, keep), 8));
  };
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
    // Interleaving with zero widens the bytes to 16 bits, where a product of at most 65025 still
    // fits as an unsigned number.
    const __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(t, zero)),
                                           half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(t, zero)));
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    const __m128i opaque = _mm_cmpeq_epi32(alpha, full);
    // The masks do the work of blend_pixel's early returns: clear source pixels keep the target,
    // opaque ones replace it, the others take the mix.
    const __m128i out = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, opaque), mixed),
                                     _mm_or_si128(_mm_and_si128(clear, t), _mm_and_si128(opaque, s)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), out);
  }
#endif
  for (; i < count; ++i) target[i] = blend_pixel(source[i], target[i]);
}

// Treats the target as opaque: its alpha is not read and the result's alpha is always 255. The
// colour's products with alpha are the same for the whole row, so they are computed once.
void blend_color(std::uint32_t* target, int count, Rgba32 color) {
  const std::uint32_t a = color.a, keep = 255 - a;
  const std::uint32_t red = color.r * a, green = color.g * a, blue = color.b * a;
  int i = use_avx2() ? blend_color_avx2(target, count, keep, red, green, blue) : 0;
#if defined(__SSE2__)
  // Every step fits 16 bits: t * keep + c * a is at most 255 * 255.
  const __m128i zero = _mm_setzero_si128();
  const __m128i keeps = _mm_set1_epi16(short(keep));
  // The casts to short keep the bit pattern of products above 32767. The alpha lanes add 0, as
  // alpha is set by the final or.
  const __m128i added = _mm_set_epi16(0, short(red), short(green), short(blue), 0, short(red), short(green), short(blue));
  const __m128i one = _mm_set1_epi16(1);
  const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
  auto half = [&](__m128i t) {
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(t, keeps), added);
    // The same rounding as divide_255; the largest sum, 65025 + 1 + 254 = 65280, still fits 16
    // bits and gives 255.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
  };
  for (; i + 4 <= count; i += 4) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
    const __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(t, zero)), half(_mm_unpackhi_epi8(t, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_or_si128(out, opaque));
  }
#endif
  for (; i < count; ++i) {
    const std::uint32_t t = target[i];
    // Colour 200 at alpha 128 over black gives 25600, and divide_255 makes that 100.
    target[i] = 0xff000000u | divide_255(((t >> 16) & 255) * keep + red) << 16 |
                divide_255(((t >> 8) & 255) * keep + green) << 8 | divide_255((t & 255) * keep + blue);
  }
}

}  // namespace platform
