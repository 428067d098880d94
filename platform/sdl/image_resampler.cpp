/*
 * Resamples an image area one axis at a time: the constructor works out, for each target column
 * and row, which image pixels it reads and with what weights. write combines the two tables for
 * each target pixel, and reading searches them backwards, from changed image pixels to the target
 * pixels that depend on them. The image is held by reference, so it must outlive the resampler and
 * keep its size, since the stored indices are used unchecked.
 */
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

void ImageResampler::write(const SDL_Rect& region, Rgba32* out, int stride, int origin_x, int origin_y) const {
  SDL_Rect todo;
  if (!SDL_IntersectRect(&region, &target_, &todo)) return;
  const Rgba32* pixels = image_.pixels();
  const int width = image_.width();
  for (int ty = todo.y; ty < todo.y + todo.h; ++ty) {
    const int row = ty - target_.y;
    // The clipped region must not start above or left of the origin, or the offsets leave the
    // buffer.
    Rgba32* line = out + std::size_t(ty - origin_y) * std::size_t(stride);
    for (int tx = todo.x; tx < todo.x + todo.w; ++tx) {
      const int col = tx - target_.x;
      float r = 0, g = 0, b = 0, a = 0;
      for (int j = y_.first[std::size_t(row)]; j < y_.first[std::size_t(row) + 1]; ++j) {
        const Axis::Tap ty_tap = y_.taps[std::size_t(j)];
        const Rgba32* source = pixels + std::size_t(ty_tap.index) * std::size_t(width);
        for (int i = x_.first[std::size_t(col)]; i < x_.first[std::size_t(col) + 1]; ++i) {
          const Axis::Tap tx_tap = x_.taps[std::size_t(i)];
          const Rgba32 p = source[tx_tap.index];
          const float w = tx_tap.weight * ty_tap.weight * float(p.a);
          r += w * float(p.r), g += w * float(p.g), b += w * float(p.b), a += w;
        }
      }
      Rgba32& o = line[tx - origin_x];
      // Such an alpha would round to 0, and the division below needs a nonzero sum. Opaque red
      // averaged evenly with clear black has a = 127.5 and r / a = 255, so it stays full red at
      // alpha 128.
      if (a < 0.5f) {
        o = {0, 0, 0, 0};
      } else {
        o = {std::uint8_t(std::min(255.0f, r / a + 0.5f)), std::uint8_t(std::min(255.0f, g / a + 0.5f)),
             std::uint8_t(std::min(255.0f, b / a + 0.5f)), std::uint8_t(std::min(255.0f, a + 0.5f))};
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
