// The resampler works across and then down; it gives what weighing every image pixel under each
// target pixel's footprint at once gives, to the rounding of the last step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/sdl/image_resampler.h"

namespace platform {
namespace {

std::shared_ptr<Image> noise(int w, int h, unsigned seed) {
  auto image = std::make_shared<Image>(w, h);
  std::mt19937 random(seed);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto v = random();
      // A quarter of the pixels see-through, so edges against them are weighed by alpha.
      const std::uint8_t a = (v & 3) == 0 ? 0 : std::uint8_t(v >> 24);
      image->set_pixel32(x, y, {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), a});
    }
  }
  return image;
}

// Each target pixel of a shrunk (or 1:1) area as the weighted sum over its whole footprint, from a
// resampler of that footprint alone onto one pixel: what the two passes must add up to.
Rgba32 footprint_sum(const Image& image, const Rect& area, const SDL_Rect& target, int tx, int ty, bool mx, bool my) {
  // One target pixel's footprint, in image pixels.
  const float step_x = area.w / float(target.w), step_y = area.h / float(target.h);
  const int col = mx ? target.w - 1 - tx : tx;
  const int row = my ? ty : target.h - 1 - ty;  // target rows run top first, image rows bottom first
  const Rect one{area.x + float(col) * step_x, area.y + float(row) * step_y, step_x, step_y};
  ImageResampler single(image, one, {0, 0, 1, 1});
  Rgba32 out{};
  single.write({0, 0, 1, 1}, &out, 1, 0, 0);
  return out;
}

TEST(ImageResampler, AcrossThenDownEqualsTheWholeFootprint) {
  const struct {
    const char* what;
    int image_w, image_h;
    Rect area;
    SDL_Rect target;
    bool mirror_x, mirror_y;
  } cases[] = {
      {"shrunk", 97, 61, {0, 0, 97, 61}, {0, 0, 40, 23}, false, false},
      {"one to one", 31, 17, {0, 0, 31, 17}, {3, 5, 31, 17}, false, false},
      {"a part, mirrored", 64, 48, {10.5f, 7.5f, 30, 24}, {0, 0, 15, 12}, true, true},
  };
  for (const auto& c : cases) {
    const auto image = noise(c.image_w, c.image_h, 7);
    ImageResampler resampler(*image, c.area, c.target, c.mirror_x, c.mirror_y);
    std::vector<Rgba32> whole(std::size_t(c.target.w) * std::size_t(c.target.h));
    resampler.write(c.target, whole.data(), c.target.w, c.target.x, c.target.y);
    // Written in two parts, a region at a time, the pixels are the same.
    std::vector<Rgba32> parts(whole.size());
    const int half = c.target.h / 2;
    resampler.write({c.target.x, c.target.y, c.target.w, half}, parts.data(), c.target.w, c.target.x, c.target.y);
    resampler.write({c.target.x, c.target.y + half, c.target.w, c.target.h - half}, parts.data(), c.target.w,
                    c.target.x, c.target.y);
    int off = 0, worst = 0;
    for (int ty = 0; ty < c.target.h; ++ty) {
      for (int tx = 0; tx < c.target.w; ++tx) {
        const Rgba32 got = whole[std::size_t(ty * c.target.w + tx)];
        const Rgba32 part = parts[std::size_t(ty * c.target.w + tx)];
        EXPECT_TRUE(got.r == part.r && got.g == part.g && got.b == part.b && got.a == part.a) << c.what;
        const Rgba32 want = footprint_sum(*image, c.area, c.target, tx, ty, c.mirror_x, c.mirror_y);
        const int d = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b),
                                std::abs(got.a - want.a)});
        worst = std::max(worst, d);
        off += d > 0;
      }
    }
    EXPECT_LE(worst, 1) << c.what;
    EXPECT_LT(off, c.target.w * c.target.h / 20 + 1) << c.what << ": off by one too often";
  }
}

// Grown, each target pixel interpolates its neighbours: on an image whose colours rise evenly
// across and up, it has the colour of the point under its centre (the edges held at the last
// pixel), however many target rows share an image row.
TEST(ImageResampler, GrownItInterpolatesBetweenPixelCentres) {
  const int w = 13, h = 9;
  Image ramp(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) ramp.set_pixel32(x, y, {std::uint8_t(3 * x + 5), std::uint8_t(4 * y + 7), 100, 255});
  }
  const SDL_Rect target{0, 0, 50, 41};
  ImageResampler resampler(ramp, {0, 0, float(w), float(h)}, target);
  std::vector<Rgba32> out(std::size_t(target.w) * std::size_t(target.h));
  resampler.write(target, out.data(), target.w, 0, 0);
  int worst = 0;
  for (int ty = 0; ty < target.h; ++ty) {
    for (int tx = 0; tx < target.w; ++tx) {
      const float x = std::clamp((float(tx) + 0.5f) * float(w) / float(target.w) - 0.5f, 0.0f, float(w - 1));
      const float y = std::clamp(float(h) - (float(ty) + 0.5f) * float(h) / float(target.h) - 0.5f, 0.0f, float(h - 1));
      const Rgba32 got = out[std::size_t(ty * target.w + tx)];
      worst = std::max({worst, std::abs(int(got.r) - int(std::lround(3 * x + 5))),
                        std::abs(int(got.g) - int(std::lround(4 * y + 7))), std::abs(int(got.b) - 100),
                        std::abs(int(got.a) - 255)});
    }
  }
  EXPECT_LE(worst, 1);
}

}  // namespace
}  // namespace platform
