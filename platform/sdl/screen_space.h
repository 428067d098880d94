#pragma once
// From UI space (origin at the lower left, y up) to SDL's pixels (origin at the top left, y down).
#include <SDL_rect.h>

#include <array>

#include "platform/base/geometry.h"

namespace platform {

// Where a rect of an object's local space lands on screen.
struct ScreenQuad {
  // Corners in SDL pixels: local lower-left, lower-right, upper-right, upper-left.
  std::array<SDL_FPoint, 4> corners;
  // Kept on the pixel grid when the transform only moves and scales: edges are rounded to whole
  // pixels (so neighbouring rects never leave a seam), `mirror_x`/`mirror_y` flip the content.
  bool axis_aligned = true;
  SDL_Rect pixels{0, 0, 0, 0};
  bool mirror_x = false, mirror_y = false;

  // The whole pixels the quad touches.
  SDL_Rect bounds() const;
  bool empty() const;
};

ScreenQuad to_screen(const Affine& world, const Rect& local, int screen_height);

// A UI-space rect (such as a world rect) as SDL pixels, edges rounded.
SDL_Rect to_screen_pixels(const Rect& ui, int screen_height);

}  // namespace platform
