/*
 * Draws flags and badges from a JSON description and encodes them as PNG bytes. draw_picture
 * chooses the canvas size and the drawing function by the description's kind. Each drawing
 * function paints layers in order, later ones over earlier ones, by handing fill a colour and a
 * predicate that tells whether a point lies in the shape. fill asks coverage what share of a pixel
 * the predicate holds for and blends the colour by that share, which smooths slanted and curved
 * edges. No state is kept between pictures.
 */
#include "devserver/pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string_view>

#include "devserver/log.h"
#include "platform/image/image.h"
#include "platform/image/png_codec.h"

namespace devserver {
namespace {

using platform::Image;
using platform::Json;
using platform::Rgba32;

// Shapes are tested in a top-down coordinate space of pixels: x to the right, y downwards.
using Inside = std::function<bool(double x, double y)>;

// Samples per axis, so an edge pixel gets 4 * 4 = 16 samples and its coverage moves in steps of
// 1/16.
constexpr int kSubsamples = 4;
constexpr int kFlagWidth = 96, kFlagHeight = 64, kBadgeSide = 128;

// Accepts exactly "#RRGGBB", so "#DA251D" gives 218, 37, 29; other text becomes opaque black. The
// check comes before the first call of channel, so std::stoi is never given a non-hex digit, on
// which it could throw.
Rgba32 parse_colour(const std::string& hex) {
  auto channel = [&](std::size_t at) -> std::uint8_t {
    return at + 2 <= hex.size() ? std::uint8_t(std::stoi(hex.substr(at, 2), nullptr, 16)) : 0;
  };
  if (hex.size() != 7 || hex[0] != '#' ||
      hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
    return {0, 0, 0, 255};
  }
  return {channel(1), channel(3), channel(5), 255};
}

// The share of a pixel that the shape covers. Five probes decide most pixels, which lie wholly
// inside or outside; only pixels on an edge are sampled on the full grid.
double coverage(int x, int y, const Inside& inside) {
  const bool centre = inside(x + 0.5, y + 0.5);
  // The corner probes sit 0.05 inside the pixel. An edge that runs exactly along the pixel's
  // border therefore leaves all five probes equal, and the grid is skipped.
  if (inside(x + 0.05, y + 0.05) == centre && inside(x + 0.95, y + 0.05) == centre &&
      inside(x + 0.05, y + 0.95) == centre && inside(x + 0.95, y + 0.95) == centre) {
    return centre ? 1.0 : 0.0;
  }
  int hits = 0;
  for (int sy = 0; sy < kSubsamples; ++sy) {
    for (int sx = 0; sx < kSubsamples; ++sx) {
      // Samples lie in the middle of each cell, at offsets 0.125, 0.375, 0.625 and 0.875. A shape
      // that begins halfway across the pixel gets 8 hits of 16, a coverage of 0.5.
      hits += inside(x + (sx + 0.5) / kSubsamples, y + (sy + 0.5) / kSubsamples);
    }
  }
  return double(hits) / (kSubsamples * kSubsamples);
}

// Paints `colour` over the pixels of the box that the shape covers, blended by coverage.
void fill(Image& image, Rgba32 colour, double x0, double y0, double x1, double y1,
          const Inside& inside) {
  // Rounding outwards keeps pixels that the box only partly touches, and clamping lets a box reach
  // beyond the image. The box must enclose the shape, since nothing outside it is painted.
  const int left = std::max(0, int(std::floor(x0))), right = std::min(image.width(), int(std::ceil(x1)));
  const int top = std::max(0, int(std::floor(y0))), bottom = std::min(image.height(), int(std::ceil(y1)));
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      // The colour's own alpha scales the coverage, so a fully covered pixel with alpha 40 is
      // blended at 40/255, about 0.16.
      const double cover = coverage(x, y, inside) * colour.a / 255.0;
      if (cover == 0) continue;
      // Shapes count rows from the top but the image counts them from the bottom: in a picture 64
      // high, y = 0 is row 63.
      const int row = image.height() - 1 - y;
      const Rgba32 under = image.get_pixel32(x, row);
      auto mix = [&](std::uint8_t a, std::uint8_t b) {
        return std::uint8_t(std::lround(a * cover + b * (1 - cover)));
      };
      // Blends towards 255, so a pixel that is already opaque stays opaque whatever the coverage.
      const auto alpha = std::uint8_t(std::lround(255 * cover + under.a * (1 - cover)));
      image.set_pixel32(x, row, {mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b), alpha});
    }
  }
}

void fill_all(Image& image, Rgba32 colour, const Inside& inside) {
  fill(image, colour, 0, 0, image.width(), image.height(), inside);
}

void draw_stripes(Image& image, const Json& d) {
  const Json& colours = d.value("colors", Json::array());
  const Json& weights = d.value("weights", Json::array());
  const bool vertical = d.value("direction", "horizontal") == "vertical";
  double total = 0;
  // A colour without a weight counts as 1, and surplus weights are ignored. The loop below must
  // apply the same rule, or the stripes would not add up to the full length.
  for (std::size_t i = 0; i < colours.size(); ++i) total += i < weights.size() ? weights[i].get<double>() : 1.0;
  double start = 0;
  const double length = vertical ? image.width() : image.height();
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const double weight = i < weights.size() ? weights[i].get<double>() : 1.0;
    // Weights 2, 1, 1 on a height of 64 give a total of 4 and stripes from 0 to 32, 32 to 48 and
    // 48 to 64.
    const double a = start / total * length, b = (start + weight) / total * length;
    fill_all(image, parse_colour(colours[i].get<std::string>()), [=](double x, double y) {
      const double t = vertical ? x : y;
      // Half-open, so a point on a shared border belongs to the later stripe alone.
      return t >= a && t < b;
    });
    start += weight;
  }
}

// A five-pointed star as a polygon of ten corners, tested by the even-odd rule.
Inside star(double cx, double cy, double outer) {
  std::array<std::pair<double, double>, 10> corners;
  for (int i = 0; i < 10; ++i) {
    // Even corners are the tips and odd ones the notches; 0.382 is the ratio of a regular
    // five-pointed star, whose edges line up across the notches.
    const double radius = i % 2 == 0 ? outer : outer * 0.382;
    // Starts straight up, because y grows downwards, and moves on by 36 degrees per corner.
    const double angle = -M_PI / 2 + i * M_PI / 5;
    corners[i] = {cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
  }
  return [corners](double x, double y) {
    bool in = false;
    // j trails i by one and starts at the last corner, so the edge that closes the polygon is
    // tested too.
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const auto [xi, yi] = corners[i];
      const auto [xj, yj] = corners[j];
      // The first condition holds only for an edge whose ends lie on different sides of the height
      // y, which also rules out a division by zero. Each such edge to the right of the point flips
      // the result.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
}

void draw_star_flag(Image& image, const Json& d) {
  fill_all(image, parse_colour(d.value("background", "#DA251D")), [](double, double) { return true; });
  // On a 96 by 64 flag the star is centred at (48, 32) with an outer radius of 20.48.
  const double cx = image.width() / 2.0, cy = image.height() / 2.0, r = image.height() * 0.32;
  fill(image, parse_colour(d.value("color", "#FFFF00")), cx - r, cy - r, cx + r, cy + r, star(cx, cy, r));
}

// Blue field, white and red diagonals, white and red cross.
void draw_union_flag(Image& image) {
  const double w = image.width(), h = image.height(), diagonal = std::hypot(w, h);
  auto near_diagonals = [=](double width) {
    return [=](double x, double y) {
      // Dividing by the diagonal's length turns each expression into the perpendicular distance
      // from a diagonal; w - x mirrors the first to give the second. `width` is measured to either
      // side of the line, so 6.4 paints a band 12.8 wide.
      return std::abs(h * x - w * y) / diagonal < width || std::abs(h * (w - x) - w * y) / diagonal < width;
    };
  };
  auto near_cross = [=](double width) {
    return [=](double x, double y) { return std::abs(x - w / 2) < width || std::abs(y - h / 2) < width; };
  };
  fill_all(image, {1, 33, 105, 255}, [](double, double) { return true; });
  // The order matters: each red band is narrower than the white one beneath it, and the cross must
  // come after the diagonals to cover their meeting point.
  fill_all(image, {255, 255, 255, 255}, near_diagonals(h * 0.1));
  fill_all(image, {200, 16, 46, 255}, near_diagonals(h * 0.035));
  fill_all(image, {255, 255, 255, 255}, near_cross(h * 0.17));
  fill_all(image, {200, 16, 46, 255}, near_cross(h * 0.1));
}

// Letters of 5 by 7 cells.
const char* glyph(char c) {
  // Each string lists its cells row by row from the top, '#' being painted. Characters without a
  // case give null, which draw_letters has to check.
  switch (c) {
    case 'A': return ".###.#...##...#######...##...##...#";
    case 'B': return "####.#...##...#####.#...##...#####.";
    case 'C': return ".####.#...#....#....#.....#....####";
    case 'D': return "####.#...##...##...##...##...#####.";
    case 'E': return "######....#....####.#....#....#####";
    case 'F': return "######....#....####.#....#....#....";
    case 'H': return "#...##...##...#######...##...##...#";
    case 'I': return ".###...#....#....#....#....#...###.";
    case 'J': return "..###...#....#....#....##...#.###..";
    case 'K': return "#...##..#.#.#..##...#.#..#..#.#...#";
    case 'L': return "#....#....#....#....#....#....#####";
    case 'M': return "#...###.###.#.##...##...##...##...#";
    case 'N': return "#...###..##.#.##..###...##...##...#";
    case 'O': return ".###.#...##...##...##...##...#.###.";
    case 'P': return "####.#...##...#####.#....#....#....";
    case 'R': return "####.#...##...#####.#.#..#..#.#...#";
    case 'S': return ".#####....#.....###.....#....#####.";
    case 'T': return "#####..#....#....#....#....#....#..";
    case 'V': return "#...##...##...##...##...#.#.#...#..";
    case 'W': return "#...##...##...##.#.##.#.###.###...#";
    case 'X': return "#...##...#.#.#...#...#.#.#...##...#";
    case '@': return ".###.#...##.###.#.##.###.#.....###.";
    default: return nullptr;
  }
}

void draw_letters(Image& image, std::string_view letters, Rgba32 colour) {
  const int count = int(letters.size());
  if (count == 0) return;
  // The letters take up to half the height, and less when there are several. On a badge of 128,
  // one letter gets cells of 9 pixels (64 / 7 = 9.14) and two get 6 (9.14 / 1.4 = 6.53).
  const double cell = std::floor(image.height() * 0.5 / 7 / std::max(1.0, count * 0.7));
  const double glyph_width = 5 * cell, gap = cell;
  const double total = count * glyph_width + (count - 1) * gap;
  const double left = (image.width() - total) / 2, top = (image.height() - 7 * cell) / 2;
  for (int i = 0; i < count; ++i) {
    const char* cells = glyph(letters[i]);
    // A character without a glyph still keeps its place, as the positions depend on i alone.
    if (!cells) continue;
    const double x0 = left + i * (glyph_width + gap);
    fill(image, colour, x0, top, x0 + glyph_width, top + 7 * cell, [=](double x, double y) {
      const int column = int((x - x0) / cell), row = int((y - top) / cell);
      // fill widens the box to whole pixels, so a sample can fall past the last column or row; the
      // range check keeps the index within the glyph's 35 cells.
      return column >= 0 && column < 5 && row >= 0 && row < 7 && cells[row * 5 + column] == '#';
    });
  }
}

void draw_badge(Image& image, const Json& d) {
  // With a radius of half the side the inner square shrinks to a point, so the same test yields a
  // circle.
  const double side = image.width(), radius = d.value("shape", "rounded") == "circle" ? side / 2 : side * 0.22;
  const Rgba32 background = parse_colour(d.value("background", "#888888"));
  // A rounded square: inside when the point is within `radius` of the inner square.
  fill_all(image, background, [=](double x, double y) {
    // dx and dy are the distances outside the inner square, 0 within its span. With a radius of
    // 28.16, the point (10, 10) gives 18.16 twice and is inside; (2, 2) gives 26.16 twice and is
    // outside.
    const double dx = std::max({radius - x, 0.0, x - (side - radius)});
    const double dy = std::max({radius - y, 0.0, y - (side - radius)});
    return dx * dx + dy * dy <= radius * radius;
  });
  // A lighter band across the top half gives the badge some depth.
  fill_all(image, {255, 255, 255, 40}, [=](double x, double y) {
    const double dx = std::max({radius - x, 0.0, x - (side - radius)});
    const double dy = std::max({radius - y, 0.0, y - (side - radius)});
    // Repeats the badge's outline test so that the band does not spill over the rounded corners.
    return y < side * 0.45 && dx * dx + dy * dy <= radius * radius;
  });
  draw_letters(image, d.value("letter", ""), {255, 255, 255, 255});
}

}  // namespace

std::vector<std::uint8_t> draw_picture(const Json& d) {
  // A description that is not an object gets an empty kind and ends in the unknown branch instead
  // of being searched for keys.
  const std::string kind = d.is_object() ? d.value("kind", "") : "";
  const bool is_badge = kind == "badge";
  Image image(is_badge ? kBadgeSide : kFlagWidth, is_badge ? kBadgeSide : kFlagHeight);
  if (kind == "stripes") draw_stripes(image, d);
  else if (kind == "star_flag") draw_star_flag(image, d);
  else if (kind == "union_flag") draw_union_flag(image);
  else if (is_badge) draw_badge(image, d);
  else {
    log("pictures: unknown picture kind " + printable(kind));
    return {};
  }
  return platform::encode_png(image);
}

}  // namespace devserver
