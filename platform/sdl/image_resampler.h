#pragma once
// An area of an image resampled onto a rectangle of target pixels: each target pixel averages the
// image pixels under its footprint when the area shrinks (thin lines keep their weight instead of
// flickering in and out), and interpolates its nearest neighbours when it grows. Colours are
// weighted by their alpha, so transparent neighbours do not darken an edge. Only pixels inside the
// area are read, so an area cut from a larger image never bleeds its neighbours in.
#include <SDL_rect.h>

#include <vector>

#include "platform/image/image.h"

namespace platform {

class ImageResampler {
 public:
  // `area`: image pixels (row 0 at the bottom); `target`: where it lands, top row first.
  // `mirror_x`/`mirror_y` flip it within the target.
  ImageResampler(const Image& image, const Rect& area, const SDL_Rect& target, bool mirror_x = false,
                 bool mirror_y = false);

  // Writes the target pixels inside `region` into `out`, whose pixel (0, 0) is target pixel
  // (origin_x, origin_y) and whose rows are `stride` pixels apart.
  void write(const SDL_Rect& region, Rgba32* out, int stride, int origin_x, int origin_y) const;
  // The target pixels that read any image pixel of `changed`; empty when none does.
  SDL_Rect reading(const IntRect& changed) const;

 private:
  // The image pixels one target column (or row) reads, and their weights (summing to 1).
  struct Axis {
    Axis(float start, float length, int count, bool reversed, int image_size);
    struct Tap {
      int index;
      float weight;
    };
    std::vector<int> first;  // taps of target pixel i: [first[i], first[i + 1])
    std::vector<Tap> taps;
    int lowest(int i) const { return taps[std::size_t(first[std::size_t(i)])].index; }
    int highest(int i) const { return taps[std::size_t(first[std::size_t(i) + 1] - 1)].index; }
    // The target pixels reading an image index in [from, to), as [begin, end).
    std::pair<int, int> reading(int from, int to) const;
  };

  const Image& image_;
  SDL_Rect target_;
  Axis x_, y_;
};

}  // namespace platform
