/*
 * Blends rows of ARGB8888 pixels eight at a time: one loop mixes a source row into the target by
 * each pixel's alpha, the other lays a single colour over it. Both widen bytes to 16-bit lanes,
 * run the arithmetic in a helper on each half, and pack the result back. They return how many
 * pixels they did, a multiple of eight, so the caller finishes the tail. On x86, has_avx2 must be
 * true before either loop is called; elsewhere the stubs report no support and zero pixels done.
 */
#include "platform/sdl/frame_pixels_avx2.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// AVX2 is enabled per function, so the rest of the file still runs on processors without it.
#define TOLVEK_AVX2 __attribute__((target("avx2")))
#endif

namespace platform {

#if defined(TOLVEK_AVX2)

namespace {

// The same steps as the SSE2 loops, on sixteen 16-bit lanes (four pixels) at a time.
TOLVEK_AVX2 inline __m256i blend_half(__m256i s, __m256i t) {
  const __m256i ones = _mm256_set1_epi16(255);
  // The alpha lane of each pixel takes the source at 255 rather than at its alpha.
  const __m256i alpha_lanes = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
  __m256i a = _mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
  a = _mm256_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
  // In the alpha lane a | 255 is 255; in the colour lanes a | 0 stays a.
  const __m256i source_weight = _mm256_or_si256(a, alpha_lanes);
  // For a byte, a ^ 255 equals 255 - a: 100 gives 155.
  const __m256i keep = _mm256_xor_si256(a, ones);
  // Products reach 65025, which fits 16 unsigned bits, hence the logical shifts. Each term is
  // shifted before the sum: s 200, t 100, a 128 give 100 + 49 = 149.
  return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, source_weight), 8),
                          _mm256_srli_epi16(_mm256_mullo_epi16(t, keep), 8));
}

// Divides by 255 without a division: v = 36000 gives (36000 + 1 + 140) >> 8 = 141, as 36000 / 255
// does rounded down.
TOLVEK_AVX2 inline __m256i shade_half(__m256i t, __m256i keeps, __m256i added) {
  const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(t, keeps), added);
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(v, _mm256_set1_epi16(1)), _mm256_srli_epi16(v, 8)), 8);
}

}  // namespace

bool has_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

TOLVEK_AVX2 int blend_pixels_avx2(const std::uint32_t* source, std::uint32_t* target, int count) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi32(255);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + i));
    // Unpacking and packing work within each 128-bit half alike, so the pixels keep their order.
    const __m256i mixed = _mm256_packus_epi16(blend_half(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(t, zero)),
                                              blend_half(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(t, zero)));
    const __m256i alpha = _mm256_srli_epi32(s, 24);
    // The formula loses one at both ends (200 * 255 >> 8 is 199), so clear and opaque pixels are
    // picked out and copied whole.
    const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
    const __m256i opaque = _mm256_cmpeq_epi32(alpha, full);
    const __m256i out = _mm256_or_si256(_mm256_andnot_si256(_mm256_or_si256(clear, opaque), mixed),
                                        _mm256_or_si256(_mm256_and_si256(clear, t), _mm256_and_si256(opaque, s)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), out);
  }
  return i;
}

TOLVEK_AVX2 int blend_color_avx2(std::uint32_t* target, int count, std::uint32_t keep, std::uint32_t red,
                                 std::uint32_t green, std::uint32_t blue) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i keeps = _mm256_set1_epi16(short(keep));
  // A product above 32767 turns negative as a short but keeps its bits, and the lane arithmetic
  // treats them as unsigned.
  const short r = short(red), g = short(green), b = short(blue);
  // Arguments run from the highest lane down, so blue lands in the lowest, as in memory.
  const __m256i added = _mm256_set_epi16(0, r, g, b, 0, r, g, b, 0, r, g, b, 0, r, g, b);
  const __m256i opaque = _mm256_set1_epi32(int(0xff000000u));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + i));
    const __m256i out = _mm256_packus_epi16(shade_half(_mm256_unpacklo_epi8(t, zero), keeps, added),
                                            shade_half(_mm256_unpackhi_epi8(t, zero), keeps, added));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), _mm256_or_si256(out, opaque));
  }
  return i;
}

#else

bool has_avx2() { return false; }
int blend_pixels_avx2(const std::uint32_t*, std::uint32_t*, int) { return 0; }
int blend_color_avx2(std::uint32_t*, int, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) { return 0; }

#endif

}  // namespace platform
