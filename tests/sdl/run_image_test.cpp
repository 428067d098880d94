#include "platform/sdl/run_image.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/sdl/frame_pixels.h"

namespace platform {
namespace {

using Pixels = std::vector<std::uint32_t>;

std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// SDL's own blending of `source` (w x h) onto `target` (tw x th) at `at`, inside `clip`.
Pixels sdl_blend(const Pixels& source, int w, int h, Pixels target, int tw, int th, SDL_Point at, SDL_Rect clip) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(source.data()), w, h, 32, w * 4,
                                                      SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* t = SDL_CreateRGBSurfaceWithFormatFrom(target.data(), tw, th, 32, tw * 4, SDL_PIXELFORMAT_ARGB8888);
  EXPECT_TRUE(s && t);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  SDL_SetClipRect(t, &clip);
  SDL_Rect place{at.x, at.y, w, h};
  SDL_BlitSurface(s, nullptr, t, &place);
  SDL_FreeSurface(s);
  SDL_FreeSurface(t);
  return target;
}

Pixels run_blend(const RunImage& image, Pixels target, int tw, int th, SDL_Point at, SDL_Rect clip, bool mirror_x,
                 bool mirror_y) {
  SDL_Surface* t = SDL_CreateRGBSurfaceWithFormatFrom(target.data(), tw, th, 32, tw * 4, SDL_PIXELFORMAT_ARGB8888);
  image.draw(t, at, clip, mirror_x, mirror_y);
  SDL_FreeSurface(t);
  return target;
}

Pixels mirrored(const Pixels& p, int w, int h, bool x, bool y) {
  Pixels out(p.size());
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      out[std::size_t(row * w + col)] = p[std::size_t((y ? h - 1 - row : row) * w + (x ? w - 1 - col : col))];
    }
  }
  return out;
}

// Every alpha over targets of every kind, in every lane of a vector and in the scalar tail.
TEST(RunImage, BlendGivesTheBytesOfSdlsBlending) {
  Pixels source, target;
  for (std::uint32_t a = 0; a < 256; ++a) {
    for (const std::uint32_t c : {0u, 1u, 127u, 128u, 200u, 255u}) {
      source.push_back(argb(a, c, 255 - c, (c * 7) & 255));
      source.push_back(argb(a, 255 - c, c, 255));
      source.push_back(argb(a, 0, c, 0));
    }
  }
  for (std::size_t i = 0; i < source.size(); ++i) {
    const std::uint32_t v = std::uint32_t(i * 2654435761u);
    target.push_back(i % 5 == 0 ? v | 0xff000000u : v);
  }
  const int w = int(source.size()) - 7;  // leaves a tail for each narrower path
  Pixels want = sdl_blend(source, w, 1, target, w, 1, {0, 0}, {0, 0, w, 1});
  for (const bool widest : {true, false}) {
    allow_widest_pixel_vectors(widest);
    Pixels got = target;
    blend_pixels(source.data(), got.data(), w);
    int differing = 0;
    for (int i = 0; i < w; ++i) differing += got[std::size_t(i)] == want[std::size_t(i)] ? 0 : 1;
    EXPECT_EQ(differing, 0) << (widest ? "widest vectors" : "SSE2");
  }
  allow_widest_pixel_vectors(true);
}

// A colour over every value of a channel, at every alpha: (t * (255 - a) + c * a) / 255 rounded
// down, and opaque, in every lane of a vector and in the scalar tail.
TEST(RunImage, AColourBlendsOverEveryChannelValue) {
  Pixels target;
  for (std::uint32_t v = 0; v < 256; ++v) target.push_back(argb((v * 37) & 255, v, 255 - v, (v * 11) & 255));
  target.resize(target.size() + 7, argb(0, 1, 2, 3));
  for (const Rgba32 colour : {Rgba32{0, 0, 0, 0}, Rgba32{255, 255, 255, 255}, Rgba32{10, 200, 90, 1},
                              Rgba32{255, 0, 128, 128}, Rgba32{33, 66, 99, 254}, Rgba32{0, 0, 0, 160}}) {
    for (const bool widest : {true, false}) {
      allow_widest_pixel_vectors(widest);
      Pixels got = target;
      blend_color(got.data(), int(got.size()), colour);
      allow_widest_pixel_vectors(true);
      const std::uint32_t a = colour.a;
      int wrong = 0;
      for (std::size_t i = 0; i < got.size(); ++i) {
        const std::uint32_t t = target[i];
        auto over = [&](std::uint32_t below, std::uint32_t c) { return (below * (255 - a) + c * a) / 255; };
        const std::uint32_t want = argb(255, over(t >> 16 & 255, colour.r), over(t >> 8 & 255, colour.g),
                                        over(t & 255, colour.b));
        wrong += got[i] == want ? 0 : 1;
      }
      EXPECT_EQ(wrong, 0) << "alpha " << a << (widest ? ", widest vectors" : ", SSE2");
    }
  }
}

// Images of alpha patterns, drawn whole, shifted, clipped and mirrored, give what SDL gives.
TEST(RunImage, DrawingGivesThePixelsOfPlainBlending) {
  constexpr int w = 37, h = 9, tw = 60, th = 20;
  const std::function<std::uint32_t(int, int)> patterns[] = {
      [](int, int) { return 0u; },                                   // all see-through
      [](int x, int y) { return argb(255, x * 6, y * 20, 9); },      // all opaque
      [](int x, int y) { return argb(128, x * 6, y * 20, 200); },    // all half
      [](int x, int) { return x % 2 ? argb(255, 10, 20, 30) : 0; },  // alternating
      // line art: long clear runs, short opaque strokes, soft edges
      [](int x, int y) {
        const int d = (x + y * 3) % 19;
        return d < 10 ? 0u : d < 12 ? argb(60 + d, 40, 40, 40) : d < 17 ? argb(255, 30, 30, 30) : argb(180, 30, 30, 30);
      },
      // opaque with a hole of every alpha
      [](int x, int y) { return y == 4 ? argb(std::uint32_t(x * 7), 250, 0, 0) : argb(255, 0, 250, 0); },
      [](int, int) { return argb(255, 40, 80, 120); },  // one colour
      // a swatch: a disc of one colour with a soft rim
      [](int x, int y) {
        const float dx = float(x - 18) / 18, dy = float(y - 4) / 4.5f, d = dx * dx + dy * dy;
        return d < 0.6f ? argb(255, 200, 30, 90) : d < 1 ? argb(std::uint32_t(250 * (1 - d)), 200, 30, 90) : 0u;
      },
      // stretches of one colour, 7, 8 and 9 pixels long in turn, each row shifted
      [](int x, int y) {
        const int i = (x + y) % 24, stretch = i < 7 ? 0 : i < 15 ? 1 : 2;
        return argb(255, std::uint32_t(stretch * 90), std::uint32_t((x + y) / 24 * 50), 7);
      },
      // one colour inside copied edges, a single odd pixel in the middle of some rows
      [](int x, int y) {
        if (x < 3 || x >= 34) return argb(255, std::uint32_t(x * 6), std::uint32_t(y * 20), 9);
        return x == 18 && y % 2 ? argb(255, 1, 1, 1) : argb(255, 250, 250, 250);
      },
  };
  Pixels target(std::size_t(tw) * th);
  for (std::size_t i = 0; i < target.size(); ++i) target[i] = argb(200 + i % 56, i * 3 & 255, i * 5 & 255, i & 255);
  struct Placement {
    SDL_Point at;
    SDL_Rect clip;
  } placements[] = {{{0, 0}, {0, 0, tw, th}}, {{13, 5}, {0, 0, tw, th}}, {{-5, -2}, {0, 0, tw, th}},
                    {{30, 14}, {0, 0, tw, th}}, {{7, 3}, {10, 4, 21, 5}}, {{7, 3}, {50, 0, 10, 20}}};
  for (std::size_t k = 0; k < std::size(patterns); ++k) {
    Pixels pixels(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) pixels[std::size_t(y * w + x)] = patterns[k](x, y);
    }
    RunImage image;
    image.reset(w, h);
    image.write({0, 0, w, h}, pixels.data());
    for (const Placement& p : placements) {
      for (const int mirror : {0, 1, 2, 3}) {
        const bool mx = mirror & 1, my = mirror & 2;
        const Pixels want = sdl_blend(mirrored(pixels, w, h, mx, my), w, h, target, tw, th, p.at, p.clip);
        EXPECT_EQ(run_blend(image, target, tw, th, p.at, p.clip, mx, my), want)
            << "pattern " << k << " at " << p.at.x << "," << p.at.y << " mirrored " << mirror;
      }
    }
  }
}

// Opaque pixels of one colour are filled, not copied, where eight or more of them stand together;
// shorter ones are copied, and shorter opaque or see-through stretches are blended.
TEST(RunImage, OpaqueStretchesOfOneColourAreCutAsSolidRuns) {
  using Run = RunImage::Run;
  const std::uint32_t a = argb(255, 10, 20, 30), b = argb(255, 10, 20, 31);
  auto stretch = [](std::uint32_t pixel, int n) { return Pixels(std::size_t(n), pixel); };
  auto join = [](std::initializer_list<Pixels> parts) {
    Pixels out;
    for (const Pixels& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  Pixels gradient;
  for (std::uint32_t i = 0; i < 40; ++i) gradient.push_back(argb(255, i, 0, 0));
  struct Case {
    const char* what;
    Pixels row;
    std::vector<RunImage::Span> spans;
  } cases[] = {
      {"one colour", stretch(a, 40), {{Run::Solid, 0, 40}}},
      {"two colours", join({stretch(a, 20), stretch(b, 20)}), {{Run::Solid, 0, 20}, {Run::Solid, 20, 40}}},
      {"every pixel its own", gradient, {{Run::Copy, 0, 40}}},
      {"too short to fill, then long enough", join({stretch(a, 7), stretch(b, 33)}),
       {{Run::Copy, 0, 7}, {Run::Solid, 7, 40}}},
      {"one odd pixel inside", join({stretch(a, 15), stretch(b, 1), stretch(a, 24)}),
       {{Run::Solid, 0, 15}, {Run::Copy, 15, 16}, {Run::Solid, 16, 40}}},
      {"a swatch between clear and soft edges",
       join({stretch(0, 10), stretch(argb(90, 1, 2, 3), 2), stretch(a, 16), stretch(argb(90, 1, 2, 3), 2), stretch(0, 10)}),
       {{Run::Skip, 0, 10}, {Run::Blend, 10, 12}, {Run::Solid, 12, 28}, {Run::Blend, 28, 30}, {Run::Skip, 30, 40}}},
      {"opaque too short to stand alone", join({stretch(0, 16), stretch(a, 5), stretch(0, 19)}),
       {{Run::Skip, 0, 16}, {Run::Blend, 16, 21}, {Run::Skip, 21, 40}}},
  };
  for (const Case& c : cases) {
    RunImage image;
    image.reset(int(c.row.size()), 1);
    image.write({0, 0, int(c.row.size()), 1}, c.row.data());
    const std::vector<RunImage::Span> got = image.spans(0);
    ASSERT_EQ(got.size(), c.spans.size()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].run, c.spans[i].run) << c.what << ", run " << i;
      EXPECT_EQ(got[i].start, c.spans[i].start) << c.what << ", run " << i;
      EXPECT_EQ(got[i].end, c.spans[i].end) << c.what << ", run " << i;
    }
  }
}

// The opaque areas hold copied and filled runs alike: a panel with a copied rim and a flat inside
// is opaque all over; with round corners, the rows and the columns between the corners are.
TEST(RunImage, TheOpaqueAreasHoldFilledAndCopiedRunsAlike) {
  constexpr int w = 40, h = 20;
  const std::function<std::uint32_t(int, int)> rimmed = [](int x, int y) {
    const bool rim = x < 2 || x >= w - 2 || y < 2 || y >= h - 2;
    return rim ? argb(255, std::uint32_t(x * 5), std::uint32_t(y * 9), 1) : argb(255, 250, 250, 250);
  };
  const SDL_Rect none{0, 0, 0, 0};
  struct Case {
    const char* what;
    std::function<std::uint32_t(int, int)> pixel;
    SDL_Rect rows, columns;
  } cases[] = {
      {"a flat panel with a copied rim", rimmed, {0, 0, w, h}, none},
      {"round corners", [&](int x, int y) {
         const bool corner = (x < 4 || x >= w - 4) && (y < 4 || y >= h - 4);
         return corner ? 0u : rimmed(x, y);
       }, {0, 4, w, h - 8}, {4, 0, w - 8, h}},
      {"a see-through middle row", [&](int x, int y) { return y == 9 ? 0u : rimmed(x, y); }, {0, 10, w, 10}, none},
      {"a see-through left edge", [&](int x, int y) { return x == 0 ? 0u : rimmed(x, y); }, none, {1, 0, w - 1, h}},
      {"nothing opaque", [](int, int) { return argb(200, 1, 1, 1); }, none, none},
  };
  auto same = [](const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
  for (const Case& c : cases) {
    Pixels pixels(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) pixels[std::size_t(y * w + x)] = c.pixel(x, y);
    }
    RunImage image;
    image.reset(w, h);
    image.write({0, 0, w, h}, pixels.data());
    const auto [rows, columns] = image.opaque_areas();
    EXPECT_TRUE(same(rows, c.rows)) << c.what << ": rows " << rows.x << "," << rows.y << " " << rows.w << "x" << rows.h;
    EXPECT_TRUE(same(columns, c.columns))
        << c.what << ": columns " << columns.x << "," << columns.y << " " << columns.w << "x" << columns.h;
  }
}

// A write into part of the image cuts the rows it reaches again: what was opaque becomes skipped.
TEST(RunImage, APartialWriteCutsItsRowsAgain) {
  constexpr int w = 40, h = 3;
  Pixels opaque(std::size_t(w) * h, argb(255, 1, 2, 3));
  RunImage image;
  image.reset(w, h);
  EXPECT_EQ(image.spans(0).size(), 1u);
  EXPECT_EQ(image.spans(0)[0].run, RunImage::Run::Skip);
  image.write({0, 0, w, h}, opaque.data());
  const Pixels clear(20 * 1, 0u);
  image.write({10, 1, 20, 1}, clear.data());
  const auto row0 = image.spans(0), row1 = image.spans(1);
  ASSERT_EQ(row0.size(), 1u);
  EXPECT_EQ(row0[0].run, RunImage::Run::Solid);
  ASSERT_EQ(row1.size(), 3u);
  EXPECT_EQ(row1[0].run, RunImage::Run::Solid);
  EXPECT_EQ(row1[1].run, RunImage::Run::Skip);
  EXPECT_EQ(row1[1].start, 10);
  EXPECT_EQ(row1[1].end, 30);
  EXPECT_EQ(row1[2].run, RunImage::Run::Solid);
  Pixels target(std::size_t(w) * h, argb(255, 9, 9, 9));
  const Pixels drawn = run_blend(image, target, w, h, {0, 0}, {0, 0, w, h}, false, false);
  EXPECT_EQ(drawn[std::size_t(w + 15)], argb(255, 9, 9, 9));
  EXPECT_EQ(drawn[std::size_t(w + 5)], argb(255, 1, 2, 3));
}

}  // namespace
}  // namespace platform
