// The quarter turn and the flip a captured photo takes, pixel for pixel.
#include <gtest/gtest.h>

#include "framework/camera/image_rotator.h"
#include "tests/support/test_images.h"

namespace tolvek {
namespace {

using platform::Image;
using platform::Rgba32;

// Pixel (x, y) carries its own position, so an output pixel names the source pixel it came from.
Image numbered(int w, int h) {
  // Blue 7 and alpha 255 make each source pixel, even (0, 0), differ from the clear pixel.
  // Positions are stored in bytes, so the sides may not exceed 256.
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.set_pixel32(x, y, {std::uint8_t(x), std::uint8_t(y), 7, 255});
  image.apply();
  return image;
}

constexpr Rgba32 kClear{0, 0, 0, 0};
Rgba32 source(int x, int y) { return {std::uint8_t(x), std::uint8_t(y), 7, 255}; }

// From row 1 down, output (c, r) comes from source (r, 4 - c), so (2, 3) holds source (3, 2). Row
// 0 departs from that in columns 2 and 3, and column 0 has no source pixel and stays clear; the
// exact values pin this down.
TEST(ImageRotator, FourByFourQuarterTurn) {
  const auto out = ImageRotator::RotateImage(numbered(4, 4), 90);
  ASSERT_EQ(out->width(), 4);
  ASSERT_EQ(out->height(), 4);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(out->get_pixel32(0, r), kClear) << "row " << r;
  EXPECT_EQ(out->get_pixel32(1, 0), source(0, 3));
  EXPECT_EQ(out->get_pixel32(2, 0), source(0, 1));
  EXPECT_EQ(out->get_pixel32(3, 0), source(0, 0));
  for (int r = 1; r < 4; ++r) {
    EXPECT_EQ(out->get_pixel32(1, r), source(r, 3)) << "row " << r;
    EXPECT_EQ(out->get_pixel32(2, r), source(r, 2)) << "row " << r;
    EXPECT_EQ(out->get_pixel32(3, r), source(r, 1)) << "row " << r;
  }
}

// The turn happens inside the original 6 by 2 frame, so the upright picture covers only the middle
// and the far corners come out clear.
TEST(ImageRotator, NonSquareKeepsItsSizeAndLosesTheCorners) {
  const auto out = ImageRotator::RotateImage(numbered(6, 2), 90);
  ASSERT_EQ(out->width(), 6);
  ASSERT_EQ(out->height(), 2);
  EXPECT_EQ(out->get_pixel32(0, 0), kClear);
  EXPECT_EQ(out->get_pixel32(5, 1), kClear);
}

TEST(FlipTexture, RowsSwapTopToBottom) {
  const auto image = testsupport::random_image(5, 3, 11);
  const auto out = FlipTexture(*image);
  // With three rows, output row 0 takes source row 2 and the middle row stays in place.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(out->get_pixel32(x, y), image->get_pixel32(x, 2 - y));
}

TEST(TurnedAndMirrored, TurnsFirstThenFlips) {
  const Image frame = numbered(4, 4);
  const auto both = turned_and_mirrored(frame, true, true);
  EXPECT_TRUE(testsupport::same_pixels(*both, *FlipTexture(*ImageRotator::RotateImage(frame, 90))));
  // Turning and flipping do not commute, so this line proves that the frame can tell the two
  // orders apart.
  EXPECT_FALSE(testsupport::same_pixels(*both, *ImageRotator::RotateImage(*FlipTexture(frame), 90)));
  EXPECT_TRUE(testsupport::same_pixels(*turned_and_mirrored(frame, false, false), frame));
}

}  // namespace
}  // namespace tolvek
