#pragma once
// A colour as hue (a fraction of a full turn), saturation, brightness and alpha, in floats, with
// the conversions to and from RGB and a blend that turns the hue the short way round.
#include <string>

#include "platform/base/color.h"

namespace tolvek {

struct HSBColor {
  float h = 0, s = 0, b = 0, a = 1;

  HSBColor() = default;
  HSBColor(float h_, float s_, float b_, float a_) : h(h_), s(s_), b(b_), a(a_) {}
  HSBColor(float h_, float s_, float b_) : HSBColor(h_, s_, b_, 1) {}
  explicit HSBColor(platform::RgbaF color) : HSBColor(FromColor(color)) {}

  static HSBColor FromColor(platform::RgbaF color);
  static platform::RgbaF ToColor(HSBColor hsbColor);
  platform::RgbaF ToColor() const { return ToColor(*this); }
  // `t` is clamped to 0..1 first.
  static HSBColor Lerp(HSBColor a, HSBColor b, float t);
  std::string ToString() const;
};

}  // namespace tolvek
