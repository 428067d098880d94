// The photo tools against the algorithms written out pixel by pixel with HSBColor and the image's
// own float reads and writes: the same bytes, for every slider value, every tool and images whose
// width leaves a few pixels over after each block of eight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "framework/camera/hsb_color.h"
#include "framework/camera/photo_filters.h"
#include "tests/support/test_images.h"

namespace tolvek {
namespace {

using platform::Image;
using platform::Rgba32;
using platform::RgbaF;

std::shared_ptr<Image> written_brightness(const Image& src, int v) {
  // The slider maps to a byte step with integer division: 43 gives 2193 / 10 = 219, less 255 is
  // -36, and 50 gives exactly 0.
  const int step = std::clamp(v * 51 / 10 - 255, -255, 255);
  const float offset = float(step) / 255.0f;
  auto out = std::make_shared<Image>(src.width(), src.height());
  for (int x = 0; x < src.width(); ++x) {
    for (int y = 0; y < src.height(); ++y) {
      RgbaF c = src.get_pixel(x, y);
      // Only a pixel whose alpha is exactly 1, byte 255, is brightened; one with alpha 254 or less
      // is copied with its colour unchanged.
      if (c.a == 1.0f) {
        for (float* ch : {&c.r, &c.g, &c.b}) {
          *ch += offset;
          // Only the lower end is limited here. A sum above 1 goes on to set_pixel as it is.
          if (*ch < 0) *ch = 0;
        }
      }
      out->set_pixel(x, y, c);
    }
  }
  return out;
}

std::shared_ptr<Image> written_saturation(const Image& src, float angle) {
  auto out = std::make_shared<Image>(src.width(), src.height());
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      HSBColor c = HSBColor::FromColor(src.get_pixel(x, y));
      // The sum is not clamped, so angles such as 2.7 or -1 can carry the saturation outside 0..1,
      // and the tool under test must reach the same bytes there too.
      c.s += angle;
      out->set_pixel(x, y, HSBColor::ToColor(c));
    }
  }
  return out;
}

std::shared_ptr<Image> written_tint(const Image& src, float angle, RgbaF color_to) {
  const HSBColor target = HSBColor::FromColor(color_to);
  auto out = std::make_shared<Image>(src.width(), src.height());
  // The position runs on from row to row and does not restart. At width 83, row 1 begins at
  // position 83, which leaves 2 when divided by 3, so its first tinted pixel is x = 1; in row 2 it
  // is x = 2.
  int position = 0;
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x, ++position) {
      RgbaF c = src.get_pixel(x, y);
      if (position % 3 == 0) c = HSBColor::ToColor(HSBColor::Lerp(HSBColor::FromColor(c), target, angle));
      out->set_pixel(x, y, c);
    }
  }
  return out;
}

// Noise, then every mix of a few telling channel values (ties between channels pick the hue's
// case; 0 and 255 are the edges), opaque and not.
std::shared_ptr<Image> test_photo() {
  constexpr std::uint8_t kValues[] = {0, 1, 2, 51, 102, 127, 128, 153, 204, 253, 254, 255};
  // 83 is ten blocks of eight and three pixels more, so each row also exercises the handling of a
  // remainder.
  constexpr int kW = 83;
  auto image = testsupport::random_image(kW, 61, 7);
  // Writing starts at row 20, which leaves the noise in the rows above it.
  int i = kW * 20;
  for (std::uint8_t a : {std::uint8_t(255), std::uint8_t(128)}) {
    for (std::uint8_t r : kValues) {
      for (std::uint8_t g : kValues) {
        for (std::uint8_t b : kValues) {
          image->set_pixel32(i % kW, i / kW, {r, g, b, a});
          ++i;
        }
      }
    }
  }
  return image;
}

testing::AssertionResult same_bytes(const Image& got, const Image& want) {
  // The sizes must agree before the loops, because both images are read at the coordinates of the
  // first one.
  if (got.width() != want.width() || got.height() != want.height()) return testing::AssertionFailure() << "size";
  for (int y = 0; y < got.height(); ++y) {
    for (int x = 0; x < got.width(); ++x) {
      const Rgba32 g = got.get_pixel32(x, y), w = want.get_pixel32(x, y);
      if (g != w) {
        // Stops at the first differing pixel and prints both values, so a failure shows which
        // channel is off and by how much.
        return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(g.r) << "," << int(g.g)
                                           << "," << int(g.b) << "," << int(g.a) << ", written out " << int(w.r)
                                           << "," << int(w.g) << "," << int(w.b) << "," << int(w.a);
      }
    }
  }
  return testing::AssertionSuccess();
}

TEST(PhotoFilters, BrightnessGivesTheWrittenOutBytesForEverySliderValue) {
  const auto photo = test_photo();
  // The copy is taken before the tool runs; without it the last check would have nothing to
  // compare the source with.
  const auto before = std::make_shared<Image>(*photo);
  // The range gives steps from -153 at 20 to 102 at 70, so it covers darkening, no change at 50,
  // and brightening.
  for (int v = 20; v <= 70; ++v) {
    const auto got = AdjustBrightness(*photo, std::to_string(v));
    ASSERT_TRUE(got);
    EXPECT_TRUE(same_bytes(*got, *written_brightness(*photo, v))) << "slider " << v;
  }
  EXPECT_TRUE(testsupport::same_pixels(*photo, *before)) << "the source stays as it was";
}

TEST(PhotoFilters, SaturationGivesTheWrittenOutBytes) {
  const auto photo = test_photo();
  for (float angle : {0.0f, 0.25f, 0.5f, 0.73f, 1.0f, -0.3f, -1.0f, 2.7f}) {
    EXPECT_TRUE(same_bytes(*Saturation(*photo, angle), *written_saturation(*photo, angle))) << "angle " << angle;
  }
}

TEST(PhotoFilters, TintsGiveTheWrittenOutBytes) {
  const auto photo = test_photo();
  for (RgbaF to : {RgbaF{1, 0, 0, 1}, RgbaF{0, 1, 0, 1}, RgbaF{0, 0, 1, 1}, RgbaF{0.2f, 0.6f, 0.9f, 0.5f},
                   RgbaF{0.5f, 0.5f, 0.5f, 1}, RgbaF{0, 0, 0, 1}}) {
    // 43 and -2 lie outside the blend's range. Lerp clamps its factor, so they must give the same
    // bytes as 1 and 0.
    for (float angle : {0.0f, 0.3f, 0.5f, 0.99f, 1.0f, 43.0f, -2.0f}) {
      EXPECT_TRUE(same_bytes(*color_text(*photo, angle, to), *written_tint(*photo, angle, to)))
          << "colour " << to.r << "," << to.g << "," << to.b << " angle " << angle;
    }
  }
}

Image single(Rgba32 c) {
  Image image(1, 1);
  image.set_pixel32(0, 0, c);
  return image;
}

TEST(PhotoFilters, BrightnessEdges) {
  const auto photo = test_photo();
  EXPECT_TRUE(testsupport::same_pixels(*AdjustBrightness(*photo, "50"), *photo)) << "50 leaves every pixel";
  const RgbaF grey = AdjustBrightness(single({128, 128, 128, 255}), "30")->get_pixel(0, 0);
  EXPECT_NEAR(grey.r, 0.1f, 0.5f / 255) << "mid-grey 0.5 at 30 becomes 0.1";
  // 128 / 255 less 102 / 255 is 26 / 255, so the byte is exactly 26.
  EXPECT_EQ(AdjustBrightness(single({128, 128, 128, 255}), "30")->get_pixel32(0, 0), (Rgba32{26, 26, 26, 255}));
  for (int v = 30; v <= 60; ++v) {
    // An alpha of 128 is not fully opaque, so the colour must come back unchanged whatever the
    // step.
    const Rgba32 half{200, 40, 90, 128};
    EXPECT_EQ(AdjustBrightness(single(half), std::to_string(v))->get_pixel32(0, 0), half) << "alpha 0.5, slider " << v;
  }
  EXPECT_EQ(brightness_step(30), -102);
  EXPECT_EQ(brightness_step(43), -36);
  EXPECT_EQ(brightness_step(60), 51);
  // The step is held at 255 even for a value whose product with 51 is far beyond 32 bits.
  EXPECT_EQ(brightness_step(1000000000000LL), 255);
  // The slider text must be digits only. Empty text, a trailing letter, a decimal point, a leading
  // space or a sign yields null instead of an image, so callers have to check the result.
  for (const char* bad : {"", "4x", "4.5", " 43", "+43"}) EXPECT_EQ(AdjustBrightness(*photo, bad), nullptr) << bad;
}

TEST(PhotoFilters, SaturationOnGreyAndBlack) {
  EXPECT_EQ(Saturation(single({128, 128, 128, 255}), 0.5f)->get_pixel32(0, 0), (Rgba32{128, 64, 64, 255}))
      << "(0.5, 0.5, 0.5) becomes (0.5, 0.25, 0.25): a grey's hue is red";
  EXPECT_EQ(Saturation(single({0, 0, 0, 255}), 0.5f)->get_pixel32(0, 0), (Rgba32{0, 0, 0, 255}));
}

TEST(PhotoFilters, RedTintOnAnImageThreePixelsWide) {
  // At width 3 the positions divisible by 3 are exactly column 0, so the tint shows as one solid
  // column and the other two columns must stay untouched.
  const auto photo = testsupport::random_image(3, 9, 11);
  const auto got = color_text(*photo, 1, {1, 0, 0, 1});
  for (int y = 0; y < 9; ++y) {
    // A factor of 1 replaces the pixel with the target completely, alpha included, whatever the
    // noise held before.
    EXPECT_EQ(got->get_pixel32(0, y), (Rgba32{255, 0, 0, 255})) << "row " << y;
    for (int x : {1, 2}) EXPECT_EQ(got->get_pixel32(x, y), photo->get_pixel32(x, y)) << x << ", " << y;
  }
}

TEST(PhotoFilters, TintZeroKeepsEveryColourWithinRounding) {
  const auto photo = test_photo();
  const auto got = color_text(*photo, 0, {0, 1, 0, 1});
  for (int y = 0; y < photo->height(); ++y) {
    for (int x = 0; x < photo->width(); ++x) {
      const Rgba32 a = got->get_pixel32(x, y), b = photo->get_pixel32(x, y);
      for (auto [p, q] : {std::pair{a.r, b.r}, {a.g, b.g}, {a.b, b.b}, {a.a, b.a}}) {
        // Even at factor 0 each third pixel goes to HSB and back through floats, so a channel may
        // move by one byte step but no more.
        ASSERT_LE(std::abs(int(p) - int(q)), 1) << x << ", " << y;
      }
    }
  }
}

}  // namespace
}  // namespace tolvek
