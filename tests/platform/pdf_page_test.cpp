// The printed page, read back as a printer would: its paper size by pdfinfo, its pixels by pdftoppm
// (poppler), and the PDF's own objects for whether the lines stayed vectors.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/pdf_page.h"
#include "platform/image/png_codec.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

// The span points into the text without copying it, so the text must outlive the span; kPicture
// does, being a literal.
std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A square outline touching the drawing's edges, inside a "lines" group beside a filled region
// that must not be printed.
constexpr std::string_view kPicture = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="100" height="100">
  <g id="regions"><rect x="10" y="10" width="80" height="80" fill="#00ff00"/></g>
  <g id="lines"><rect x="2" y="2" width="96" height="96" fill="none" stroke="#000" stroke-width="4"/></g>
</svg>)svg";

struct Page {
  std::string info;  // what pdfinfo says
  // Null when there is no decoded image, so tests check it before reading pixels.
  std::shared_ptr<Image> pixels;
  std::string pdf;
};

Page read_back(const std::vector<std::uint8_t>& pdf) {
  testsupport::TempDir dir;
  const auto file = dir / "page.pdf";
  // The stream is a temporary that closes at the end of this statement. The file is therefore
  // flushed before pdfinfo opens it; a named stream would still be open then.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(pdf.data()), std::streamsize(pdf.size()));
  Page page{testsupport::run_program({"pdfinfo", file.string()}).out, nullptr, {pdf.begin(), pdf.end()}};
  // With -singlefile the output is page.png, without a page number in its name. At 36 dots per
  // inch one pixel is two points.
  testsupport::run_program({"pdftoppm", "-r", "36", "-png", "-singlefile", file.string(), (dir / "page").string()});
  std::ifstream png(dir / "page.png", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
  page.pixels = decode_png(bytes);
  return page;
}

// The smallest block holding every dark pixel.
IntRect dark_bounds(const Image& image) {
  // The bounds start inside out, so the first dark pixel sets all four. Rows count upwards from
  // the bottom, which makes the smallest y the bottom edge.
  int left = image.width(), right = -1, bottom = image.height(), top = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (const Rgba32 c = image.get_pixel32(x, y); c.r < 96 && c.g < 96 && c.b < 96) {
        left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
      }
  // Without a dark pixel right is still -1 and the block is empty. Otherwise both edges are
  // inclusive, hence the + 1: columns 18 to 20 are 3 wide.
  return right < 0 ? IntRect{} : IntRect{left, bottom, right - left + 1, top - bottom + 1};
}

TEST(PdfPage, ThePaperFollowsTheLocale) {
  struct Case {
    std::string_view locale;
    PaperSize paper;
  };
  // The territory decides, even with an encoding or modifier after it. Names without a known
  // territory, the empty one among them, fall back to A4.
  for (const Case& c : {Case{"en_US.UTF-8", kPaperLetter}, Case{"es_MX", kPaperLetter}, Case{"fr_CA.UTF-8@euro", kPaperLetter},
                        Case{"en_GB.UTF-8", kPaperA4}, Case{"de_DE.UTF-8", kPaperA4}, Case{"vi_VN", kPaperA4},
                        Case{"C.UTF-8", kPaperA4}, Case{"POSIX", kPaperA4}, Case{"", kPaperA4}, Case{"nonsense", kPaperA4}}) {
    EXPECT_EQ(paper_of_locale(c.locale), c.paper) << c.locale;
  }
}

TEST(PdfPage, ABlankPageHasTheLinesAsVectorsCentredAsLargeAsTheMarginsAllow) {
  const auto svg = SvgDocument::parse(bytes_of(kPicture));
  ASSERT_TRUE(svg);
  const auto pdf = pdf_page({1024, 1024, nullptr, &*svg, "lines", nullptr}, kPaperA4, "Square");
  ASSERT_FALSE(pdf.empty());
  const Page page = read_back(pdf);
  // A4 is 210 x 297 mm; at 72 points to 25.4 mm that is 595.276 x 841.89.
  EXPECT_NE(page.info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << page.info;
  EXPECT_NE(page.info.find("Square"), std::string::npos) << "the title";
  EXPECT_EQ(page.pdf.find("/Subtype /Image"), std::string::npos) << "no raster in a blank page of an SVG picture";
  ASSERT_TRUE(page.pixels);
  // At 36 dpi the A4 page is 298 x 421 pixels; the 12.7 mm margins are 18 pixels.
  const IntRect ink = dark_bounds(*page.pixels);
  EXPECT_NEAR(ink.x, 18, 2);
  EXPECT_NEAR(page.pixels->width() - ink.x - ink.w, 18, 2);
  // The width is the tighter side: 298 - 36 leaves about 262 pixels for the square. The 421 pixels
  // of height leave about 80 above and below it, so only the centre can be checked here.
  EXPECT_NEAR(ink.y + ink.h / 2.0, page.pixels->height() / 2.0, 2) << "centred up and down";
  EXPECT_NEAR(ink.w, ink.h, 2) << "a square stays square";
  const Rgba32 middle = page.pixels->get_pixel32(page.pixels->width() / 2, page.pixels->height() / 2);
  // The green region has no red in it, so a high red value at the centre means bare paper.
  EXPECT_GT(middle.r, 240) << "the regions' colours are not printed";
}

TEST(PdfPage, AColouredPageLaysTheColoursUnderTheLines) {
  const auto svg = SvgDocument::parse(bytes_of(kPicture));
  ASSERT_TRUE(svg);
  Image colours(64, 64);
  colours.fill({0, 0, 64, 64}, {255, 255, 255, 255});
  // Rows count upwards here too, so the rows from 32 on are the upper half.
  colours.fill({0, 32, 64, 32}, {220, 30, 30, 255});  // the top half red
  const auto pdf = pdf_page({1024, 1024, &colours, &*svg, "lines", nullptr}, kPaperLetter, "");
  const Page page = read_back(pdf);
  EXPECT_NE(page.info.find("612 x 792 pts (letter)"), std::string::npos) << page.info;
  EXPECT_NE(page.pdf.find("/Subtype /Image"), std::string::npos);
  ASSERT_TRUE(page.pixels);
  // The red fill is not dark, as its red is well above 96, so the bounds still come from the black
  // outline alone.
  const IntRect ink = dark_bounds(*page.pixels);
  // Three quarters of the way up lies in the red half and one quarter in the white half; an image
  // placed upside down would swap the two.
  const Rgba32 upper = page.pixels->get_pixel32(ink.x + ink.w / 2, ink.y + ink.h * 3 / 4);
  const Rgba32 lower = page.pixels->get_pixel32(ink.x + ink.w / 2, ink.y + ink.h / 4);
  EXPECT_TRUE(upper.r > 180 && upper.g < 80) << "the top half is red, the right way up";
  EXPECT_TRUE(lower.r > 240 && lower.g > 240) << "the bottom half is white";
}

TEST(PdfPage, WithoutAnSvgTheLinesArePrintedFromTheirRaster) {
  Image lines(32, 16);  // a wide picture: as wide as the margins allow
  lines.fill({0, 0, 32, 16}, {0, 0, 0, 255});
  const Page page = read_back(pdf_page({32, 16, nullptr, nullptr, {}, &lines}, kPaperA4, ""));
  ASSERT_TRUE(page.pixels);
  const IntRect ink = dark_bounds(*page.pixels);
  // The raster is solid black, so the dark block is the whole picture: the page width less two
  // margins of 18 pixels. At 32 x 16 its height must be half of that.
  EXPECT_NEAR(ink.w, page.pixels->width() - 36, 2);
  EXPECT_NEAR(ink.h * 2, ink.w, 3);
}

TEST(PdfPage, APictureWithoutSizeGivesNoPage) {
  testsupport::LogCapture log;
  // A width of zero leaves no proportions to fit to the paper; the result is an empty vector and
  // at least one log line.
  EXPECT_TRUE(pdf_page({0, 10, nullptr, nullptr, {}, nullptr}, kPaperA4, "").empty());
  EXPECT_FALSE(log.lines().empty());
}

}  // namespace
}  // namespace platform
