/*
 * Maps a local rect through its transform to four corners and flips y against the screen height.
 * Without rotation or skew the result is also a whole-pixel rect with mirror flags, which bounds()
 * returns as it is; otherwise bounds() is worked out from the corners.
 */
#include "platform/sdl/screen_space.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kAxisEpsilon = 1e-6f;

int round_edge(float v) { return int(std::lround(v)); }

SDL_FPoint flip(Vec2 p, int screen_height) { return {p.x, float(screen_height) - p.y}; }
}  // namespace

SDL_Rect ScreenQuad::bounds() const {
  if (axis_aligned) return pixels;
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const SDL_FPoint& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  // Rounded outwards so that partly covered pixels count: x from 1.2 to 3.5 gives left 1 and width
  // 3.
  const int left = int(std::floor(x0)), top = int(std::floor(y0));
  return {left, top, int(std::ceil(x1)) - left, int(std::ceil(y1)) - top};
}

bool ScreenQuad::empty() const {
  const SDL_Rect b = bounds();
  return b.w <= 0 || b.h <= 0;
}

ScreenQuad to_screen(const Affine& world, const Rect& local, int screen_height) {
  ScreenQuad q;
  const Vec2 ll = world.apply({local.x, local.y});
  const Vec2 lr = world.apply({local.x + local.w, local.y});
  const Vec2 ur = world.apply({local.x + local.w, local.y + local.h});
  const Vec2 ul = world.apply({local.x, local.y + local.h});
  q.corners = {flip(ll, screen_height), flip(lr, screen_height), flip(ur, screen_height),
               flip(ul, screen_height)};
  q.axis_aligned = std::abs(world.b) < kAxisEpsilon && std::abs(world.c) < kAxisEpsilon;
  if (q.axis_aligned) {
    // A negative scale swaps the corners, so they are sorted to keep the size positive; the flip
    // is kept in the mirror flags.
    const float x0 = std::min(ll.x, ur.x), x1 = std::max(ll.x, ur.x);
    const float y0 = std::min(ll.y, ur.y), y1 = std::max(ll.y, ur.y);
    q.pixels = to_screen_pixels({x0, y0, x1 - x0, y1 - y0}, screen_height);
    // A negative scale and a negative local width cancel out.
    q.mirror_x = world.a * local.w < 0;
    q.mirror_y = world.d * local.h < 0;
  }
  return q;
}

SDL_Rect to_screen_pixels(const Rect& ui, int screen_height) {
  // Edges are rounded, never the size: x 0.4 with width 1.2 gives edges 0 and 2, and a neighbour
  // starting at 1.6 also starts at 2. A thin rect can end up with no width, as 0.6 to 1.2 does.
  const int left = round_edge(ui.x), right = round_edge(ui.x + ui.w);
  const int top = round_edge(float(screen_height) - (ui.y + ui.h));
  const int bottom = round_edge(float(screen_height) - ui.y);
  return {left, top, right - left, bottom - top};
}

}  // namespace platform
