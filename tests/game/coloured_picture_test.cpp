// The coloured thumbnail redrawn in part after a change of the picture gives the very bytes of
// the whole picture drawn again, at the picture's edges and with regions and lines over it too.
#include "game/coloured_picture.h"

#include <gtest/gtest.h>

namespace colouring {
namespace {

using platform::Image;
using platform::IntRect;
using platform::Rgba32;

constexpr int kSize = 64;

std::shared_ptr<Image> filled(int w, int h, Rgba32 colour) {
  auto image = std::make_shared<Image>(w, h);
  image->fill({0, 0, w, h}, colour);
  return image;
}

// One thumbnail is patched block after block and compared with a fresh drawing each time. It is
// never renewed in between, so a pixel left wrong by one step can still be caught after a later
// one.
TEST(ColouredPicture, ARedrawnPartGivesTheBytesOfAWholeDrawing) {
  auto canvas = filled(kSize, kSize, {250, 250, 250, 255});
  auto lines = filled(kSize, kSize, {0, 0, 0, 0});
  // The line covers rows 31 and 32; the block {20, 30, 30, 3} below spans rows 30 to 32 and so
  // repaints the canvas under it.
  lines->fill({0, 31, kSize, 2}, {20, 20, 20, 255});
  ColouredPicture picture{kSize, canvas, {}, lines};
  // Partly transparent, so the canvas shows through it. The last block, x 38 to 51 and y 2 to 17,
  // encloses the whole region.
  const TintedRegion region{filled(10, 12, {255, 255, 255, 200}), {40, 5, 10, 12}, {30, 120, 200, 255}};
  const IntRect blocks[] = {{3, 4, 5, 6}, {0, 0, 1, 1}, {60, 60, 4, 4}, {63, 0, 1, 64}, {20, 30, 30, 3}, {38, 2, 14, 16}};
  for (bool with_region : {false, true}) {
    picture.regions = with_region ? std::vector{region} : std::vector<TintedRegion>{};
    // Neither size divides 64 (64 / 20 = 3.2), so block edges fall inside thumbnail pixels.
    for (int thumbnail : {20, 37}) {
      SCOPED_TRACE(std::to_string(thumbnail) + (with_region ? " with a region" : ""));
      auto shown = draw_coloured(picture, thumbnail);
      ASSERT_TRUE(shown);
      std::uint8_t shade = 10;
      for (const IntRect& block : blocks) {
        canvas->fill(block, {shade, std::uint8_t(200 - shade), 90, 255});
        // Runs 10, 47, 84, 121, 158, 195, so 200 - shade stays positive.
        shade = std::uint8_t(shade + 37);
        ASSERT_TRUE(redraw_coloured(picture, block, *shown));
        const auto whole = draw_coloured(picture, thumbnail);
        for (int y = 0; y < thumbnail; ++y)
          for (int x = 0; x < thumbnail; ++x)
            ASSERT_EQ(shown->get_pixel32(x, y), whole->get_pixel32(x, y)) << "at " << x << "," << y << " after block " << block.x << "," << block.y;
      }
    }
  }
  Image wrong(8, 8);
  EXPECT_FALSE(redraw_coloured({kSize, filled(8, 8, {}), {}, nullptr}, {0, 0, 1, 1}, wrong)) << "a canvas of another size";
}

}  // namespace
}  // namespace colouring
