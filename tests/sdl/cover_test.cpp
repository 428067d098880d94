// What lies under an opaque image drawn later is left undrawn; the frame must still be what
// blending every image in drawing order gives, also where the covering image is see-through (its
// round corners), clipped by a mask, or itself covered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/cover_set.h"
#include "platform/sdl/frame_pixels.h"
#include "platform/sdl/ui_renderer.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scene.h"
#include "platform/widgets/image_widget.h"
#include "tests/support/placed_object.h"

namespace platform {
namespace {

constexpr int kWidth = 240, kHeight = 160;

using Paint = std::function<Rgba32(int x, int y)>;  // x, y from the top left of the image

std::uint32_t argb(Rgba32 c) {
  return std::uint32_t(c.a) << 24 | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
}

// Drawing order with what each image shows, and the expected frame built by blending them.
struct Layered {
  Scene scene{{float(kWidth), float(kHeight)}};
  std::vector<std::uint32_t> expected = std::vector<std::uint32_t>(std::size_t(kWidth) * kHeight, argb(kClearColor));
  struct Layer {
    SDL_Rect at;  // screen pixels, top left
    SDL_Rect clip;
    std::shared_ptr<Image> image;
  };
  std::vector<Layer> layers;

  // An image object at UI rect `r` (from the parent's lower left) showing `paint` 1:1. `offset`: the
  // parent's screen position; `clip`: the screen pixels it is drawn in.
  ImageWidget& add(const char* name, Rect r, const Paint& paint, UiObject* parent = nullptr, SDL_Point offset = {0, kHeight},
                   SDL_Rect clip = {0, 0, kWidth, kHeight}) {
    const int w = int(r.w), h = int(r.h);
    auto image = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) image->set_pixel32(x, h - 1 - y, paint(x, y));
    }
    image->apply();
    auto& widget = testsupport::placed_object(scene, name, r, parent).add_component<ImageWidget>();
    widget.picture = make_picture(image);
    layers.push_back({{offset.x + int(r.x), offset.y - int(r.y) - h, w, h}, clip, image});
    return widget;
  }

  void compose() {
    std::fill(expected.begin(), expected.end(), argb(kClearColor));
    for (const Layer& l : layers) {
      for (int y = 0; y < l.at.h; ++y) {
        for (int x = 0; x < l.at.w; ++x) {
          const SDL_Point p{l.at.x + x, l.at.y + y};
          if (!SDL_PointInRect(&p, &l.clip) || p.x >= kWidth || p.y >= kHeight) continue;
          const std::uint32_t source = argb(l.image->get_pixel32(x, l.at.h - 1 - y));
          blend_pixels(&source, &expected[std::size_t(p.y * kWidth + p.x)], 1);
        }
      }
    }
  }

  // Pixels of the capture (opaque) that differ from the expected frame.
  int differing(const Image& shot) const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const Rgba32 got = shot.get_pixel32(x, kHeight - 1 - y);
        n += (argb(got) & 0xffffff) == (expected[std::size_t(y * kWidth + x)] & 0xffffff) ? 0 : 1;
      }
    }
    return n;
  }
};

Paint opaque_pattern(int seed) {
  return [seed](int x, int y) { return Rgba32{std::uint8_t(x * 3 + seed), std::uint8_t(y * 3), std::uint8_t(seed), 255}; };
}
Paint see_through(Rgba32 c) {
  return [c](int, int) { return c; };
}
// Opaque with see-through round corners and a soft top edge.
Paint card(int w, int h, Rgba32 c) {
  return [=](int x, int y) {
    const bool corner = (x < 4 || x >= w - 4) && (y < 4 || y >= h - 4);
    Rgba32 p = c;
    p.a = corner ? 0 : y == 0 ? 128 : 255;
    return p;
  };
}
Paint mixed(int seed) {
  return [seed](int x, int y) {
    return Rgba32{std::uint8_t(200 - x), std::uint8_t(seed + y), 90, std::uint8_t((x * 7 + y * 13 + seed) % 256)};
  };
}

// What is left of an area: every pixel no cover holds lies in exactly one piece, and no piece
// leaves the area; with more pieces than allowed some covered pixels are drawn too, never fewer.
TEST(Covers, TheUncoveredPiecesHoldEveryPixelNoCoverHolds) {
  const SDL_Rect area{10, 10, 40, 30};
  const std::vector<std::vector<SDL_Rect>> cases = {
      {},
      {{0, 0, 100, 100}},
      {{15, 15, 10, 10}},
      {{0, 20, 100, 5}, {30, 0, 5, 100}},
      {{12, 12, 4, 4}, {20, 12, 4, 4}, {28, 12, 4, 4}, {36, 12, 4, 4}, {12, 30, 30, 3}},
      {{60, 60, 5, 5}},
  };
  for (const std::size_t most : {std::size_t(2), std::size_t(8)}) {
    for (std::size_t k = 0; k < cases.size(); ++k) {
      CoverSet set;
      for (const SDL_Rect& r : cases[k]) set.add(r);
      const std::vector<SDL_Rect> pieces = set.uncovered(area, most);
      EXPECT_LE(pieces.size(), std::max<std::size_t>(most, 1)) << "case " << k;
      int wrong = 0;
      for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
          const SDL_Point p{x, y};
          int in_pieces = 0, in_covers = 0;
          for (const SDL_Rect& r : pieces) in_pieces += SDL_PointInRect(&p, &r) ? 1 : 0;
          for (const SDL_Rect& r : cases[k]) in_covers += SDL_PointInRect(&p, &r) ? 1 : 0;
          const bool inside = SDL_PointInRect(&p, &area);
          if (in_pieces > 1 || (in_pieces == 1 && !inside) || (inside && in_covers == 0 && in_pieces != 1)) ++wrong;
        }
      }
      EXPECT_EQ(wrong, 0) << "case " << k << ", at most " << most;
    }
  }
  CoverSet set;
  set.add({0, 0, 100, 100});
  EXPECT_TRUE(set.hides(area));
  EXPECT_TRUE(set.uncovered(area).empty());
  EXPECT_FALSE(CoverSet().hides(area));
}

TEST(Covers, TheFrameIsWhatBlendingEveryImageInOrderGives) {
  struct Case {
    const char* what;
    std::function<void(Layered&)> build;
  } cases[] = {
      {"a card on its shadow", [](Layered& s) {
         s.add("paper", {0, 0, 240, 160}, opaque_pattern(1));
         s.add("shadow", {10, 10, 80, 80}, see_through({90, 60, 30, 90}));
         s.add("card", {10, 15, 80, 80}, card(80, 80, {250, 250, 250, 255}));
       }},
      {"a grid of cards on their shadows, more than a set holds", [](Layered& s) {
         s.add("paper", {0, 0, 240, 160}, opaque_pattern(9));
         for (int i = 0; i < 6; ++i) {
           const int x = 4 + i % 3 * 78, y = 6 + i / 3 * 78;
           UiObject& thumb = testsupport::placed_object(s.scene, "thumb", {float(x), float(y), 72, 72});
           s.add("shadow", {0, -4, 72, 72}, see_through({90, 60, 30, 90}), &thumb, {x, kHeight - y});
           s.add("card", {0, 0, 72, 72}, card(72, 72, {250, 250, 250, 255}), &thumb, {x, kHeight - y});
         }
       }},
      {"a window's card over the screen below its shade", [](Layered& s) {
         s.add("paper", {0, 0, 240, 160}, opaque_pattern(2));
         s.add("picture", {20, 10, 160, 120}, mixed(3));
         auto& shade = s.add("window", {0, 0, 240, 160}, see_through({0, 0, 0, 120}));
         s.add("card", {30, 20, 120, 80}, card(120, 80, {240, 230, 220, 255}), &shade.object(), {0, kHeight});
       }},
      {"a masked panel hides only what its mask lets it draw", [](Layered& s) {
         s.add("picture", {0, 0, 240, 160}, mixed(4));
         auto& clipper = s.add("clipper", {0, 0, 120, 160}, see_through({0, 0, 0, 0}));
         clipper.object().add_component<RectMask>();
         s.add("big", {0, 0, 240, 160}, opaque_pattern(5), &clipper.object(), {0, kHeight}, {0, 0, 120, 160});
       }},
      {"a cover covered by another", [](Layered& s) {
         s.add("paper", {0, 0, 240, 160}, opaque_pattern(6));
         s.add("picture", {10, 10, 140, 120}, mixed(7));
         s.add("inner", {20, 20, 70, 70}, opaque_pattern(8));
         s.add("outer", {15, 15, 160, 90}, card(160, 90, {10, 120, 200, 255}));
       }},
  };
  for (const Case& c : cases) {
    Layered s;
    c.build(s);
    s.compose();
    FontLibrary fonts;
    UiRenderer renderer(kWidth, kHeight, fonts);
    renderer.draw(s.scene);
    EXPECT_EQ(s.differing(*renderer.capture()), 0) << c.what << ": drawn whole";
    // A change under the covers, redrawn in part.
    const std::shared_ptr<Image>& under = s.layers[1].image;
    under->fill({0, 0, under->width(), under->height()}, {30, 200, 30, 200});
    under->apply();
    s.compose();
    s.scene.layout();
    EXPECT_FALSE(renderer.update(s.scene).empty()) << c.what;
    EXPECT_EQ(s.differing(*renderer.capture()), 0) << c.what << ": redrawn where it changed";
  }
}

// A disc with a soft rim a pixel wide, opaque inside it.
Paint disc(int size, Rgba32 c) {
  return [=](int x, int y) {
    const float dx = float(x) + 0.5f - float(size) / 2, dy = float(y) + 0.5f - float(size) / 2;
    const float inside = std::clamp(float(size) / 2 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
    Rgba32 p = c;
    p.a = std::uint8_t(std::lround(inside * 255));
    return p;
  };
}

// A swatch on its ring: two sibling images, the second over opaque pixels of the first, are drawn
// as one, and give the colours that drawing them in turn gives; a swatch that reaches the ring's
// soft rim, or past the ring, is drawn on its own. A changed swatch is folded in again.
TEST(Folds, ASwatchOnItsRingDrawsAsOneImageWithTheSameColours) {
  struct Case {
    const char* what;
    Rect swatch;  // in the cell, from its lower left; the ring is 40 x 40
    std::size_t folds;
  } cases[] = {
      {"inside the ring's opaque middle", {5, 5, 30, 30}, 1},
      {"as large as the ring, rim on rim", {0, 0, 40, 40}, 0},
      {"past the ring", {20, 20, 30, 30}, 0},
  };
  for (const Case& c : cases) {
    Layered s;
    s.add("paper", {0, 0, 240, 160}, opaque_pattern(3));
    UiObject& cell = testsupport::placed_object(s.scene, "cell", {50, 40, 40, 40});
    s.add("ring", {0, 0, 40, 40}, disc(40, {20, 20, 30, 255}), &cell, {50, kHeight - 40});
    const int w = int(c.swatch.w), h = int(c.swatch.h);
    ImageWidget& swatch = s.add("swatch", c.swatch, disc(w, {240, 80, 10, 255}), &cell, {50, kHeight - 40});
    s.compose();
    FontLibrary fonts;
    UiRenderer renderer(kWidth, kHeight, fonts);
    renderer.draw(s.scene);
    EXPECT_EQ(s.differing(*renderer.capture()), 0) << c.what << ": drawn whole";
    EXPECT_EQ(renderer.textures().folds(), c.folds) << c.what;
    // Another colour on the swatch: redrawn where it changed, folded in again.
    const std::shared_ptr<Image>& image = swatch.picture->image;
    const Paint blue = disc(w, {10, 90, 250, 255});
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) image->set_pixel32(x, h - 1 - y, blue(x, y));
    }
    image->apply();
    s.compose();
    s.scene.layout();
    EXPECT_FALSE(renderer.update(s.scene).empty()) << c.what;
    EXPECT_EQ(s.differing(*renderer.capture()), 0) << c.what << ": redrawn where it changed";
    EXPECT_EQ(renderer.textures().folds(), c.folds) << c.what;
  }
}

}  // namespace
}  // namespace platform
