#include "platform/sdl/run_image.h"

#include <SDL_surface.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// Shorter runs of skipped or copied pixels join the blended run around them: blending gives the
// same bytes for them, and a run costs more to start than a few pixels cost to blend.
constexpr int kShortestRun = 8;
constexpr int kKindShift = 30;
constexpr std::uint32_t kEndMask = (std::uint32_t(1) << kKindShift) - 1;

std::uint32_t blend_pixel(std::uint32_t s, std::uint32_t t) {
  const std::uint32_t a = s >> 24;
  if (a == 0) return t;
  if (a == 255) return s;
  const std::uint32_t keep = 255 - a;
  auto mix = [&](int shift, std::uint32_t source_weight) {
    return (((s >> shift) & 255) * source_weight >> 8) + (((t >> shift) & 255) * keep >> 8);
  };
  return mix(24, 255) << 24 | mix(16, a) << 16 | mix(8, a) << 8 | mix(0, a);
}

RunImage::Run kind_of(std::uint32_t pixel) {
  const std::uint32_t a = pixel >> 24;
  return a == 0 ? RunImage::Run::Skip : a == 255 ? RunImage::Run::Copy : RunImage::Run::Blend;
}

std::uint32_t* frame_row(SDL_Surface* frame, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame->pixels) +
                                          std::size_t(y) * std::size_t(frame->pitch));
}

}  // namespace

void blend_pixels(const std::uint32_t* source, std::uint32_t* target, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi32(255);
  const __m128i ones = _mm_set1_epi16(255);
  // The alpha lane of each pixel takes the source at 255 rather than at its alpha.
  const __m128i alpha_lanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  auto half = [&](__m128i s, __m128i t) {
    __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i source_weight = _mm_or_si128(a, alpha_lanes);
    const __m128i keep = _mm_xor_si128(a, ones);
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, source_weight), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(t, keep), 8));
  };
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
    const __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(t, zero)),
                                           half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(t, zero)));
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    const __m128i opaque = _mm_cmpeq_epi32(alpha, full);
    const __m128i out = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, opaque), mixed),
                                     _mm_or_si128(_mm_and_si128(clear, t), _mm_and_si128(opaque, s)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), out);
  }
#endif
  for (; i < count; ++i) target[i] = blend_pixel(source[i], target[i]);
}

void RunImage::reset(int width, int height) {
  width_ = std::max(0, width), height_ = std::max(0, height);
  pixels_.assign(std::size_t(width_) * std::size_t(height_), 0);
  runs_.assign(std::size_t(height_), {});
  for (int row = 0; row < height_; ++row) cut_row(row);
}

void RunImage::write(const SDL_Rect& region, const std::uint32_t* pixels) {
  SDL_Rect r;
  const SDL_Rect all{0, 0, width_, height_};
  if (!SDL_IntersectRect(&region, &all, &r)) return;
  for (int row = r.y; row < r.y + r.h; ++row) {
    const std::uint32_t* from = pixels + std::size_t(row - region.y) * std::size_t(region.w) + (r.x - region.x);
    std::memcpy(pixels_.data() + std::size_t(row) * std::size_t(width_) + r.x, from, std::size_t(r.w) * 4);
    cut_row(row);
  }
}

void RunImage::cut_row(int row) {
  const std::uint32_t* p = pixels_.data() + std::size_t(row) * std::size_t(width_);
  std::vector<Span> cut;
  for (int x = 0; x < width_;) {
    const Run kind = kind_of(p[x]);
    int end = x + 1;
    while (end < width_ && kind_of(p[end]) == kind) ++end;
    const Run kept = kind != Run::Blend && end - x < kShortestRun ? Run::Blend : kind;
    if (!cut.empty() && cut.back().run == kept && kept == Run::Blend) {
      cut.back().end = end;
    } else {
      cut.push_back({kept, x, end});
    }
    x = end;
  }
  std::vector<std::uint32_t>& runs = runs_[std::size_t(row)];
  runs.clear();
  for (const Span& s : cut) runs.push_back(std::uint32_t(s.end) | std::uint32_t(s.run) << kKindShift);
}

std::vector<RunImage::Span> RunImage::spans(int row) const {
  std::vector<Span> out;
  if (row < 0 || row >= height_) return out;
  int start = 0;
  for (const std::uint32_t r : runs_[std::size_t(row)]) {
    const int end = int(r & kEndMask);
    out.push_back({Run(r >> kKindShift), start, end});
    start = end;
  }
  return out;
}

void RunImage::draw(SDL_Surface* frame, SDL_Point at, const SDL_Rect& clip, bool mirror_x, bool mirror_y) const {
  const SDL_Rect placed{at.x, at.y, width_, height_};
  const SDL_Rect surface{0, 0, frame->w, frame->h};
  SDL_Rect inside, r;
  if (!SDL_IntersectRect(&placed, &clip, &inside) || !SDL_IntersectRect(&inside, &surface, &r)) return;
  const int from = r.x - at.x, to = from + r.w;  // of the image's row, when not mirrored
  for (int y = r.y; y < r.y + r.h; ++y) {
    const int row = mirror_y ? height_ - 1 - (y - at.y) : y - at.y;
    const std::uint32_t* source = pixels_.data() + std::size_t(row) * std::size_t(width_);
    std::uint32_t* target = frame_row(frame, y) + at.x;
    if (mirror_x) {
      for (int x = r.x - at.x; x < r.x - at.x + r.w; ++x) target[x] = blend_pixel(source[width_ - 1 - x], target[x]);
      continue;
    }
    int start = 0;
    for (const std::uint32_t run : runs_[std::size_t(row)]) {
      const int end = int(run & kEndMask);
      const int a = std::max(start, from), b = std::min(end, to);
      start = end;
      if (a >= b) continue;
      switch (Run(run >> kKindShift)) {
        case Run::Skip:
          break;
        case Run::Copy:
          std::memcpy(target + a, source + a, std::size_t(b - a) * 4);
          break;
        case Run::Blend:
          blend_pixels(source + a, target + a, b - a);
          break;
      }
      if (end >= to) break;
    }
  }
}

}  // namespace platform
