#include "platform/sdl/image_resampler.h"

#include <algorithm>
#include <cmath>

namespace platform {

ImageResampler::Axis::Axis(float start, float length, int count, bool reversed, int image_size) {
  first.reserve(std::size_t(count) + 1);
  // An area from 2.5 to 5.5 may read pixels 2 to 5. image_size must be at least 1, or the clamp
  // bounds cross.
  const int lo = std::clamp(int(std::floor(start)), 0, image_size - 1);
  const int hi = std::clamp(int(std::ceil(start + length)) - 1, lo, image_size - 1);
  const float step = length / float(count);
  auto add = [&](int index, float weight) {
    index = std::clamp(index, lo, hi);
    // Clamping can send two neighbours to the same edge pixel; their weights merge. The first test
    // keeps the merge from touching the previous target pixel's last tap.
    if (first.back() < int(taps.size()) && taps.back().index == index) {
      taps.back().weight += weight;
    } else {
      taps.push_back({index, weight});
    }
  };
  for (int i = 0; i < count; ++i) {
    first.push_back(int(taps.size()));
    // Mirrored, the footprints are counted from the far end: length 4 over 2 pixels starts with 2
    // to 4.
    const float from = reversed ? start + length - float(i + 1) * step : start + float(i) * step;
    const float to = from + step;
    if (step >= 1.0f) {
      // Shrinking: the share of the footprint each image pixel covers.
      for (int k = int(std::floor(from)); k < int(std::ceil(to)); ++k) {
        // A footprint from 1.5 to 3.5 covers 0.5, 1 and 0.5 of pixels 1 to 3: weights 0.25, 0.5,
        // 0.25.
        const float covered = std::min(to, float(k + 1)) - std::max(from, float(k));
        if (covered > 0) add(k, covered / step);
      }
    } else {
      // Growing: between the two pixel centres around the footprint's centre.
      const float centre = (from + to) / 2 - 0.5f;
      // Pixel k has its centre at k + 0.5. A footprint of 0 to 0.5 gives centre -0.25, k -1 and t
      // 0.75; both taps clamp to pixel 0 and merge to weight 1.
      const int k = int(std::floor(centre));
      const float t = centre - float(k);
      add(k, 1 - t);
      add(k + 1, t);
    }
    // lowest and highest rely on every target pixel having a tap.
    if (first.back() == int(taps.size())) add(lo, 1);  // a footprint outside the image: its edge
  }
  // Closes the last pixel's range, which is read through first[i + 1].
  first.push_back(int(taps.size()));
}

std::pair<int, int> ImageResampler::Axis::reading(int from, int to) const {
  const int count = int(first.size()) - 1;
  int begin = count, end = 0;
  for (int i = 0; i < count; ++i) {
    if (lowest(i) < to && highest(i) >= from) begin = std::min(begin, i), end = i + 1;
  }
  return {begin, end};
}

ImageResampler::ImageResampler(const Image& image, const Rect& area, const SDL_Rect& target, bool mirror_x,
                               bool mirror_y)
    : image_(image),
      target_(target),
      x_(area.x, area.w, std::max(1, target.w), mirror_x, image.width()),
      // Target rows run top first, image rows bottom first.
      y_(area.y, area.h, std::max(1, target.h), !mirror_y, image.height()) {}

// Separably: each image row the region reads is first resampled across (its colours weighted by
// alpha), once for all the target rows that read it, and those rows are then weighted down.
void ImageResampler::write(const SDL_Rect& region, Rgba32* out, int stride, int origin_x, int origin_y) const {
  SDL_Rect todo;
  if (!SDL_IntersectRect(&region, &target_, &todo)) return;
  const Rgba32* pixels = image_.pixels();
  const std::size_t width = std::size_t(image_.width());
  const int first_col = todo.x - target_.x, cols = todo.w;
  const int first_row = todo.y - target_.y, rows = todo.h;
  // A target row reads a run of neighbouring image rows; a ring of that many resampled rows holds
  // every row it needs, and the next target rows mostly find theirs there already.
  int ring = 1;
  for (int row = first_row; row < first_row + rows; ++row) {
    ring = std::max(ring, y_.first[std::size_t(row) + 1] - y_.first[std::size_t(row)]);
  }
  // Red, green, blue and alpha, each weighted by alpha but the last.
  struct alignas(16) Sums {
    float v[4];
  };
  std::vector<Sums> across(std::size_t(ring) * std::size_t(cols), Sums{{0, 0, 0, 0}});
  std::vector<int> held(std::size_t(ring), -1);
  std::vector<Sums> sums(std::size_t(cols), Sums{{0, 0, 0, 0}});
  auto resampled_row = [&](int index) -> const Sums* {
    const std::size_t slot = std::size_t(index % ring);
    Sums* into = across.data() + slot * std::size_t(cols);
    if (held[slot] == index) return into;
    held[slot] = index;
    const Rgba32* source = pixels + std::size_t(index) * width;
    for (int c = 0; c < cols; ++c) {
      const std::size_t col = std::size_t(first_col + c);
      Sums s{{0, 0, 0, 0}};
      for (int i = x_.first[col]; i < x_.first[col + 1]; ++i) {
        const Axis::Tap tap = x_.taps[std::size_t(i)];
        const Rgba32 p = source[tap.index];
        const float w = tap.weight * float(p.a);
        const float colour[4] = {float(p.r), float(p.g), float(p.b), 1.0f};
        for (int k = 0; k < 4; ++k) s.v[k] += w * colour[k];
      }
      into[c] = s;
    }
    return into;
  };
  for (int row = first_row; row < first_row + rows; ++row) {
    std::fill(sums.begin(), sums.end(), Sums{{0, 0, 0, 0}});
    for (int j = y_.first[std::size_t(row)]; j < y_.first[std::size_t(row) + 1]; ++j) {
      const Axis::Tap tap = y_.taps[std::size_t(j)];
      const Sums* line = resampled_row(tap.index);
      const float w = tap.weight;
      for (int c = 0; c < cols; ++c) {
        for (int k = 0; k < 4; ++k) sums[std::size_t(c)].v[k] += w * line[c].v[k];
      }
    }
    Rgba32* target = out + std::size_t(target_.y + row - origin_y) * std::size_t(stride) + (todo.x - origin_x);
    for (int c = 0; c < cols; ++c) {
      const float* s = sums[std::size_t(c)].v;
      const float a = s[3];
      if (a < 0.5f) {
        target[c] = {0, 0, 0, 0};
      } else {
        target[c] = {std::uint8_t(std::min(255.0f, s[0] / a + 0.5f)), std::uint8_t(std::min(255.0f, s[1] / a + 0.5f)),
                     std::uint8_t(std::min(255.0f, s[2] / a + 0.5f)), std::uint8_t(std::min(255.0f, a + 0.5f))};
      }
    }
  }
}

SDL_Rect ImageResampler::reading(const IntRect& changed) const {
  const auto [x0, x1] = x_.reading(changed.x, changed.x + changed.w);
  const auto [y0, y1] = y_.reading(changed.y, changed.y + changed.h);
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {target_.x + x0, target_.y + y0, x1 - x0, y1 - y0};
}

}  // namespace platform
