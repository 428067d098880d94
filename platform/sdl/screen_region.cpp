/*
 * Keeps a short list of rectangles of which no two touch. add() cuts an area to the screen,
 * insert() absorbs every rectangle it reaches, and merge_closest_pair() brings an overfull list
 * back within the limit through insert() again. The order of the list means nothing, as remove()
 * fills a gap with the last entry.
 */
#include "platform/sdl/screen_region.h"

#include <limits>

namespace platform {

namespace {

// Widened before multiplying, so a large area does not overflow int.
std::int64_t area_of(const SDL_Rect& r) { return std::int64_t(r.w) * r.h; }

SDL_Rect union_of(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

// Overlapping or sharing an edge: their union wastes nothing worth a second pass.
bool touching(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

}  // namespace

ScreenRegion ScreenRegion::whole(int width, int height) {
  ScreenRegion region;
  region.add({0, 0, width, height}, width, height);
  return region;
}

void ScreenRegion::add(const SDL_Rect& area, int width, int height) {
  const SDL_Rect screen{0, 0, width, height};
  SDL_Rect cut;
  if (!SDL_IntersectRect(&area, &screen, &cut)) return;
  insert(cut);
}

void ScreenRegion::insert(SDL_Rect area) {
  // A merged rect may reach others it did not touch before: merge until none touch.
  for (std::size_t i = 0; i < count_;) {
    if (touching(rects_[i], area)) {
      area = union_of(rects_[i], area);
      remove(i);
      i = 0;
    } else {
      ++i;
    }
  }
  // The array has one slot more than kMaxRects, so the extra rectangle fits until the merge.
  rects_[count_++] = area;
  if (count_ > kMaxRects) merge_closest_pair();
}

void ScreenRegion::merge_closest_pair() {
  std::size_t best_i = 0, best_j = 1;
  std::int64_t best_waste = std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 0; i < count_; ++i) {
    for (std::size_t j = i + 1; j < count_; ++j) {
      // Pixels the union covers beyond the two: 10x10 rects at x 0 and x 20 have a 30x10 union, so
      // 300 - 100 - 100 = 100 wasted.
      const std::int64_t waste = area_of(union_of(rects_[i], rects_[j])) - area_of(rects_[i]) - area_of(rects_[j]);
      if (waste < best_waste) best_waste = waste, best_i = i, best_j = j;
    }
  }
  const SDL_Rect merged = union_of(rects_[best_i], rects_[best_j]);
  // best_j is the larger index and goes first: removing best_i first could move the rectangle at
  // best_j into its place. Three remain, so the insert ends with at most four and does not merge a
  // pair again.
  remove(best_j);
  remove(best_i);
  insert(merged);
}

void ScreenRegion::remove(std::size_t i) {
  rects_[i] = rects_[count_ - 1];
  --count_;
}

std::int64_t ScreenRegion::area() const {
  std::int64_t total = 0;
  for (const SDL_Rect& r : *this) total += area_of(r);
  return total;
}

bool ScreenRegion::intersects(const SDL_Rect& area) const {
  for (const SDL_Rect& r : *this) {
    if (SDL_HasIntersection(&r, &area)) return true;
  }
  return false;
}

}  // namespace platform
