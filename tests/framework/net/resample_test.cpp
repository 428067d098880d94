/*
 * Checks ResampleAndCrop, which scales an image to a target size and crops what does not fit its
 * aspect, along with its crop plan and its float-to-byte conversion. A plain reference version
 * computes the same result from float pixels, and the two are compared byte for byte over many
 * sizes. Further tests read the crop off images whose pixels encode their own position, pin down
 * hand-worked values, and try refused sizes. unit_to_byte is compared with the platform's
 * conversion where rounding could make them differ.
 */
#include "framework/net/resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/base/color.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_images.h"

namespace tolvek {
namespace {

using platform::Image;
using platform::Rgba32;
using platform::RgbaF;

// The algorithm step by step, as plainly as it reads: every source pixel read once as float
// channels, then each output pixel from its four neighbours.
std::shared_ptr<Image> reference_resample(const Image& source, int targetWidth, int targetHeight) {
  const int W = source.width(), H = source.height();
  const float sourceAspect = float(W) / float(H);
  const float targetAspect = float(targetWidth) / float(targetHeight);
  float factor;
  int xOffset = 0, yOffset = 0;
  // A source wider than the target loses columns, otherwise rows. 200x100 to 50x50 has aspects 2
  // and 1, so factor = 50 / 100 = 0.5 and xOffset = (200 - 100 * 1) * 0.5 = 50. Offsets are in
  // source pixels, not output pixels.
  if (sourceAspect > targetAspect) {
    factor = float(targetHeight) / H;
    xOffset = int((W - H * targetAspect) * 0.5f);
  } else {
    factor = float(targetWidth) / W;
    yOffset = int((H - W / targetAspect) * 0.5f);
  }
  std::vector<RgbaF> S;
  for (int j = 0; j < H; ++j) {
    for (int i = 0; i < W; ++i) S.push_back(source.get_pixel(i, j));
  }
  auto at = [&](float i, float j) { return S[std::size_t(i) + std::size_t(j) * W]; };
  auto out = std::make_shared<Image>(targetWidth, targetHeight);
  for (int y = 0; y < targetHeight; ++y) {
    for (int x = 0; x < targetWidth; ++x) {
      // Enlarging steps past the last source pixel, hence the clamp: from 2 columns to 4 the
      // factor is 2, and x = 3 gives 1.5, which is held at 1. Without it the neighbour lookup
      // would read outside S.
      const float px = std::clamp(xOffset + x / factor, 0.0f, float(W - 1));
      const float py = std::clamp(yOffset + y / factor, 0.0f, float(H - 1));
      // On a whole coordinate floor and ceil pick the same pixel and the weight is 0, so the
      // source colour comes through unchanged.
      const RgbaF c11 = at(std::floor(px), std::floor(py)), c12 = at(std::floor(px), std::ceil(py));
      const RgbaF c21 = at(std::ceil(px), std::floor(py)), c22 = at(std::ceil(px), std::ceil(py));
      const float fx = px - std::floor(px), fy = py - std::floor(py);
      auto channel = [&](float RgbaF::*ch) {
        // Blends along y first, then along x, in float throughout. The comparison is exact to the
        // byte, so another order or precision could round some pixels differently.
        const float a = c11.*ch + (c12.*ch - c11.*ch) * fy;
        const float b = c21.*ch + (c22.*ch - c21.*ch) * fy;
        return a + (b - a) * fx;
      };
      out->set_pixel(x, y, {channel(&RgbaF::r), channel(&RgbaF::g), channel(&RgbaF::b), channel(&RgbaF::a)});
    }
  }
  return out;
}

Image random_image(int w, int h, unsigned seed) { return *testsupport::random_image(w, h, seed); }

// Each pixel tells where it is: red and green the low bytes of x and y, blue their high bits.
Image coordinate_image(int w, int h) {
  Image image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Blue keeps four high bits for each axis, so positions stay distinct up to 4095. Pixel
      // (300, 0) becomes red 44, blue 1, which tells it apart from (44, 0).
      image.set_pixel32(x, y, {std::uint8_t(x), std::uint8_t(y), std::uint8_t((x >> 8) | ((y >> 8) << 4)), 255});
    }
  }
  return image;
}

struct SizeCase {
  int w, h, tw, th;
};

// Lets a failed case print as "200x100 to 50x50" in place of raw bytes.
std::ostream& operator<<(std::ostream& os, const SizeCase& c) {
  return os << c.w << "x" << c.h << " to " << c.tw << "x" << c.th;
}

class ResampleMatchesTheAlgorithm : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ResampleMatchesTheAlgorithm, EveryPixelOfRandomImages) {
  const SizeCase c = GetParam();
  for (unsigned seed : {1u, 2u}) {
    // The size is mixed into the seed so that cases differ in content yet repeat exactly from run
    // to run: for 1x1 and seed 1 it is 7919 + 32 = 7951.
    const Image source = random_image(c.w, c.h, seed * 7919u + unsigned(c.w * 31 + c.h));
    const auto got = ResampleAndCrop(source, c.tw, c.th);
    const auto want = reference_resample(source, c.tw, c.th);
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(got->width(), c.tw);
    ASSERT_EQ(got->height(), c.th);
    int mismatches = 0;
    for (int y = 0; y < c.th; ++y) {
      for (int x = 0; x < c.tw; ++x) {
        if (got->get_pixel32(x, y) == want->get_pixel32(x, y)) continue;
        // Reports the first three differing pixels of an image and only counts the rest, so a
        // broken resampler does not flood the output.
        if (++mismatches <= 3) ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs, seed " << seed;
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

// The sizes include single pixels, rows and columns, which have no second neighbour along an axis,
// as well as enlarging, shrinking, an unchanged size, and crops on either axis.
INSTANTIATE_TEST_SUITE_P(Sizes, ResampleMatchesTheAlgorithm,
                         ::testing::Values(SizeCase{1, 1, 1, 1}, SizeCase{1, 1, 4, 3}, SizeCase{1, 7, 3, 3},
                                           SizeCase{7, 1, 3, 3}, SizeCase{1, 9, 1, 4}, SizeCase{9, 1, 4, 1},
                                           SizeCase{2, 2, 5, 5}, SizeCase{3, 2, 7, 11}, SizeCase{5, 5, 1, 1},
                                           SizeCase{200, 100, 50, 50}, SizeCase{100, 200, 50, 50},
                                           SizeCase{64, 48, 64, 48}, SizeCase{40, 30, 400, 300},
                                           SizeCase{17, 13, 130, 100}, SizeCase{333, 77, 64, 64},
                                           SizeCase{77, 333, 100, 130}, SizeCase{1000, 3, 12, 5},
                                           SizeCase{3, 1000, 2, 500}, SizeCase{257, 255, 256, 256},
                                           SizeCase{640, 480, 512, 512}, SizeCase{1201, 901, 100, 130}));

struct PlanCase {
  int w, h, tw, th;
  float factor;
  int x_offset, y_offset;
};

TEST(ResamplePlan, OffsetsCropTheExcessEquallyFromBothSides) {
  const PlanCase cases[] = {
      {200, 100, 50, 50, 0.5f, 50, 0},    // wider: the middle square
      {100, 200, 50, 50, 0.5f, 0, 50},    // taller
      {300, 100, 50, 50, 0.5f, 100, 0},
      {100, 300, 50, 50, 0.5f, 0, 100},
      {400, 200, 100, 50, 0.25f, 0, 0},   // the target's aspect: scaled only
      {100, 130, 100, 130, 1.0f, 0, 0},
      {40, 30, 400, 300, 10.0f, 0, 0},
      {7, 7, 3, 3, 3.0f / 7, 0, 0},
  };
  for (const PlanCase& c : cases) {
    const ResampleCrop plan = plan_resample_and_crop(c.w, c.h, c.tw, c.th);
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " to " << c.tw << "x" << c.th);
    // The factor may be a fraction with no exact float, such as 3/7, so it gets a tolerance; the
    // offsets are whole pixels and must match exactly.
    EXPECT_FLOAT_EQ(plan.factor, c.factor);
    EXPECT_EQ(plan.x_offset, c.x_offset);
    EXPECT_EQ(plan.y_offset, c.y_offset);
  }
}

// Where the factor is a whole fraction, output pixels land exactly on source pixels, so the crop can
// be read off the pixels.
TEST(ResampleAndCrop, ExactSamplesShowTheCrop) {
  // step is the inverse of the factor: 400x200 to 100x50 scales by 0.25, so neighbouring output
  // pixels lie 4 source pixels apart.
  struct Case {
    int w, h, tw, th, step, x_offset, y_offset;
  };
  const Case cases[] = {
      {200, 100, 50, 50, 2, 50, 0},
      {100, 200, 50, 50, 2, 0, 50},
      {400, 200, 100, 50, 4, 0, 0},  // never cropped: the corners reach the source's corners' side
  };
  for (const Case& c : cases) {
    const Image source = coordinate_image(c.w, c.h);
    const auto out = ResampleAndCrop(source, c.tw, c.th);
    ASSERT_NE(out, nullptr);
    for (int y = 0; y < c.th; ++y) {
      for (int x = 0; x < c.tw; ++x) {
        ASSERT_EQ(out->get_pixel32(x, y), source.get_pixel32(c.x_offset + c.step * x, c.y_offset + c.step * y))
            << c.w << "x" << c.h << " at (" << x << ", " << y << ")";
      }
    }
  }
  const auto wide = ResampleAndCrop(coordinate_image(200, 100), 50, 50);
  EXPECT_EQ(wide->get_pixel32(0, 0), (Rgba32{50, 0, 0, 255}));
  // The last output pixel reads source x = 50 + 2 * 49 = 148 and y = 2 * 49 = 98. Both are below
  // 256, so blue stays 0.
  EXPECT_EQ(wide->get_pixel32(49, 49), (Rgba32{148, 98, 0, 255}));
}

TEST(ResampleAndCrop, SameSizeKeepsEveryPixel) {
  const Image source = random_image(31, 17, 5);
  const auto out = ResampleAndCrop(source, 31, 17);
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(std::equal(source.pixels(), source.pixels() + 31 * 17, out->pixels()));
}

TEST(ResampleAndCrop, InterpolatesAlphaAndHalfwayValues) {
  // Two pixels stretched to four columns: x = 0, 0.5, 1, 1 (clamped) in the source.
  Image source(2, 1);
  source.set_pixel32(0, 0, {0, 255, 10, 0});
  source.set_pixel32(1, 0, {255, 0, 20, 255});
  // 4x2 has the source's 2:1 aspect, so nothing is cropped. The second output row asks for y = 0.5
  // and is clamped to 0, the one source row.
  const auto out = ResampleAndCrop(source, 4, 2);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->get_pixel32(0, 0), (Rgba32{0, 255, 10, 0}));
  EXPECT_EQ(out->get_pixel32(1, 0), (Rgba32{128, 128, 15, 128}));  // 127.5 rounds to the even 128
  EXPECT_EQ(out->get_pixel32(2, 1), (Rgba32{255, 0, 20, 255}));
  EXPECT_EQ(out->get_pixel32(3, 1), (Rgba32{255, 0, 20, 255}));
}

TEST(ResampleAndCrop, TheNewImageIsPublishedWhole) {
  const auto out = ResampleAndCrop(random_image(8, 8, 3), 5, 3);
  ASSERT_NE(out, nullptr);
  // The changed rectangle has to span the full 5x3 output; a smaller one would leave part of the
  // new image unannounced to whoever takes it.
  EXPECT_EQ(out->take_changed_rect(), (platform::IntRect{0, 0, 5, 3}));
}

TEST(ResampleAndCrop, RefusesEmptySourcesAndBadTargetSizes) {
  struct Case {
    int w, h, tw, th;
  };
  // Covers sources without pixels, then zero, negative and oversized targets. 20000x2 is a mere
  // 40,000 pixels, so a limit on area alone would not catch it.
  const Case cases[] = {{0, 0, 4, 4}, {5, 0, 4, 4}, {4, 4, 0, 4}, {4, 4, 4, -1}, {4, 4, 20000, 2}, {4, 4, 9000, 9000}};
  for (const Case& c : cases) {
    testsupport::LogCapture log;
    const Image source(c.w, c.h);
    EXPECT_EQ(ResampleAndCrop(source, c.tw, c.th), nullptr) << c.w << "x" << c.h << " to " << c.tw << "x" << c.th;
    // The capture is new for each case, so one line means that each refusal is logged once.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("ResampleAndCrop"), std::string::npos);
  }
}

// unit_to_byte must give channel_to_byte's byte wherever the two could part: around every point that
// rounds to a half (k + 0.5) / 255, around 0 and 1, and across the whole range it promises.
TEST(UnitToByte, MatchesChannelToByte) {
  auto check = [](float v) {
    ASSERT_EQ(unit_to_byte(v), platform::channel_to_byte(v)) << "v = " << v << " (bits " << std::bit_cast<std::uint32_t>(v) << ")";
  };
  std::vector<float> centres = {0.0f, 1.0f};
  // These are the points where the rounded byte changes from k to k + 1; the first is 0.5 / 255,
  // about 0.00196, and the last, for k = 255, lies just above 1.
  for (int k = 0; k < 256; ++k) centres.push_back((k + 0.5f) / 255.0f);
  for (float centre : centres) {
    float up = centre, down = centre;
    for (int i = 0; i < 4096; ++i) {
      check(up);
      check(down);
      // nextafter moves to the adjacent float, so 4096 consecutive values are tried on each side
      // of a centre with no gaps. Around 0 this covers tiny values of both signs.
      up = std::nextafter(up, 2.0f);
      down = std::nextafter(down, -2.0f);
    }
  }
  // For non-negative floats the bit pattern grows with the value, so counting through the integers
  // walks from 0 to 1000. A stride of 997 gives about 1.15 million values, each tried with both
  // signs.
  const std::uint32_t top = std::bit_cast<std::uint32_t>(1000.0f);
  for (std::uint32_t bits = 0; bits <= top; bits += 997) {
    check(std::bit_cast<float>(bits));
    check(-std::bit_cast<float>(bits));
  }
}

}  // namespace
}  // namespace tolvek
