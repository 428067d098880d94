#pragma once
// Screen rects that opaque pixels drawn later in a pass will cover, the largest few of them: what
// lies wholly under one need not be drawn, and what lies partly under them is drawn through the
// parts left uncovered.
#include <SDL_rect.h>

#include <array>
#include <cstddef>
#include <vector>

namespace platform {

class CoverSet {
 public:
  static constexpr std::size_t kMaxRects = 4;

  void add(const SDL_Rect& r);
  bool empty() const { return count_ == 0; }
  // Whether one rect of the set holds all of `area` (an empty area is hidden).
  bool hides(const SDL_Rect& area) const;
  // The rects of the set that reach into `area`: the only ones that can hide any of it, leaving
  // room for the covers drawn over it.
  CoverSet within(const SDL_Rect& area) const;
  // `area` less the rects of the set, as at most `most` rects (a rect of the set that would cut
  // more pieces is left out).
  std::vector<SDL_Rect> uncovered(const SDL_Rect& area, std::size_t most = 8) const;

 private:
  std::array<SDL_Rect, kMaxRects> rects_{};
  std::size_t count_ = 0;
};

}  // namespace platform
