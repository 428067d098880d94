#pragma once
// A window's own coordinates against the pixels drawn for it. The desktop reports pointer
// positions and window sizes in window units; on a HiDPI display one unit spans several pixels,
// and the UI is laid out and drawn in pixels, so it stays sharp.
#include <cmath>

#include "platform/base/geometry.h"
#include "platform/interfaces/device.h"

namespace platform {

struct WindowSpace {
  ScreenSize window;    // window units
  ScreenSize drawable;  // pixels

  // The same size in units and pixels.
  static WindowSpace unscaled(ScreenSize size) { return {size, size}; }
  // `window` units at `scale` pixels each, rounded to whole pixels.
  static WindowSpace scaled(ScreenSize window, double scale) {
    return {window, {int(std::lround(window.width * scale)), int(std::lround(window.height * scale))}};
  }

  float scale_x() const { return window.width > 0 ? float(drawable.width) / float(window.width) : 1.0f; }
  float scale_y() const { return window.height > 0 ? float(drawable.height) / float(window.height) : 1.0f; }
  bool contains(Vec2 at) const { return at.x >= 0 && at.y >= 0 && at.x < window.width && at.y < window.height; }
  // The UI point (pixels, origin at the lower left, y up; the centre of the pixel) under a window
  // position (units, origin at the top left, y down).
  Vec2 to_ui(Vec2 at) const {
    const float x = std::floor(at.x * scale_x()), y = std::floor(at.y * scale_y());
    return {x + 0.5f, float(drawable.height) - y - 0.5f};
  }

  friend bool operator==(const WindowSpace&, const WindowSpace&) = default;
};

}  // namespace platform
