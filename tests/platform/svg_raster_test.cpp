/*
 * Renders small SVG drawings and checks chosen pixels, element bounds, reported sizes and the log
 * lines left by failures. One drawing on a 100 by 100 viewBox serves the rendering tests, so
 * expected pixels can be worked out by hand. Drawing y runs down while image rows count up from
 * the bottom, so a shape near the top is looked for in the high rows. Some tests use the one-call
 * functions; others parse a document once and compare several results from it. Where a log line is
 * expected, the LogCapture is made before the call that should fail.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/svg_raster.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using testsupport::LogCapture;

// The span points into the text and copies nothing, so the string behind it must outlive the span.
std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A red square over the left half; a half-transparent blue dot in the top-right quarter, placed by
// its group's transform.
constexpr std::string_view kDrawing = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <rect id="red" x="0" y="0" width="50" height="100" fill="#ff0000"/>
  <g transform="translate(50 0)">
    <circle id="dot" cx="25" cy="25" r="15" fill="#0000ff" fill-opacity="0.5"/>
  </g>
</svg>)svg";

// Matches part of a line, so a case need only name the words that matter. With no lines captured
// it is false, so a failure that logs nothing fails the test.
bool any_line_has(const LogCapture& log, std::string_view text) {
  for (const auto& line : log.lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// At 20 pixels each pixel covers 5 drawing units. The dot's centre, (75, 25) after the group's
// shift, lands in column 75 / 5 = 15 and 25 / 5 = 5 rows below the top, which is row 15 from the
// bottom.
TEST(SvgRaster, WholeDocumentHasStraightAlphaAndBottomRowFirst) {
  auto image = render_svg(bytes_of(kDrawing), 20, 20);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width(), 20);
  ASSERT_EQ(image->height(), 20);
  EXPECT_EQ(image->get_pixel32(2, 2), (Rgba32{255, 0, 0, 255}));
  EXPECT_EQ(image->get_pixel32(9, 19), (Rgba32{255, 0, 0, 255}));
  // The dot is near the top of the drawing, so near the last rows of the image.
  const Rgba32 dot = image->get_pixel32(15, 15);
  EXPECT_EQ(dot.b, 255) << "colour un-premultiplied";
  EXPECT_EQ(dot.r, 0);
  // Half opacity is 127.5 of 255, so rounding either way has to pass.
  EXPECT_NEAR(dot.a, 128, 2);
  // The dot covers drawing y 10 to 40, which is rows 12 to 17 from the bottom. Without the flip it
  // would sit in rows 2 to 7, and this pixel would be blue.
  EXPECT_EQ(image->get_pixel32(15, 4).a, 0) << "rows not flipped";
}

TEST(SvgRaster, AntiAliasedEdgeKeepsItsColour) {
  // At 15 pixels the square's right edge falls in the middle of column 7.
  auto image = render_svg(bytes_of(kDrawing), 15, 15);
  ASSERT_TRUE(image);
  // The edge at 50 units falls at 50 * 15 / 100 = 7.5, so half of column 7 is covered. Straight
  // alpha keeps red at 255 there; premultiplied red would be about 128.
  const Rgba32 edge = image->get_pixel32(7, 3);
  EXPECT_NEAR(edge.a, 128, 20);
  EXPECT_NEAR(edge.r, 255, 1) << "premultiplied colour left in";
  EXPECT_EQ(edge.g, 0);
  EXPECT_EQ(image->get_pixel32(6, 3), (Rgba32{255, 0, 0, 255}));
  EXPECT_EQ(image->get_pixel32(8, 3).a, 0);
}

TEST(SvgRaster, LayerRendersOnlyThatElementWhereTheDocumentPutsIt) {
  auto whole = render_svg(bytes_of(kDrawing), 20, 20);
  auto dot = render_svg(bytes_of(kDrawing), 20, 20, "dot");
  ASSERT_TRUE(whole);
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->get_pixel32(2, 2).a, 0) << "the red square was drawn too";
  // The layer must match the whole rendering exactly here, since nothing else is drawn over or
  // under the dot.
  EXPECT_EQ(dot->get_pixel32(15, 15), whole->get_pixel32(15, 15));
  // Without the group's shift of 50 the circle would be centred at x 25, which is column 5.
  EXPECT_EQ(dot->get_pixel32(5, 15).a, 0) << "the group's transform was lost";
}

TEST(SvgRaster, AreaMatchesTheSameBlockOfTheFullRendering) {
  auto document = SvgDocument::parse(bytes_of(kDrawing));
  ASSERT_TRUE(document);
  auto full = document->render(40, 40);
  // At 40 pixels the red square ends at column 20 and the dot starts at column 24, so this block
  // of columns 15 to 26 holds part of both. A wrong offset or flip then shows up as a differing
  // pixel. Its y counts from the bottom, like the image rows.
  const IntRect block{15, 22, 12, 9};
  auto area = document->render_area(40, 40, block);
  ASSERT_TRUE(full);
  ASSERT_TRUE(area);
  ASSERT_EQ(area->width(), block.w);
  ASSERT_EQ(area->height(), block.h);
  for (int y = 0; y < block.h; ++y)
    for (int x = 0; x < block.w; ++x)
      ASSERT_EQ(area->get_pixel32(x, y), full->get_pixel32(block.x + x, block.y + y))
          << "at " << x << "," << y;
}

// With or without a width and height on the document, and at sizes that use a coarse probe.
TEST(SvgRaster, ElementBoundsHoldTheInkInBottomLeftPixels) {
  // Replacing zero characters inserts the attributes in front of viewBox. The shape stays square,
  // so both documents must give the same positions.
  const std::string sized = std::string(kDrawing).replace(
      kDrawing.find("viewBox"), 0, "width=\"400\" height=\"400\" ");
  for (const std::string& svg : {std::string(kDrawing), sized}) {
    auto document = SvgDocument::parse(bytes_of(svg));
    ASSERT_TRUE(document);
    for (int size : {100, 333, 1000}) {
      SCOPED_TRACE(std::to_string(size) + (svg == sized ? " sized" : ""));
      auto bounds = document->element_bounds(size, size, "dot");
      auto rendered = document->render(size, size, "dot");
      ASSERT_TRUE(bounds);
      ASSERT_TRUE(rendered);
      // The real ink comes from rendering the element alone, which gives the bounds something
      // independent to be checked against.
      const IntRect ink = alpha_bounds(*rendered);
      // The dot spans x 60..90 and, from the bottom, y 60..90 of 100.
      EXPECT_NEAR(ink.x, 0.6 * size, 1);
      EXPECT_NEAR(ink.y, 0.6 * size, 1);
      // The bounds may be larger than the ink but must never cut into it, so the near sides are
      // compared with "at most" and the far sides with "at least".
      EXPECT_LE(bounds->x, ink.x);
      EXPECT_LE(bounds->y, ink.y);
      EXPECT_GE(bounds->x + bounds->w, ink.x + ink.w);
      EXPECT_GE(bounds->y + bounds->h, ink.y + ink.h);
      // Caps the slack at 12 pixels in all per axis, whatever the image size; otherwise bounds of
      // the whole image would pass.
      EXPECT_LE(bounds->w, ink.w + 12) << "far larger than the ink";
      EXPECT_LE(bounds->h, ink.h + 12) << "far larger than the ink";
    }
  }
  auto document = SvgDocument::parse(bytes_of(kDrawing));
  LogCapture log;
  EXPECT_FALSE(document->element_bounds(100, 100, "nothing_here"));
}

TEST(SvgRaster, AlphaBoundsFindTheInk) {
  Image image(8, 6);
  EXPECT_TRUE(alpha_bounds(image).empty());
  // Black with alpha 1 still counts as ink, so the test is on alpha alone and starts just above
  // zero.
  image.set_pixel32(2, 1, {0, 0, 0, 1});
  image.set_pixel32(5, 4, {9, 9, 9, 200});
  // Both end pixels are included: columns 2 to 5 make a width of 4, and rows 1 to 4 a height of 4.
  EXPECT_EQ(alpha_bounds(image), (IntRect{2, 1, 4, 4}));
}

TEST(SvgRaster, FailuresGiveNothingAndALogLine) {
  // One bad input and a piece of the log line it must leave. The name only labels a failed check.
  struct Case {
    std::string name;
    std::string_view svg;
    int width, height;
    std::string_view id;
    std::string_view logged;
  };
  const std::vector<Case> cases = {
      {"unknown id", kDrawing, 20, 20, "missing", "no element with id \"missing\""},
      {"malformed", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect", 20, 20, "", "cannot parse"},
      {"not svg at all", "hello", 20, 20, "", "cannot parse"},
      {"empty", "", 20, 20, "", "no data"},
      {"zero width", kDrawing, 0, 20, "", "cannot render at 0x20"},
      {"too large", kDrawing, 20, 100000, "", "cannot render at 20x100000"},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps a line logged by one from satisfying the next.
    LogCapture log;
    EXPECT_FALSE(render_svg(bytes_of(c.svg), c.width, c.height, c.id)) << c.name;
    EXPECT_TRUE(any_line_has(log, c.logged)) << c.name;
  }
}

TEST(SvgRaster, AreaOutsideTheImageIsRefused) {
  auto document = SvgDocument::parse(bytes_of(kDrawing));
  ASSERT_TRUE(document);
  // The first area starts left of the image, the second ends at 16 + 5 = 21 in a 20-pixel width,
  // and the third has no width. An empty area is refused with the same message as one that sticks
  // out.
  for (IntRect area : {IntRect{-1, 0, 5, 5}, IntRect{16, 0, 5, 5}, IntRect{0, 0, 0, 5}}) {
    LogCapture log;
    EXPECT_FALSE(document->render_area(20, 20, area));
    EXPECT_TRUE(any_line_has(log, "outside the image"));
  }
}

TEST(SvgRaster, HasElement) {
  EXPECT_TRUE(svg_has_element(bytes_of(kDrawing), "dot"));
  EXPECT_TRUE(svg_has_element(bytes_of(kDrawing), "red"));
  EXPECT_FALSE(svg_has_element(bytes_of(kDrawing), "blue"));
  // An empty id names no element, even though the document has elements without an id.
  EXPECT_FALSE(svg_has_element(bytes_of(kDrawing), ""));
  LogCapture log;
  // Data that cannot be parsed answers "no" rather than throwing.
  EXPECT_FALSE(svg_has_element(bytes_of("<svg"), "dot"));
}

// Width and height win when they are given: 40 by 30, not 8 by 6. Otherwise the viewBox's last two
// numbers are used and its 5 5 origin is ignored. With neither there is no size at all, rather
// than zero.
TEST(SvgRaster, SizeFromAttributesElseViewBox) {
  struct Case {
    std::string_view svg;
    std::optional<Vec2> size;
  };
  const std::vector<Case> cases = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" viewBox="0 0 8 6"/>)",
       Vec2{40, 30}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="5 5 96 64"/>)", Vec2{96, 64}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg"/>)", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(svg_size(bytes_of(c.svg)), c.size) << c.svg;
}

}  // namespace
}  // namespace platform
