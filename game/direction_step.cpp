/*
 * Picks the index a focus moves to when a direction is pressed, from plain lists of centre points.
 * Rectangles become centres first, in the same order, so an index found among the centres also
 * names the region. Both searches scan the whole list, keep the smallest key and hold no state
 * between calls.
 */
#include "game/direction_step.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>
#include <utility>

#include "game/pic.h"

namespace colouring {

using platform::Vec2;

namespace {
// The side step is larger than this tolerance, so one step always clears the centre that was hit.
constexpr float kSameCentre = 2;   // layout units
constexpr float kSideStep = 4;
}  // namespace

std::optional<std::size_t> step_in_direction(const std::vector<Vec2>& centres, std::size_t from, Vec2 direction,
                                             float max_slope) {
  if (from >= centres.size()) return std::nullopt;
  const Vec2 p = centres[from];
  std::optional<std::tuple<float, float, std::size_t>> best;  // along, distance, index
  for (std::size_t i = 0; i < centres.size(); ++i) {
    if (i == from || !std::isfinite(centres[i].x)) continue;
    const float dx = centres[i].x - p.x, dy = centres[i].y - p.y;
    const float along = dx * direction.x + dy * direction.y;
    const float across = std::abs(dx * direction.y - dy * direction.x);
    if (along <= 0 || across >= max_slope * along) continue;
    // Distance along the direction outranks true distance: 10 ahead and 9 across beats 12 straight
    // ahead. The index comes last, so full ties go to the earlier entry.
    const auto key = std::make_tuple(along, std::hypot(dx, dy), i);
    if (!best || key < *best) best = key;
  }
  if (!best) return std::nullopt;
  return std::get<2>(*best);
}

std::optional<std::size_t> nearest_ahead(const std::vector<Vec2>& centres, std::size_t from, Vec2 direction) {
  if (from >= centres.size()) return std::nullopt;
  const Vec2 p = centres[from];
  std::optional<std::pair<float, std::size_t>> best;  // distance, index
  for (std::size_t i = 0; i < centres.size(); ++i) {
    const float dx = centres[i].x - p.x, dy = centres[i].y - p.y;
    // Testing the difference also yields no target when the starting centre's own x is not finite.
    if (i == from || !std::isfinite(dx) || dx * direction.x + dy * direction.y <= 0) continue;
    const auto key = std::make_pair(std::hypot(dx, dy), i);
    if (!best || key < *best) best = key;
  }
  if (!best) return std::nullopt;
  return best->second;
}

std::vector<Vec2> region_centres(const Pic& pic) {
  std::vector<platform::Rect> rects;
  // An empty slot still adds a rectangle, which keeps later indices in step with sp_renderer.
  for (const auto& region : pic.sp_renderer) rects.push_back(region ? region->object().world_rect() : platform::Rect{});
  return region_centres(rects);
}

std::vector<Vec2> region_centres(const std::vector<platform::Rect>& rects) {
  const std::size_t n = rects.size();
  std::vector<Vec2> centres(n);
  std::vector<float> areas(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const platform::Rect& r = rects[i];
    centres[i] = {r.x + r.w / 2, r.y + r.h / 2};
    areas[i] = r.w * r.h;
  }
  std::vector<std::size_t> largest_first(n);
  std::iota(largest_first.begin(), largest_first.end(), std::size_t(0));
  // Being stable, the sort leaves the earlier of two equal areas in place and shifts the later.
  std::stable_sort(largest_first.begin(), largest_first.end(),
                   [&](std::size_t a, std::size_t b) { return areas[a] > areas[b]; });
  for (std::size_t k = 0; k < n; ++k) {
    Vec2& c = centres[largest_first[k]];
    // A shift may land on another placed centre, so the check repeats until a pass moves nothing:
    // three centres at x 100 end at 100, 104 and 108.
    for (bool moved = true; moved;) {
      moved = false;
      for (std::size_t j = 0; j < k; ++j) {
        const Vec2 o = centres[largest_first[j]];
        if (std::abs(o.x - c.x) < kSameCentre && std::abs(o.y - c.y) < kSameCentre) {
          c.x += kSideStep;
          moved = true;
        }
      }
    }
  }
  return centres;
}

}  // namespace colouring
