/*
 * Runs the import from a player's file to a stored picture and checks each stage: refusing
 * unsuitable SVGs, turning bytes or pixels into an ImportSource, finding lines, building regions
 * and keeping the result on disk. Most pages are drawn in memory by page_with, pass through
 * source_from_image and then build_picture at kDefaultDetail. These steps hand back a variant of
 * result or ImportFailure, so a test either asks which one it holds or lets std::get throw and
 * fail the test. Coordinates count y upward from the bottom of the picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/import/import_source.h"
#include "game/import/line_art.h"
#include "game/import/own_pictures.h"
#include "game/import/picture_builder.h"
#include "game/import/region_finder.h"
#include "game/import/svg_check.h"
#include "platform/image/png_codec.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace colouring::import {
namespace {

namespace fs = std::filesystem;
using platform::Image;
using platform::Rgba32;
using testsupport::LogCapture;
using testsupport::TempDir;

// Pages are drawn at this size and imported at it, so a box's coordinates can be compared with the
// raster's without scaling.
constexpr int kSize = 256;

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// The attributes replace the default viewBox rather than add to it, so a case that passes only
// width and height has no viewBox. The xlink prefix is declared here for bodies that use it;
// another prefix, such as xi, must be declared by the body itself.
std::string svg(std::string_view body, std::string_view attributes = R"~(viewBox="0 0 100 100")~") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
         std::string(attributes) + ">" + std::string(body) + "</svg>";
}

// A white page with black strokes: rectangles' outlines (x0, y0, x1, y1, gap: a break of that many
// pixels in the bottom side).
struct Box {
  // x1 and y1 lie just outside the box: with x1 = 200 the last inked column is 199.
  int x0, y0, x1, y1, gap = 0;
};
// Strokes lie wholly inside the box's bounds, so two boxes that do not overlap never touch each
// other's lines.
std::shared_ptr<Image> page_with(const std::vector<Box>& boxes, int width = 3) {
  auto page = std::make_shared<Image>(kSize, kSize);
  page->fill({0, 0, kSize, kSize}, {255, 255, 255, 255});
  const Rgba32 ink{20, 20, 20, 255};
  for (const Box& b : boxes) {
    page->fill({b.x0, b.y1 - width, b.x1 - b.x0, width}, ink);  // top
    page->fill({b.x0, b.y0, b.x1 - b.x0, width}, ink);          // bottom
    page->fill({b.x0, b.y0, width, b.y1 - b.y0}, ink);
    page->fill({b.x1 - width, b.y0, width, b.y1 - b.y0}, ink);
    // Cut after the bottom side is drawn, or the ink would close it again. The break starts at the
    // middle and runs right: for x 40 to 200 and a gap of 2 it clears columns 120 and 121.
    if (b.gap > 0) page->fill({(b.x0 + b.x1) / 2, b.y0, b.gap, width}, {255, 255, 255, 255});
  }
  return page;
}

// Counts the regions an import of the page finds. A page without a closed region gives 0, and
// another failure gives -1, which no case expects, so a wrong failure cannot pass for a blank
// page.
int regions_of(const std::shared_ptr<Image>& page) {
  const ImportSource source = source_from_image(*page, kSize);
  EXPECT_TRUE(source.line_drawing);
  auto built = build_picture(source, kDefaultDetail, 32);
  if (auto* failure = std::get_if<ImportFailure>(&built)) return *failure == ImportFailure::no_closed_region ? 0 : -1;
  return int(std::get<BuiltPicture>(built).raster.regions.size());
}

// svg_refusal gives an empty text for an accepted file and a reason otherwise; the cases check
// whether there is a reason, not its wording.
TEST(ImportSvgCheck, RefusesWhatReachesOutsideOrRunsAndTakesPlainArt) {
  struct Case {
    const char* what;
    std::string text;
    bool refused;
  };
  // The accepted cases sit close to refused ones, so a check that is merely strict fails too: a
  // use of its own id against one in another file, embedded PNG data against an image on disk. The
  // size cases have an empty body, which leaves the viewBox or width as the one thing to refuse.
  const Case cases[] = {
      {"plain shapes", svg(R"~(<rect width="50" height="50" stroke="#000" stroke-width="4"/>)~"), false},
      {"a use of its own id", svg(R"~(<circle id="c" r="5"/><use href="#c"/><use xlink:href="#c"/>)~"), false},
      {"an embedded PNG", svg(R"~(<image href="data:image/png;base64,iVBORw0KGgo="/>)~"), false},
      {"a fill by its own gradient", svg(R"~(<rect fill="url(#g)" width="9" height="9"/>)~"), false},
      {"an image on disk", svg(R"~(<image href="file:///etc/passwd"/>)~"), true},
      {"an image on the web", svg(R"~(<image xlink:href="http://example.com/a.png"/>)~"), true},
      {"a relative file", svg(R"~(<use href="other.svg#a"/>)~"), true},
      {"a fill from the web", svg(R"~(<rect fill="url(http://example.com/p.svg#g)"/>)~"), true},
      {"a script", svg(R"~(<script>alert(1)</script>)~"), true},
      {"an event handler", svg(R"~(<rect onload="alert(1)" width="9" height="9"/>)~"), true},
      {"an entity", "<!DOCTYPE svg [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + svg("&x;"), true},
      {"a foreign object", svg(R"~(<foreignObject><p>hi</p></foreignObject>)~"), true},
      {"an XInclude", svg(R"~(<xi:include xmlns:xi="http://www.w3.org/2001/XInclude" href="a.xml"/>)~"), true},
      {"a style sheet import", svg(R"~(<style>@import "http://example.com/a.css";</style>)~"), true},
      {"a stroke wider than the drawing", svg(R"~(<path d="M0 0L9 9" stroke-width="100000"/>)~"), true},
      {"a stroke wider in a style", svg(R"~(<path d="M0 0L9 9" style="stroke-width: 5e7"/>)~"), true},
      {"a viewBox of no size", svg("", R"~(viewBox="0 0 0 100")~"), true},
      {"a viewBox too large", svg("", R"~(viewBox="0 0 1e9 1e9")~"), true},
      {"a width too large", svg("", R"~(width="99999999" height="10")~"), true},
  };
  for (const Case& c : cases) {
    const auto bytes = bytes_of(c.text);
    EXPECT_EQ(!svg_refusal(bytes).empty(), c.refused) << c.what << ": " << svg_refusal(bytes);
  }
}

// Each kind of bad input must give its own failure, since a general "could not read" would hide
// which rule was met.
TEST(ImportSource, BadFilesFailWithTheirReasonBeforeAnyDecoding) {
  LogCapture log;
  TempDir dir;
  // A PNG header declaring 20000 x 20000 pixels, and nothing after it.
  std::vector<std::uint8_t> huge = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0,    0,   0x4E, 0x20, 0, 0, 0x4E, 0x20, 8, 6, 0, 0, 0};
  // Half of a real PNG keeps a correct signature and start but loses its end, so recognising the
  // signature is not enough to accept it.
  std::vector<std::uint8_t> cut = platform::encode_png(*page_with({{10, 10, 100, 100}}));
  cut.resize(cut.size() / 2);
  // The comment inside the SVG already fills the whole byte allowance, so the tags around it push
  // the text over the limit while its content stays harmless.
  std::string big_svg = svg("<!-- " + std::string(std::size_t(kMaxSvgBytes), 'x') + " -->");
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    ImportFailure failure;
  };
  // The huge PNG has no pixel data, and a PNG cut short counts as not_an_image. Getting
  // too_many_pixels for it therefore shows that the declared size is judged before the data is
  // decoded.
  const Case cases[] = {
      {"text", bytes_of("hello, this is no picture"), ImportFailure::not_an_image},
      {"an empty file", {}, ImportFailure::not_an_image},
      {"a PNG too large", huge, ImportFailure::too_many_pixels},
      {"a PNG cut short", cut, ImportFailure::not_an_image},
      {"an SVG too large", bytes_of(big_svg), ImportFailure::too_many_bytes},
      {"an SVG with a script", bytes_of(svg("<script>x()</script>")), ImportFailure::unsafe_svg},
  };
  for (const Case& c : cases) {
    const SourceResult result = source_from_bytes(c.bytes, kSize);
    ASSERT_TRUE(std::holds_alternative<ImportFailure>(result)) << c.what;
    EXPECT_EQ(std::get<ImportFailure>(result), c.failure) << c.what;
  }
  // std::get throws if a source came back instead of a failure, which fails the test as well.
  EXPECT_EQ(std::get<ImportFailure>(source_from_file(dir / "missing.png", kSize)), ImportFailure::unreadable);
  // A folder exists but cannot be read as a file, so it must fail like a missing one.
  EXPECT_EQ(std::get<ImportFailure>(source_from_file(dir.path(), kSize)), ImportFailure::unreadable);
}

TEST(ImportRegions, ClosedAreasBecomeRegionsAndTheRestJoinsThem) {
  struct Case {
    const char* what;
    std::vector<Box> boxes;
    int regions;  // the outside included; 0: no closed region
  };
  // The two broken boxes bracket what is bridged. A gap of 2 pixels is closed and the box still
  // counts, while 40 of 256 pixels, about 16%, leaves the inside joined to the outside, which
  // gives the same answer as a blank page.
  const Case cases[] = {
      {"a blank page", {}, 0},
      {"one box", {{40, 40, 200, 200}}, 2},
      {"a box with a small break", {{40, 40, 200, 200, 2}}, 2},  // a pencil line's break: 0.8% of the picture
      {"a box open wide", {{40, 40, 200, 200, 40}}, 0},
      {"two boxes", {{20, 20, 120, 120}, {130, 130, 230, 230}}, 3},
      {"a box too small for a tap, inside a box", {{20, 20, 230, 230}, {100, 100, 106, 106}}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(regions_of(page_with(c.boxes)), c.regions) << c.what;
}

TEST(ImportRegions, RegionsCoverThePictureOnceAndMeetUnderTheLines) {
  const ImportSource source = source_from_image(*page_with({{40, 40, 200, 200}}, 6), kSize);
  auto built = build_picture(source, kDefaultDetail, 32);
  const PictureRaster& raster = std::get<BuiltPicture>(built).raster;
  // One counter per pixel of the picture: 0 would be a hole between regions and 2 an overlap.
  std::vector<int> cover(std::size_t(kSize) * kSize, 0);
  for (const auto& region : raster.regions) {
    for (int y = 0; y < region.rect.h; ++y) {
      for (int x = 0; x < region.rect.w; ++x) {
        // Region images are cropped, so x and y are local and the rect's corner moves them into
        // the picture. Only full alpha counts: a half-transparent border pixel would leave its
        // counter at 0 and fail the check below.
        if (region.image->get_pixel32(x, y).a == 255) ++cover[std::size_t(region.rect.y + y) * kSize + region.rect.x + x];
        EXPECT_EQ(region.image->get_pixel32(x, y).r, 255);  // white: a tint colours it
      }
    }
  }
  EXPECT_TRUE(std::all_of(cover.begin(), cover.end(), [](int c) { return c == 1; }));
  // The inside reaches to the middle of its 6-pixel outline.
  const auto inside = std::find_if(raster.regions.begin(), raster.regions.end(),
                                   [](const RegionRaster& r) { return r.rect.x > 0; });
  // The outside region starts at x 0, so the search for a positive x finds the box's inside. Stop
  // here if there is none, because the iterator is read next.
  ASSERT_NE(inside, raster.regions.end());
  // The left line covers columns 40 to 45, so its middle is 43; the right one covers 194 to 199,
  // with its middle at 197.
  EXPECT_NEAR(inside->rect.x, 43, 1);
  EXPECT_NEAR(inside->rect.x + inside->rect.w, 197, 1);
  EXPECT_EQ(raster.sketch->get_pixel32(41, 100).a, 255);   // a line pixel
  EXPECT_EQ(raster.sketch->get_pixel32(120, 120).a, 0);    // the paper
  EXPECT_EQ(raster.avatar->get_pixel32(120, 120), (Rgba32{255, 255, 255, 255}));
}

TEST(ImportLines, APhotoIsTurnedIntoLinesAndTheSliderMovesThem) {
  // Two flat colour discs on a coloured ground: a colour picture, not a drawing. Wider than tall,
  // it is fitted onto white, whose meeting with the photo is no line.
  auto photo = std::make_shared<Image>(kSize, kSize * 3 / 4);
  // The discs span x 30 to 130 and 150 to 230 and stay clear of the photo's borders, so the ground
  // around them is one connected area.
  for (int y = 0; y < kSize * 3 / 4; ++y) {
    for (int x = 0; x < kSize; ++x) {
      Rgba32 c{40, 120, 200, 255};
      if ((x - 80) * (x - 80) + (y - 96) * (y - 96) < 50 * 50) c = {220, 60, 40, 255};
      if ((x - 190) * (x - 190) + (y - 96) * (y - 96) < 40 * 40) c = {250, 220, 40, 255};
      photo->set_pixel32(x, y, c);
    }
  }
  const ImportSource source = source_from_image(*photo, kSize);
  EXPECT_FALSE(source.line_drawing);
  // Raising the detail from 0 to 1 may add line pixels but must not reduce their number; equal
  // counts are allowed.
  EXPECT_LE(find_lines(source, 0).count(), find_lines(source, 1).count());
  const Mask lines = find_lines(source, kDefaultDetail);
  // source.content is the photo's place on the white page. Thirteen rows around its lower and
  // upper edge are sampled at the middle column, where a line could only come from photo meeting
  // page.
  for (int edge : {source.content.y, source.content.y + source.content.h}) {
    for (int y = edge - 6; y <= edge + 6; ++y) EXPECT_EQ(lines.at(kSize / 2, y), 0) << "a line along the photo's edge, y " << y;
  }
  auto built = build_picture(source, kDefaultDetail, 32);
  ASSERT_TRUE(std::holds_alternative<BuiltPicture>(built));
  // The white bands beside the photo must not add regions of their own.
  EXPECT_EQ(std::get<BuiltPicture>(built).raster.regions.size(), 3u);  // the ground and the two discs
}

// Follows one picture through storing, listing, storing again and removing; each step relies on
// what the one before left on disk.
TEST(OwnPictures, KeptWholeListedAndRemoved) {
  TempDir data;
  const ImportSource source = source_from_image(*page_with({{40, 40, 200, 200}}), kSize);
  const auto built = std::get<BuiltPicture>(build_picture(source, kDefaultDetail, 32));
  // These bytes are no image, and storing accepts them: the picture comes from built, while the
  // bytes are the source kept beside it.
  const auto source_bytes = bytes_of("the file it came from");
  // A crash left one half written.
  testsupport::write_text(data / "my_pictures/.partial-own-0123/source", "half");

  const auto kept = store_own_picture(data.path(), source_bytes, "Box", built);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->regions, 2);
  const auto listed = list_own_pictures(data.path());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].key, kept->key);
  EXPECT_EQ(listed[0].title, "Box");
  // The half-written folder must be neither listed nor left behind once a store and a listing have
  // run.
  EXPECT_FALSE(fs::exists(data / "my_pictures/.partial-own-0123"));
  EXPECT_TRUE(fs::exists(kept->folder / "source"));
  // The same picture again is the one kept.
  EXPECT_EQ(store_own_picture(data.path(), source_bytes, "Box again", built)->title, "Box");
  // A new title does not make a new picture: the second store returned the first record and added
  // nothing.
  EXPECT_EQ(list_own_pictures(data.path()).size(), 1u);

  ASSERT_TRUE(remove_own_picture(*kept));
  EXPECT_TRUE(list_own_pictures(data.path()).empty());
}

}  // namespace
}  // namespace colouring::import
