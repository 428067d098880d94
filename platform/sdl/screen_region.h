#pragma once
// The part of the screen a frame redraws: a few rectangles in SDL pixels (origin at the top left).
// Rectangles that touch are merged, and past kMaxRects the two whose merge wastes the least are,
// so redrawing and presenting it stays a handful of clipped passes however many things changed.
#include <SDL_rect.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

class ScreenRegion {
 public:
  static constexpr std::size_t kMaxRects = 4;

  ScreenRegion() = default;
  // All of a screen of that size.
  static ScreenRegion whole(int width, int height);

  // Adds `area`, cut to the screen of that size.
  void add(const SDL_Rect& area, int width, int height);
  void clear() { count_ = 0; }

  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  const SDL_Rect* begin() const { return rects_.data(); }
  const SDL_Rect* end() const { return rects_.data() + count_; }
  const SDL_Rect& operator[](std::size_t i) const { return rects_[i]; }
  std::int64_t area() const;
  bool intersects(const SDL_Rect& area) const;

 private:
  void insert(SDL_Rect area);
  void merge_closest_pair();
  void remove(std::size_t i);

  std::array<SDL_Rect, kMaxRects + 1> rects_{};
  std::size_t count_ = 0;
};

}  // namespace platform
