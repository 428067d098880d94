/*
 * Converts colours between RGB and HSB and blends two HSB colours. Hue is stored as a fraction of
 * a turn but worked out in degrees, in sectors of 60. Greys and black carry hue 0 from FromColor,
 * which is no real hue, so Lerp takes the hue from the other colour in those cases.
 */
#include "framework/camera/hsb_color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tolvek {

using platform::RgbaF;

HSBColor HSBColor::FromColor(RgbaF color) {
  const float r = color.r, g = color.g, b = color.b;
  const float max = std::max({r, g, b});
  // Black leaves here, which also keeps the division by max below from dividing by zero.
  if (max <= 0) return {0, 0, 0, color.a};
  const float min = std::min({r, g, b});
  const float dif = max - min;
  float h = 0;
  if (max > min) {
    if (g == max) {
      h = (b - r) / dif * 60.f + 120.f;
    } else if (b == max) {
      h = (r - g) / dif * 60.f + 240.f;
    } else {
      // Red is largest: r 1, g 0, b 0.5 gives -30, which the added turn makes 330.
      h = (g - b) / dif * 60.f;
      if (g < b) h += 360.f;
    }
    if (h < 0) h += 360.f;
  }
  return {h * 0.0027777778f, dif / max, max, color.a};
}

RgbaF HSBColor::ToColor(HSBColor hsb) {
  float r = 0, g = 0, b = 0;
  if (hsb.s == 0) {
    r = g = b = hsb.b;
  } else {
    // Hue 0.25 with s and b of 1 gives H 90, dif 1 and min 0, so r is 0.5, g is 1 and b is 0.
    const float max = hsb.b, dif = hsb.b * hsb.s, min = hsb.b - dif;
    const float H = hsb.h * 360.f;
    if (H < 60.f) {
      r = max, g = H * dif / 60.f + min, b = min;
    } else if (H < 120.f) {
      r = (H - 120.f) * dif / -60.f + min, g = max, b = min;
    } else if (H < 180.f) {
      r = min, g = max, b = (H - 120.f) * dif / 60.f + min;
    } else if (H < 240.f) {
      r = min, g = (H - 240.f) * dif / -60.f + min, b = max;
    } else if (H < 300.f) {
      r = (H - 240.f) * dif / 60.f + min, g = min, b = max;
    } else if (H <= 360.f) {
      r = max, g = min, b = (H - 360.f) * dif / -60.f + min;
    }
  }
  // A saturation above 1 makes min negative, so the channels are pinned to 0..1 here.
  return {std::clamp(r, 0.f, 1.f), std::clamp(g, 0.f, 1.f), std::clamp(b, 0.f, 1.f), hsb.a};
}

HSBColor HSBColor::Lerp(HSBColor a, HSBColor b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  float h = 0, s = 0;
  if (a.b == 0) {
    h = b.h, s = b.s;
  } else if (b.b == 0) {
    h = a.h, s = a.s;
  } else {
    if (a.s == 0) {
      h = b.h;
    } else if (b.s == 0) {
      h = a.h;
    } else {
      const float A = a.h * 360.f, B = b.h * 360.f;
      float d = B - A;
      // Wraps the difference into 0..360, then takes the shorter way: from 350 to 10 degrees, -340
      // becomes 20, and t 0.75 gives 365, which ends as 5.
      d = std::clamp(d - std::floor(d / 360.f) * 360.f, 0.f, 360.f);
      if (d > 180.f) d -= 360.f;
      float angle = A + d * t;
      while (angle < 0) angle += 360.f;
      while (angle > 360.f) angle -= 360.f;
      h = angle / 360.f;
    }
    s = a.s + (b.s - a.s) * t;
  }
  return {h, s, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::string HSBColor::ToString() const {
  char text[96];
  std::snprintf(text, sizeof text, "H:%g S:%g B:%g A:%g", h, s, b, a);
  return text;
}

}  // namespace tolvek
