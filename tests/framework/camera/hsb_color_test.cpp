// The colour conversions and the blend the photo editor's tools are made of.
#include <gtest/gtest.h>

#include "framework/camera/hsb_color.h"

namespace tolvek {
namespace {

using platform::RgbaF;

TEST(HSBColor, PrimariesHaveTheirHuesAtFullSaturationAndBrightness) {
  const struct { RgbaF color; float hue; } cases[] = {
      {{1, 0, 0, 1}, 0.f}, {{0, 1, 0, 1}, 120.f * 0.0027777778f}, {{0, 0, 1, 1}, 240.f * 0.0027777778f}};
  // Hue is kept as a fraction of a full turn, so green's 120 degrees become 120 * 0.0027777778,
  // about 0.3333. The comparisons are exact, so the conversion has to reach the same float as that
  // product.
  for (const auto& c : cases) {
    const HSBColor hsb = HSBColor::FromColor(c.color);
    EXPECT_EQ(hsb.h, c.hue);
    EXPECT_EQ(hsb.s, 1.f);
    EXPECT_EQ(hsb.b, 1.f);
    EXPECT_EQ(hsb.a, 1.f);
  }
}

TEST(HSBColor, AddedSaturationGivesGreyARedCastAndLeavesBlackBlack) {
  HSBColor grey = HSBColor::FromColor({0.5f, 0.5f, 0.5f, 0.7f});
  // The grey starts with saturation 0 and hue 0. At saturation 0.5 the two lower channels drop to
  // 0.5 * (1 - 0.5) = 0.25 while red stays at 0.5.
  grey.s += 0.5f;
  EXPECT_EQ(grey.ToColor(), (RgbaF{0.5f, 0.25f, 0.25f, 0.7f}));
  HSBColor black = HSBColor::FromColor({0, 0, 0, 1});
  black.s += 0.5f;
  EXPECT_EQ(black.ToColor(), (RgbaF{0, 0, 0, 1}));
}

TEST(HSBColor, RoundTripsWithinFloatRounding) {
  for (const RgbaF c : {RgbaF{0.2f, 0.4f, 0.9f, 1}, RgbaF{0.9f, 0.1f, 0.3f, 0.5f}, RgbaF{0.3f, 0.8f, 0.1f, 0}}) {
    const RgbaF back = HSBColor::FromColor(c).ToColor();
    EXPECT_NEAR(back.r, c.r, 1e-5f);
    EXPECT_NEAR(back.g, c.g, 1e-5f);
    EXPECT_NEAR(back.b, c.b, 1e-5f);
    // Alpha is compared exactly, and the last colour has alpha 0, so a fully transparent pixel
    // must still keep its colour channels.
    EXPECT_EQ(back.a, c.a);
  }
}

TEST(HSBColor, LerpClampsItsFactorAndTurnsTheShortWay) {
  const HSBColor red = HSBColor::FromColor({1, 0, 0, 1});
  // Blue lies at 240 degrees, so the short way from red is 120 degrees backwards.
  const HSBColor blue = HSBColor::FromColor({0, 0, 1, 1});
  const HSBColor teal(0.5f, 0.4f, 0.6f, 1);
  const HSBColor full = HSBColor::Lerp(teal, red, 5);
  EXPECT_EQ(full.ToColor(), (RgbaF{1, 0, 0, 1}));
  const HSBColor none = HSBColor::Lerp(teal, red, -1);
  EXPECT_FLOAT_EQ(none.h, teal.h);
  EXPECT_EQ(none.s, teal.s);
  // Red to blue the short way passes magenta (300 degrees), not green.
  EXPECT_NEAR(HSBColor::Lerp(red, blue, 0.5f).h * 360.f, 300.f, 1e-3f);
  // A grey blends towards the other colour's hue.
  EXPECT_EQ(HSBColor::Lerp(HSBColor(0.3f, 0, 0.5f), blue, 0.25f).h, blue.h);
}

}  // namespace
}  // namespace tolvek
