/*
 * Keeps the largest few of the rects offered to it and uses them to skip or trim drawing. hides
 * tests one cover at a time, while uncovered cuts an area by each cover in turn. Leaving a cover
 * out only costs extra drawing, which is what allows the fixed size and the piece limit.
 */
#include "platform/sdl/cover_set.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// Widened to 64 bits before multiplying, since the product of two ints can overflow.
std::int64_t area_of(const SDL_Rect& r) { return r.w > 0 && r.h > 0 ? std::int64_t(r.w) * r.h : 0; }

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// `from` less `cut`: up to four rects (above, below, left, right of the overlap).
void subtract(const SDL_Rect& from, const SDL_Rect& cut, std::vector<SDL_Rect>& out) {
  SDL_Rect o;
  if (!SDL_IntersectRect(&from, &cut, &o)) {
    out.push_back(from);
    return;
  }
  // Cutting {40,40,20,20} from {0,0,100,100} gives {0,0,100,40}, {0,60,100,40}, {0,40,40,20} and
  // {60,40,40,20}. The side pieces are only as tall as the overlap, so no two pieces overlap.
  const int bottom = from.y + from.h, right = from.x + from.w;
  if (o.y > from.y) out.push_back({from.x, from.y, from.w, o.y - from.y});
  if (o.y + o.h < bottom) out.push_back({from.x, o.y + o.h, from.w, bottom - (o.y + o.h)});
  if (o.x > from.x) out.push_back({from.x, o.y, o.x - from.x, o.h});
  if (o.x + o.w < right) out.push_back({o.x + o.w, o.y, right - (o.x + o.w), o.h});
}

}  // namespace

void CoverSet::add(const SDL_Rect& r) {
  const std::int64_t a = area_of(r);
  if (a == 0) return;
  if (count_ < kMaxRects) {
    rects_[count_++] = r;
    return;
  }
  const auto smallest = std::min_element(rects_.begin(), rects_.end(), [](const SDL_Rect& x, const SDL_Rect& y) {
    return area_of(x) < area_of(y);
  });
  // The set is full here, so each slot holds a real rect; a tie keeps the older one.
  if (area_of(*smallest) < a) *smallest = r;
}

bool CoverSet::hides(const SDL_Rect& area) const {
  if (area_of(area) == 0) return true;
  for (std::size_t i = 0; i < count_; ++i) {
    if (contains(rects_[i], area)) return true;
  }
  return false;
}

CoverSet CoverSet::within(const SDL_Rect& area) const {
  CoverSet out;
  for (std::size_t i = 0; i < count_; ++i) {
    if (SDL_HasIntersection(&rects_[i], &area)) out.rects_[out.count_++] = rects_[i];
  }
  return out;
}

std::vector<SDL_Rect> CoverSet::uncovered(const SDL_Rect& area, std::size_t most) const {
  std::vector<SDL_Rect> pieces{area}, next;
  // No pieces left means the covers hide the area together, which hides can miss.
  for (std::size_t i = 0; i < count_ && !pieces.empty(); ++i) {
    next.clear();
    for (const SDL_Rect& p : pieces) subtract(p, rects_[i], next);
    if (next.size() <= most) pieces.swap(next);  // else this rect is left out: more is drawn, none wrongly
  }
  return pieces;
}

}  // namespace platform
