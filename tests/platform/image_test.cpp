/*
 * Checks how an image tracks its writes, cuts blocks to its bounds and stores its pixels. Writes
 * gather a changed area, apply() publishes it, and take_changed_rect() hands over what has been
 * published so far and clears it. A version number counts the applies that published something.
 * The tests compare areas as text through describe(), and read pixels back to see that nothing
 * outside the intended part was touched.
 */
#include "platform/image/image.h"

#include <gtest/gtest.h>

#include <limits>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// Gives text such as "3,2 8x3", so a failed check prints readable values and an empty optional can
// be compared in the same way as a rectangle.
std::string describe(std::optional<IntRect> r) {
  if (!r) return "nothing";
  return std::to_string(r->x) + "," + std::to_string(r->y) + " " + std::to_string(r->w) + "x" +
         std::to_string(r->h);
}

// The value a new image holds, and also what reading a pixel outside the image gives.
constexpr Rgba32 kClear{0, 0, 0, 0};
constexpr Rgba32 kInk{10, 20, 30, 255};

// A distinct colour per block element, so a misplaced copy shows.
std::vector<Rgba32> numbered_pixels(int count) {
  // Red is the index itself, so up to 256 elements stay distinct; the largest block used here, 10
  // x 8, needs 80.
  std::vector<Rgba32> pixels;
  for (int i = 0; i < count; ++i)
    pixels.push_back({std::uint8_t(i), std::uint8_t(i * 7), 200, 255});
  return pixels;
}

TEST(ImageChanges, NewImageIsPublishedWholeByTheFirstApply) {
  Image image(5, 4);
  // Nothing can be taken before the first apply(), which then publishes the full area although no
  // pixel was written.
  EXPECT_EQ(describe(image.take_changed_rect()), "nothing");
  image.apply();
  EXPECT_EQ(describe(image.take_changed_rect()), describe(IntRect{0, 0, 5, 4}));
  EXPECT_EQ(describe(image.take_changed_rect()), "nothing");
}

// A 16x12 image whose initial publication has been taken, so only new writes show.
class ImageChangeTest : public ::testing::Test {
 protected:
  ImageChangeTest() {
    image.apply();
    image.take_changed_rect();
  }
  Image image{16, 12};
};

struct WriteCase {
  std::string name;
  std::function<void(Image&)> write;
  IntRect expected;
};

TEST_F(ImageChangeTest, ApplyPublishesTheUnionOfTheWritesSinceTheLastApply) {
  // Expected areas are x, y, width, height. Pixels at (3,4) and (10,2) span columns 3 to 10 and
  // rows 2 to 4, giving {3,2,8,3}. The fill {-2,-3,5,5} covers columns -2 to 2 and rows -3 to 1,
  // of which {0,0,3,2} lies inside. Raw access counts as a change to the whole image, even when
  // one pixel is written.
  const std::vector<WriteCase> cases = {
      {"one pixel", [](Image& i) { i.set_pixel32(3, 4, kInk); }, {3, 4, 1, 1}},
      {"two pixels",
       [](Image& i) {
         i.set_pixel32(3, 4, kInk);
         i.set_pixel32(10, 2, kInk);
       },
       {3, 2, 8, 3}},
      {"float pixel",
       [](Image& i) {
         i.set_pixel(15, 11, {1, 0, 0, 1});
       },
       {15, 11, 1, 1}},
      {"block and pixel",
       [](Image& i) {
         i.fill({2, 2, 3, 3}, kInk);
         i.set_pixel32(0, 11, kInk);
       },
       {0, 2, 5, 10}},
      {"fill over the bottom-left corner",
       [](Image& i) {
         i.fill({-2, -3, 5, 5}, kInk);
       },
       {0, 0, 3, 2}},
      {"fill over the top-right corner",
       [](Image& i) {
         i.fill({14, 10, 5, 5}, kInk);
       },
       {14, 10, 2, 2}},
      {"fill over every edge",
       [](Image& i) {
         i.fill({-5, -5, 100, 100}, kInk);
       },
       {0, 0, 16, 12}},
      {"block over the left and top edges",
       [](Image& i) {
         i.set_pixels32({-1, 9, 3, 4}, numbered_pixels(12));
       },
       {0, 9, 2, 3}},
      {"pixel inside an earlier block",
       [](Image& i) {
         i.fill({4, 4, 4, 4}, kInk);
         i.set_pixel32(5, 5, kInk);
       },
       {4, 4, 4, 4}},
      {"raw access", [](Image& i) { i.mutable_pixels()[0] = kInk; }, {0, 0, 16, 12}},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one image, so each must end with its area taken or it would leak into the
    // next case's union.
    c.write(image);
    EXPECT_EQ(describe(image.take_changed_rect()), "nothing") << "published before apply";
    image.apply();
    EXPECT_EQ(describe(image.take_changed_rect()), describe(c.expected));
    EXPECT_EQ(describe(image.take_changed_rect()), "nothing") << "not cleared by taking";
  }
}

TEST_F(ImageChangeTest, WritesThatMissTheImageChangeNothing) {
  const std::uint64_t version = image.version();
  image.set_pixel32(-1, 0, kInk);
  image.set_pixel32(16, 0, kInk);
  image.set_pixel32(0, 12, kInk);
  image.set_pixel32(0, -1, kInk);
  // This block starts at the first column outside. The next one ends just before column 0, and the
  // two after it have a zero and a negative width.
  image.fill({16, 0, 3, 3}, kInk);
  image.fill({-3, -3, 3, 3}, kInk);
  image.fill({2, 2, 0, 5}, kInk);
  image.fill({2, 2, -3, 5}, kInk);
  // x + w does not fit an int here, so clipping must not depend on a plain int sum.
  image.fill({std::numeric_limits<int>::max() - 3, 0, 10, 1}, kInk);  // far edge past the int range
  image.set_pixels32({-4, 0, 4, 2}, numbered_pixels(8));
  // The block needs 9 pixels and gets 8; it is refused whole, not written in part.
  image.set_pixels32({2, 2, 3, 3}, numbered_pixels(8));  // one pixel short of the block
  image.apply();
  EXPECT_EQ(describe(image.take_changed_rect()), "nothing");
  // An apply() with no write that landed does not raise the version.
  EXPECT_EQ(image.version(), version);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ASSERT_EQ(image.get_pixel32(x, y), kClear) << x << "," << y;
}

TEST_F(ImageChangeTest, ChangedRectCollectsAppliesUntilTaken) {
  image.set_pixel32(1, 1, kInk);
  image.apply();
  image.fill({10, 8, 2, 2}, kInk);
  image.apply();
  // Columns 1 to 11 and rows 1 to 9 cover both applies, hence 11 x 9.
  EXPECT_EQ(describe(image.take_changed_rect()), describe(IntRect{1, 1, 11, 9}));

  image.set_pixel32(6, 6, kInk);
  image.apply();
  EXPECT_EQ(describe(image.take_changed_rect()), describe(IntRect{6, 6, 1, 1}));
}

TEST_F(ImageChangeTest, VersionCountsAppliesThatPublishWrites) {
  const std::uint64_t start = image.version();
  image.apply();
  EXPECT_EQ(image.version(), start);
  image.set_pixel32(0, 0, kInk);
  image.apply();
  EXPECT_EQ(image.version(), start + 1);
  image.take_changed_rect();
  EXPECT_EQ(image.version(), start + 1);
}

// Blocks reaching past each edge and corner of an 8x6 image.
const IntRect kEdgeBlocks[] = {
    {-2, 1, 4, 3}, {6, 1, 4, 3},   {2, -2, 3, 4},   {2, 4, 3, 4},
    {5, 4, 5, 5},  {-3, -2, 4, 3}, {-1, -1, 10, 8},
};

// The far edges are exclusive: column b.x + b.w and row b.y + b.h are already outside.
bool block_contains(IntRect b, int x, int y) {
  return x >= b.x && y >= b.y && x < b.x + b.w && y < b.y + b.h;
}

TEST(ImageBlocks, SetPixelsPartlyOutsideWritesOnlyTheInsidePart) {
  for (const IntRect block : kEdgeBlocks) {
    SCOPED_TRACE(describe(block));
    Image image(8, 6);
    const std::vector<Rgba32> source = numbered_pixels(block.w * block.h);
    image.set_pixels32(block, source);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        // The source is indexed by the place in the uncut block, so its row length stays block.w.
        // For {-2,1,4,3}, pixel (0,1) takes source[2]: the two columns cut off on the left are
        // skipped, not shifted in.
        const Rgba32 expected = block_contains(block, x, y)
                                    ? source[std::size_t(y - block.y) * block.w + (x - block.x)]
                                    : kClear;
        ASSERT_EQ(image.get_pixel32(x, y), expected) << "at " << x << "," << y;
      }
  }
}

TEST(ImageBlocks, FillPartlyOutsideWritesOnlyTheInsidePart) {
  for (const IntRect block : kEdgeBlocks) {
    SCOPED_TRACE(describe(block));
    Image image(8, 6);
    image.fill(block, kInk);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(image.get_pixel32(x, y), block_contains(block, x, y) ? kInk : kClear)
            << "at " << x << "," << y;
  }
}

TEST(ImageBlocks, GetPixelsGivesTheClippedBlockBottomRowFirst) {
  Image image(4, 3);
  const std::vector<Rgba32> all = numbered_pixels(12);
  image.set_pixels32({0, 0, 4, 3}, all);
  // Columns 0 and 1 of rows 0 and 1 remain; with four pixels to a row these are indices 0, 1, 4
  // and 5.
  EXPECT_EQ(image.get_pixels32({-1, -1, 3, 3}),
            (std::vector<Rgba32>{all[0], all[1], all[4], all[5]}));
  // Columns 2 and 3 of rows 1 and 2 remain, and the first index is 1 * 4 + 2 = 6.
  EXPECT_EQ(image.get_pixels32({2, 1, 9, 9}),
            (std::vector<Rgba32>{all[6], all[7], all[10], all[11]}));
  EXPECT_TRUE(image.get_pixels32({4, 0, 2, 2}).empty());
}

TEST(ImageBlocks, PixelsAreStoredBottomRowFirst) {
  Image image(3, 2);
  image.set_pixel32(2, 0, kInk);
  image.set_pixel32(0, 1, {1, 2, 3, 4});
  // The index is y * width + x, so (2,0) is at 2 and (0,1) at 3.
  EXPECT_EQ(image.pixels()[2], kInk);
  EXPECT_EQ(image.pixels()[3], (Rgba32{1, 2, 3, 4}));
  EXPECT_EQ(image.get_pixel32(3, 0), kClear);
  EXPECT_EQ(image.get_pixel32(0, -1), kClear);
}

}  // namespace
}  // namespace platform
