/*
 * Tests picture art and the code that loads it. The shipped catalogues are loaded once per folder
 * at kCheckSize and measured pixel by pixel: kinds, region counts, line density, holes, overlaps
 * and room to tap. Small pictures written to temporary folders then drive load_picture_catalogue
 * through its cache, from a first render to stored, baked, damaged and mismatched entries, and
 * through bad catalogue lines. The last tests cover icons, panel shapes and the assets folder. The
 * shipped pictures are shared between tests and must not be changed by them.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/art_paths.h"
#include "game/picture_cache.h"
#include "game/picture_catalogue.h"
#include "platform/base/json.h"
#include "platform/image/png_codec.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace colouring {
namespace {

namespace fs = std::filesystem;
using platform::Image;
using platform::Rgba32;
using testsupport::LogCapture;
using testsupport::TempDir;
using testsupport::write_text;

// Pictures are drawn on a 1000-unit grid; the art checks render them at half that.
constexpr int kCheckSize = 500;
constexpr int kThumbSize = 50;
// One check pixel is two picture units, which turns measured pixel widths back into the grid the
// art is drawn on.
constexpr float kUnitsPerPixel = 1000.0f / kCheckSize;

// Reads in binary so that cache entries compare byte for byte. A file that cannot be opened gives
// an empty string, not an error.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// This is a view, so the string must outlive it. A temporary is fine only when the span is used up
// within the same expression, as key() does.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

const Image& image_of(const platform::PictureRef& picture) { return *picture->image; }

// ---- the shipped catalogue ----------------------------------------------------------------------

// The bundled pictures and every picture pack the development server offers pass the same checks.
struct ShippedFolder {
  std::string name;     // the folder under assets/
  std::size_t minimum;  // pictures it holds at least
  int paint;            // paint pictures it holds at least
};

// googletest finds this overload by name and prints the folder's name for a failing parameter
// instead of its raw bytes.
void PrintTo(const ShippedFolder& folder, std::ostream* out) { *out << folder.name; }

// The temporary folders are kept beside the pictures so that they last as long as the loaded art
// does.
struct LoadedFolder {
  TempDir cache;
  TempDir root;  // a pack folder seen as root/pictures, the layout the loader reads
  std::vector<PictureArt> pictures;
  platform::Json listed;
};

// googletest builds a new fixture for each test, but pictures and listed point into the shared
// map, so only the first test of a folder pays for loading it.
struct ShippedCatalogue : ::testing::TestWithParam<ShippedFolder> {
  // Frees the art and removes its temporary folders when the suite ends, rather than during static
  // destruction.
  static void TearDownTestSuite() { loaded.clear(); }

  // Loaded once per folder: the checks share it.
  static const LoadedFolder& folder() {
    // A folder seen for the first time gets an empty slot here. References into a std::map stay
    // valid when other folders are added.
    auto& slot = loaded[GetParam().name];
    if (!slot) {
      slot = std::make_unique<LoadedFolder>();
      fs::path assets = assets_dir();
      // The loader looks for a "pictures" folder below the path it is given. The bundled art
      // already lies that way; a pack such as packs/farm is linked under that name in a temporary
      // root.
      if (GetParam().name != "pictures") {
        fs::create_directory_symlink(assets_dir() / GetParam().name, slot->root / "pictures");
        assets = slot->root.path();
      }
      // The cache folder is new, so no entry stored by an earlier run can stand in for the current
      // art.
      slot->pictures = load_picture_catalogue(assets, {{}, slot->cache.path()}, kCheckSize, kThumbSize);
      // Parsed separately from the loader, so the checks compare its result with the file itself
      // and not with its own reading of it.
      slot->listed = platform::parse_json(read_text(assets / "pictures" / "catalogue.json")).value();
    }
    return *slot;
  }
  static inline std::map<std::string, std::unique_ptr<LoadedFolder>> loaded;
  const std::vector<PictureArt>* pictures = &folder().pictures;
  const platform::Json* listed = &folder().listed;
};

// Test names may not contain a slash, so the last part of the path is used: "packs/farm" becomes
// "farm". For "pictures" rfind finds nothing and returns npos, and npos + 1 wraps to 0, which
// keeps the whole name.
INSTANTIATE_TEST_SUITE_P(Art, ShippedCatalogue,
                         ::testing::Values(ShippedFolder{"pictures", 12, 3}, ShippedFolder{"packs/farm", 8, 0},
                                           ShippedFolder{"packs/sea", 8, 0}),
                         [](const auto& info) { return info.param.name.substr(info.param.name.rfind('/') + 1); });

TEST_P(ShippedCatalogue, EveryListedPictureLoadsWithItsKindAndRegionCount) {
  ASSERT_TRUE(listed->is_array());
  // The loader skips entries it cannot use, so equal sizes mean none was dropped. The loop below
  // also needs this, since it pairs picture and entry by index.
  ASSERT_EQ(pictures->size(), listed->size());
  for (std::size_t i = 0; i < pictures->size(); ++i) {
    const auto& entry = (*listed)[i];
    const auto& art = (*pictures)[i];
    SCOPED_TRACE(entry["file"].get<std::string>());
    EXPECT_EQ(art.title, entry["title"].get<std::string>());
    EXPECT_EQ(art.kind, entry["kind"] == "pour" ? pic_type::pour : pic_type::paint);
    EXPECT_EQ(int(art.regions.size()), entry["regions"].get<int>());
  }
}

TEST_P(ShippedCatalogue, OffersEnoughPicturesOfBothKinds) {
  // Indexing a map makes missing kinds 0, so a pack without paint pictures still passes the
  // comparison with its minimum of 0.
  std::map<pic_type, int> kinds;
  for (const auto& art : *pictures) ++kinds[art.kind];
  EXPECT_GE(pictures->size(), GetParam().minimum);
  EXPECT_GE(kinds[pic_type::paint], GetParam().paint);
  EXPECT_GT(kinds[pic_type::pour], kinds[pic_type::paint]);
  for (const auto& art : *pictures) {
    if (art.kind == pic_type::pour) {
      EXPECT_GE(art.regions.size(), 8u) << art.title;
      EXPECT_LE(art.regions.size(), 60u) << art.title;
    }
  }
}

TEST_P(ShippedCatalogue, AvatarIsOpaqueAndSketchIsLinesOnTransparent) {
  for (const auto& art : *pictures) {
    SCOPED_TRACE(art.title);
    const Image& avatar = image_of(art.avatar);
    const Image& sketch = image_of(art.sketch);
    ASSERT_EQ(avatar.width(), kCheckSize);
    ASSERT_EQ(sketch.height(), kCheckSize);
    ASSERT_EQ(image_of(art.thumbnail).width(), kThumbSize);
    EXPECT_EQ(image_of(art.thumbnail).get_pixel32(kThumbSize / 2, kThumbSize / 2).a, 255);
    // Each comparison adds 0 or 1. Smoothed line edges, neither fully clear nor fully opaque,
    // count as neither clear nor dark.
    int opaque = 0, dark = 0, clear = 0;
    for (int y = 0; y < kCheckSize; ++y) {
      for (int x = 0; x < kCheckSize; ++x) {
        opaque += avatar.get_pixel32(x, y).a == 255;
        const Rgba32 s = sketch.get_pixel32(x, y);
        clear += s.a == 0;
        dark += s.a == 255 && s.r < 100 && s.g < 100 && s.b < 100;
      }
    }
    EXPECT_EQ(opaque, kCheckSize * kCheckSize);
    // Of 250000 pixels more than 5000 must be solid dark line, and more than 125000 must be fully
    // clear.
    EXPECT_GT(dark, kCheckSize * kCheckSize / 50) << "too few lines";
    EXPECT_GT(clear, kCheckSize * kCheckSize / 2) << "the sketch is not transparent";
  }
}

TEST_P(ShippedCatalogue, RegionShapesAreWhiteAlphaInsideThePicture) {
  for (const auto& art : *pictures) {
    for (std::size_t r = 0; r < art.regions.size(); ++r) {
      SCOPED_TRACE(art.title + " r" + std::to_string(r + 1));
      const auto& region = art.regions[r];
      const Image& shape = image_of(region.shape);
      EXPECT_GE(region.rect.x, 0);
      EXPECT_GE(region.rect.y, 0);
      EXPECT_LE(region.rect.x + region.rect.w, kCheckSize);
      EXPECT_LE(region.rect.y + region.rect.h, kCheckSize);
      // The shape is drawn into the rect pixel for pixel, so their sizes must match exactly.
      ASSERT_EQ(shape.width(), int(region.rect.w));
      ASSERT_EQ(shape.height(), int(region.rect.h));
      int solid = 0, not_white = 0;
      for (int y = 0; y < shape.height(); ++y) {
        for (int x = 0; x < shape.width(); ++x) {
          const Rgba32 p = shape.get_pixel32(x, y);
          solid += p.a == 255;
          // Counted at transparent pixels too: colour hidden under zero alpha is still a failure.
          not_white += p.r != 255 || p.g != 255 || p.b != 255;
        }
      }
      EXPECT_GT(solid, 0);
      EXPECT_EQ(not_white, 0);
    }
  }
}

// ---- the art itself: regions that tile the drawing and are big enough to tap --------------------

// Per pixel of a picture: how many regions cover it, and the lines' alpha.
struct Coverage {
  // Expects art rendered at kCheckSize with region rects inside the picture, because index() does
  // no range check.
  explicit Coverage(const PictureArt& art)
      : regions(std::size_t(kCheckSize) * kCheckSize, 0),
        lines(std::size_t(kCheckSize) * kCheckSize, 0) {
    // Counts rather than flags, so that overlapping regions can be told from single cover.
    for (const auto& region : art.regions) {
      for_each_solid(region, [&](int x, int y) { ++regions[index(x, y)]; });
    }
    const Image& sketch = image_of(art.sketch);
    for (int y = 0; y < kCheckSize; ++y)
      for (int x = 0; x < kCheckSize; ++x) lines[index(x, y)] = sketch.get_pixel32(x, y).a >= 128;
  }

  // Calls f with picture coordinates, not the shape's own, for pixels at least half opaque.
  // Fainter edge pixels are left out, so two neighbours with smoothed edges do not both claim
  // their common border.
  template <typename F>
  static void for_each_solid(const RegionArt& region, F f) {
    const Image& shape = image_of(region.shape);
    for (int y = 0; y < shape.height(); ++y)
      for (int x = 0; x < shape.width(); ++x)
        if (shape.get_pixel32(x, y).a >= 128) f(int(region.rect.x) + x, int(region.rect.y) + y);
  }

  static std::size_t index(int x, int y) { return std::size_t(y) * kCheckSize + x; }
  bool covered(std::size_t i) const { return regions[i] > 0 || lines[i]; }

  std::vector<int> regions;
  // Holds 1 where the sketch is at least half opaque and 0 elsewhere, not the alpha itself.
  std::vector<std::uint8_t> lines;
};

// The biggest blob of pixels that no region and no line covers and that cannot be reached from
// the picture's edge: a hole a tap would fall through.
int largest_enclosed_gap(const Coverage& c) {
  // First floods the open ground from the picture's border, then measures what is still
  // unlabelled. Steps go in four directions, so open pixels that touch only at a corner count as
  // separate.
  const int n = kCheckSize;
  std::vector<int> label(std::size_t(n) * n, 0);  // 1: reached from the edge, 2+: enclosed blob
  // Labels the open area around (sx, sy) and returns its size. The start must be open and
  // unlabelled, which both callers check. An explicit stack replaces recursion, which could go
  // very deep on a large background.
  auto flood = [&](int sx, int sy, int mark) {
    int count = 0;
    std::vector<std::pair<int, int>> stack{{sx, sy}};
    label[Coverage::index(sx, sy)] = mark;
    while (!stack.empty()) {
      auto [x, y] = stack.back();
      stack.pop_back();
      ++count;
      const std::pair<int, int> next[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      for (auto [nx, ny] : next) {
        if (nx < 0 || ny < 0 || nx >= n || ny >= n) continue;
        const std::size_t i = Coverage::index(nx, ny);
        if (label[i] || c.covered(i)) continue;
        // Labelled when pushed, not when popped, so a pixel enters the stack once and is counted
        // once.
        label[i] = mark;
        stack.push_back({nx, ny});
      }
    }
    return count;
  };
  // k walks all four sides at once. Corners come up twice, but the label check skips the second
  // visit.
  for (int k = 0; k < n; ++k) {
    for (auto [x, y] : {std::pair{k, 0}, std::pair{k, n - 1}, std::pair{0, k}, std::pair{n - 1, k}})
      if (!label[Coverage::index(x, y)] && !c.covered(Coverage::index(x, y))) flood(x, y, 1);
  }
  // The mark only has to differ from 0, since the size comes from flood's return value. Without
  // any enclosed blob the result is 0.
  int largest = 0, mark = 2;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (!label[Coverage::index(x, y)] && !c.covered(Coverage::index(x, y)))
        largest = std::max(largest, flood(x, y, mark++));
  return largest;
}

// The diameter, in picture units, of the largest disc of the region that no line covers.
float widest_open_part(const RegionArt& region, const Coverage& c) {
  // The extra cell on each side stays 0. It keeps the neighbour reads below inside the array and
  // makes the region's rect border count as outside.
  const int w = int(region.rect.w) + 2, h = int(region.rect.h) + 2;
  // Larger than any distance possible at this size, yet far enough from the int limit that adding
  // 3 or 4 cannot overflow.
  constexpr int kFar = 1 << 20;
  std::vector<int> d(std::size_t(w) * h, 0);
  Coverage::for_each_solid(region, [&](int x, int y) {
    if (!c.lines[Coverage::index(x, y)])
      d[std::size_t(y - int(region.rect.y) + 1) * w + (x - int(region.rect.x) + 1)] = kFar;
  });
  // Two-pass 3-4 chamfer distance to the nearest pixel outside the open part.
  auto at = [&](int x, int y) -> int& { return d[std::size_t(y) * w + x]; };
  // The first pass carries distances from the left and from the row before. A straight step costs
  // 3 and a diagonal one 4, which approximates true distance in whole numbers.
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x)
      if (at(x, y))
        at(x, y) = std::min({at(x, y), at(x - 1, y) + 3, at(x, y - 1) + 3, at(x - 1, y - 1) + 4,
                             at(x + 1, y - 1) + 4});
  int best = 0;
  // The second pass runs backwards and brings in the other four neighbours. A cell's value is
  // final only here, so the maximum is taken in this pass and not in the first.
  for (int y = h - 2; y >= 1; --y)
    for (int x = w - 2; x >= 1; --x)
      if (at(x, y)) {
        at(x, y) = std::min({at(x, y), at(x + 1, y) + 3, at(x, y + 1) + 3, at(x + 1, y + 1) + 4,
                             at(x - 1, y + 1) + 4});
        best = std::max(best, at(x, y));
      }
  // Dividing by 3 gives the radius in pixels; twice that is the diameter, then converted to units.
  // A best of 18 is 6 pixels, so 12 across and 24 units.
  return 2.0f * (best / 3.0f) * kUnitsPerPixel;
}

TEST_P(ShippedCatalogue, RegionsTileTheDrawingWithoutHoles) {
  for (const auto& art : *pictures) {
    // Paint pictures have no regions, so the areas enclosed by their lines would all count as
    // holes.
    if (art.kind != pic_type::pour) continue;
    SCOPED_TRACE(art.title);
    const Coverage c(art);
    // A few stray pixels are tolerated where smoothed edges meet; a real missing region is far
    // larger.
    EXPECT_LE(largest_enclosed_gap(c), 6) << "an enclosed area belongs to no region";
    const auto doubled = std::count_if(c.regions.begin(), c.regions.end(), [](int n) { return n > 1; });
    // Fewer than 1250 of the 250000 pixels may lie in more than one region.
    EXPECT_LT(doubled, kCheckSize * kCheckSize / 200) << "regions overlap";
  }
}

TEST_P(ShippedCatalogue, EveryRegionIsBigEnoughToTap) {
  // That is 12 pixels across at the check size. Space under a line does not count, so a region
  // hidden mostly by thick strokes fails even if its shape is large.
  constexpr float kMinimumUnits = 24;
  for (const auto& art : *pictures) {
    const Coverage c(art);
    for (std::size_t r = 0; r < art.regions.size(); ++r)
      EXPECT_GE(widest_open_part(art.regions[r], c), kMinimumUnits)
          << art.title << " r" << r + 1;
  }
}

// ---- loading and caching, on small pictures written by the tests -------------------------------

// Three regions over the whole 100-unit grid: a left bar, a square and a dot.
constexpr std::string_view kSmallPicture = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <g id="regions" fill="#fff">
    <rect id="r1" x="0" y="0" width="50" height="100"/>
    <rect id="r2" x="50" y="0" width="50" height="60"/>
    <circle id="r3" cx="75" cy="80" r="15"/>
  </g>
  <g id="lines" fill="none" stroke="#000" stroke-width="4">
    <path d="M50 0 V100 M50 60 H100"/>
    <circle cx="75" cy="80" r="15"/>
  </g>
</svg>)svg";

// Lines only, without any region shape. At 100 pixels one unit is one pixel, so the ring passes
// through (50, 80) and leaves (50, 50) empty.
constexpr std::string_view kPaintPicture = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <g id="lines" fill="none" stroke="#000" stroke-width="4"><circle cx="50" cy="50" r="30"/></g>
</svg>)svg";

// Starts each test with a folder holding one valid picture, which load() accepts as it is; tests
// then replace the catalogue, the files or the cache. data must stay declared before folders,
// which takes its path.
struct CatalogueFolder : ::testing::Test {
  TempDir assets;
  TempDir data;
  PictureFolders folders{{}, data.path()};
  static constexpr int kSize = 100;
  static constexpr int kThumb = 20;

  void write_catalogue(std::string_view json) { write_text(assets / "pictures/catalogue.json", json); }
  void write_picture(const std::string& file, std::string_view svg) {
    write_text(assets / ("pictures/" + file), svg);
  }
  std::vector<PictureArt> load() { return load_picture_catalogue(assets.path(), folders, kSize, kThumb); }
  // The key is made from the SVG's bytes, so changing only the catalogue's title leaves the entry
  // names below the same.
  std::string key() const { return picture_key(bytes_of(std::string(kSmallPicture))); }
  fs::path full_entry() const { return data / full_entry_name(key(), kSize); }
  fs::path thumbnail_entry() const { return data / thumbnail_entry_name(key(), kThumb); }

  CatalogueFolder() {
    write_picture("small.svg", kSmallPicture);
    write_catalogue(R"([{"file": "small.svg", "title": "Small", "kind": "pour", "regions": 3}])");
  }
};

TEST_F(CatalogueFolder, RegionsAreCroppedAndPlacedBottomLeft) {
  const auto pictures = load();
  ASSERT_EQ(pictures.size(), 1u);
  const auto& art = pictures[0];
  EXPECT_EQ(art.title, "Small");
  ASSERT_EQ(art.regions.size(), 3u);
  EXPECT_EQ(art.regions[0].rect, (platform::Rect{0, 0, 50, 100}));
  EXPECT_EQ(art.regions[1].rect, (platform::Rect{50, 40, 50, 60}));  // SVG y 0..60 is the top
  const auto& dot = art.regions[2].rect;  // SVG y 65..95 is image y 5..35
  // The circle's smoothed edge may gain or lose a pixel on each side, so its place has a tolerance
  // of 1 and its size of 2.
  EXPECT_NEAR(dot.x, 60, 1);
  EXPECT_NEAR(dot.y, 5, 1);
  EXPECT_NEAR(dot.w, 30, 2);
  EXPECT_NEAR(dot.h, 30, 2);
  const Image& bar = image_of(art.regions[0].shape);
  EXPECT_EQ(bar.get_pixel32(10, 10), (Rgba32{255, 255, 255, 255}));
  const Image& thumbnail = image_of(art.thumbnail);
  ASSERT_EQ(thumbnail.width(), kThumb);
  // A thumbnail pixel spans 5 units: x 10 covers 50 to 55, while the line ends at 52. The pixel is
  // only partly covered, so it is tested for being darker than 200 rather than black.
  EXPECT_LT(thumbnail.get_pixel32(kThumb / 2, kThumb / 4).r, 200);  // the line at x 50
  EXPECT_EQ(thumbnail.get_pixel32(kThumb / 4, kThumb / 4), (Rgba32{255, 255, 255, 255}));
}

// A stored entry whose avatar is marked proves that a load reads it rather than rendering again.
void store_marked_entry(const fs::path& folder, const std::string& key, int size, int thumb) {
  // ASSERT macros return from the function they are in, so this helper has to be void, and a
  // failure here ends the helper but not the calling test.
  auto raster = rasterise_picture(bytes_of(std::string(kSmallPicture)), size, 3, "small.svg");
  ASSERT_TRUE(raster);
  // The test picture renders in black, white and greys, so magenta here and green in the thumbnail
  // can only come from the stored entries.
  raster->avatar->fill({0, 0, size, size}, Rgba32{255, 0, 255, 255});
  auto thumbnail = std::make_shared<Image>(thumb, thumb);
  thumbnail->fill({0, 0, thumb, thumb}, Rgba32{0, 255, 0, 255});
  ASSERT_TRUE(write_full_entry(folder, key, size, *raster));
  ASSERT_TRUE(write_thumbnail_entry(folder, key, thumbnail));
}

// The first load fills the cache, the marked entries then replace its files under the same names,
// and the second load must show their colours without logging anything.
TEST_F(CatalogueFolder, SecondLoadReadsTheCache) {
  ASSERT_EQ(load().size(), 1u);
  EXPECT_TRUE(fs::exists(full_entry()));
  EXPECT_TRUE(fs::exists(thumbnail_entry()));
  store_marked_entry(data.path(), key(), kSize, kThumb);
  LogCapture log;
  const auto pictures = load();
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(image_of(pictures[0].avatar).get_pixel32(5, 5), (Rgba32{255, 0, 255, 255}));
  EXPECT_EQ(image_of(pictures[0].thumbnail).get_pixel32(5, 5), (Rgba32{0, 255, 0, 255}));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(CatalogueFolder, BakedEntriesAreReadFirstAndNothingIsStored) {
  TempDir baked;
  store_marked_entry(baked.path(), key(), kSize, kThumb);
  // The key and sizes match what load() asks for, so the baked files answer the request by name,
  // and the data folder must still be empty afterwards.
  folders.baked = baked.path();
  LogCapture log;
  const auto pictures = load();
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(image_of(pictures[0].avatar).get_pixel32(5, 5), (Rgba32{255, 0, 255, 255}));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(fs::is_empty(data.path())) << "a baked picture was stored again";
}

TEST_F(CatalogueFolder, EntryCutShortOrDamagedIsRenderedAgain) {
  struct Case {
    std::string name;
    bool thumbnail;                                   // which entry is spoiled
    std::function<void(std::string&)> spoil;          // on the entry's bytes
  };
  // Cuts and the extra byte change the entry's length. The flipped bits do not, so they are caught
  // only if the contents are checked as well. Each function edits the bytes in place, and they are
  // written back whole.
  const std::vector<Case> cases = {
      {"empty", false, [](std::string& b) { b.clear(); }},
      {"cut in the header", false, [](std::string& b) { b.resize(20); }},
      {"cut in the table", false, [](std::string& b) { b.resize(40); }},
      {"cut in the pixels", false, [](std::string& b) { b.resize(b.size() / 2); }},
      {"last byte missing", false, [](std::string& b) { b.pop_back(); }},
      {"a byte more", false, [](std::string& b) { b.push_back('x'); }},
      {"a pixel byte changed", false, [](std::string& b) { b[b.size() - 10] ^= 0x40; }},
      {"a rect byte changed", false, [](std::string& b) { b[32 + 24 * 2 + 1] ^= 0x01; }},
      {"not an entry", false, [](std::string& b) { b = "{\"format\":1}"; }},
      {"thumbnail cut short", true, [](std::string& b) { b.resize(b.size() - 3); }},
      {"thumbnail damaged", true, [](std::string& b) { b[b.size() - 5] ^= 0x10; }},
  };
  const auto first = load();
  ASSERT_EQ(first.size(), 1u);
  // Later cases are compared with these exact bytes, so rendering and writing the same picture
  // must give identical files each time.
  const std::string good_full = read_text(full_entry()), good_thumbnail = read_text(thumbnail_entry());
  // Cases run on the same folder. Each load is expected to rebuild what was spoiled, so the next
  // case starts from whole entries.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path spoiled = c.thumbnail ? thumbnail_entry() : full_entry();
    std::string bytes = read_text(spoiled);
    c.spoil(bytes);
    write_text(spoiled, bytes);
    LogCapture log;
    const auto again = load();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(log.has("is unusable"));
    EXPECT_EQ(again[0].regions[1].rect, first[0].regions[1].rect);
    // Column 50 lies on the vertical line, which shows that the pixels, and not just the region
    // table, were made anew.
    EXPECT_EQ(image_of(again[0].sketch).get_pixel32(50, 20).a, 255);
    EXPECT_EQ(read_text(full_entry()), good_full) << "the full entry was not stored whole again";
    EXPECT_EQ(read_text(thumbnail_entry()), good_thumbnail) << "the thumbnail was not stored whole again";
    // A second load without a log line shows that the repair reached the disk and was not only
    // made in memory.
    LogCapture quiet;
    ASSERT_EQ(load().size(), 1u);
    EXPECT_TRUE(quiet.lines().empty()) << "the rebuilt entry was not stored";
  }
}

// These entries are whole and correctly written but do not fit the request, so checking for damage
// alone would accept them.
TEST_F(CatalogueFolder, EntryOfAnotherShapeIsRenderedAgain) {
  struct Case {
    std::string name;
    int regions;  // regions of the stored entry
    int size;     // its size
  };
  // Fills the cache first, so the thumbnail is good and only the full entry is wrong in the cases
  // below.
  ASSERT_EQ(load().size(), 1u);
  for (const Case& c : std::vector<Case>{{"fewer regions", 2, kSize}, {"another size", 3, 64}}) {
    SCOPED_TRACE(c.name);
    auto raster = rasterise_picture(bytes_of(std::string(kSmallPicture)), c.size, 3, "small.svg");
    ASSERT_TRUE(raster);
    raster->regions.resize(std::size_t(c.regions));
    ASSERT_TRUE(write_full_entry(data.path(), key(), c.size, *raster));
    // The size is part of the file name, so an entry of size 64 would not be looked up. Renaming
    // it puts it where the loader expects one of size 100.
    if (c.size != kSize) fs::rename(data / full_entry_name(key(), c.size), full_entry());
    LogCapture log;
    const auto pictures = load();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].regions.size(), 3u);
    EXPECT_EQ(image_of(pictures[0].avatar).width(), kSize);
    EXPECT_TRUE(log.has("is unusable"));
  }
}

TEST_F(CatalogueFolder, PaintPictureHasLinesOnWhiteAndNoRegions) {
  write_picture("paint.svg", kPaintPicture);
  write_catalogue(R"([{"file": "paint.svg", "title": "Ring", "kind": "paint", "regions": 0}])");
  const auto pictures = load();
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].kind, pic_type::paint);
  EXPECT_TRUE(pictures[0].regions.empty());
  // The avatar is laid on white and the sketch is not: the same centre pixel is opaque white in
  // one and fully clear in the other.
  const Image& avatar = image_of(pictures[0].avatar);
  EXPECT_EQ(avatar.get_pixel32(50, 50), (Rgba32{255, 255, 255, 255}));
  EXPECT_EQ(avatar.get_pixel32(50, 80), (Rgba32{0, 0, 0, 255}));  // on the ring
  EXPECT_EQ(image_of(pictures[0].sketch).get_pixel32(50, 50).a, 0);
}

// A bad entry costs only itself: the loader must log why and go on with the next.
TEST_F(CatalogueFolder, BadEntriesAreSkippedWithALogLine) {
  struct Case {
    std::string name;
    std::string entry;
    std::string logged;
  };
  write_picture("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"lines\">");
  // Has a region but no group with the id "lines", so it fails on its structure although it is
  // well-formed XML.
  write_picture("no_lines.svg",
                R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect id="r1" width="5" height="5"/></svg>)");
  write_picture("empty_region.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
    <rect id="r1" width="5" height="5" fill="#fff"/><path id="r2" d=""/><g id="lines"/></svg>)");
  const std::vector<Case> cases = {
      {"missing file", R"({"file": "gone.svg", "title": "Gone", "kind": "pour", "regions": 3})", "gone.svg"},
      {"too many regions listed", R"({"file": "small.svg", "title": "S", "kind": "pour", "regions": 4})",
       "has 3 regions, the catalogue says 4"},
      {"too few regions listed", R"({"file": "small.svg", "title": "S", "kind": "pour", "regions": 2})",
       "has 3 regions, the catalogue says 2"},
      {"malformed SVG", R"({"file": "broken.svg", "title": "B", "kind": "pour", "regions": 1})", "broken.svg"},
      {"no lines group", R"({"file": "no_lines.svg", "title": "N", "kind": "pour", "regions": 1})",
       "has no \"lines\" group"},
      {"region without pixels", R"({"file": "empty_region.svg", "title": "E", "kind": "pour", "regions": 2})",
       "region r2 draws nothing"},
      {"unknown kind", R"({"file": "small.svg", "title": "S", "kind": "spray", "regions": 3})", "spray"},
      {"paint with regions", R"({"file": "small.svg", "title": "S", "kind": "paint", "regions": 3})",
       "paint picture has none"},
      {"path outside the folder", R"({"file": "../small.svg", "title": "S", "kind": "pour", "regions": 3})",
       "not a file name"},
      {"no title", R"({"file": "small.svg", "kind": "pour", "regions": 3})", "needs \"file\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The bad entry comes first, so finding "Good" proves that loading went on past it.
    write_catalogue("[" + c.entry + R"(, {"file": "small.svg", "title": "Good", "kind": "pour", "regions": 3}])");
    LogCapture log;
    const auto pictures = load();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].title, "Good");
    EXPECT_TRUE(log.has(c.logged));
  }
}

TEST_F(CatalogueFolder, UnreadableCatalogueGivesNoPictures) {
  // An empty file, an object where an array is expected, and an array cut off before its end.
  for (std::string text : {"", "{\"file\": \"small.svg\"}", "[1, 2"}) {
    write_catalogue(text);
    LogCapture log;
    EXPECT_TRUE(load().empty()) << text;
    EXPECT_FALSE(log.lines().empty()) << text;
  }
  LogCapture log;
  // The size asked for is refused as well as the file, and the log must name it.
  EXPECT_TRUE(load_picture_catalogue(assets.path(), folders, 0, kThumb).empty());
  EXPECT_TRUE(log.has("size 0"));
}

// ---- icons and panel shapes --------------------------------------------------------------------

TEST(ArtIcons, TheFullSetIsThere) {
  const std::vector<std::string> names = {
      "brush", "bucket", "palette", "zoom_in", "zoom_out", "zoom_center", "view", "no_view",
      "reset", "home", "settings", "user", "ranking", "rate", "share", "sound_on", "sound_off",
      "music", "vibrate_on", "vibrate_off", "close", "back", "search", "write", "msg_alert",
      "msg_error", "msg_success", "msg_question", "lost_internet", "bug", "gamepad", "gamepad_on",
      "gamepad_off", "d_pad", "app", "game", "all_category", "ads", "delete_data", "more_app",
      "language", "play", "plus", "minus", "save", "hint"};
  for (const auto& name : names) EXPECT_TRUE(fs::exists(icon_file(name))) << name;
}

// Every icon is a white glyph on transparent, so a tint gives it any colour.
TEST(ArtIcons, EveryIconRendersAsAWhiteGlyph) {
  int icons = 0;
  for (const auto& file : fs::directory_iterator(assets_dir() / "icons")) {
    if (file.path().extension() != ".svg") continue;
    ++icons;
    SCOPED_TRACE(file.path().filename().string());
    const auto icon = load_icon(file.path(), 64);
    ASSERT_TRUE(icon);
    const Image& image = image_of(icon);
    ASSERT_EQ(image.width(), 64);
    int opaque = 0, coloured = 0, clear = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const Rgba32 p = image.get_pixel32(x, y);
        opaque += p.a == 255;
        clear += p.a == 0;
        // Faint edge pixels are included, because a dark fringe would show once the icon is
        // tinted; values from 250 up allow for rounding.
        coloured += p.a > 0 && (p.r < 250 || p.g < 250 || p.b < 250);
      }
    }
    // Of 4096 pixels more than 204 must be solid and more than 819 clear, which rules out both an
    // empty icon and a filled square.
    EXPECT_GT(opaque, 64 * 64 / 20);
    EXPECT_GT(clear, 64 * 64 / 5);
    EXPECT_EQ(coloured, 0);
  }
  // Without a minimum count, an empty folder would pass, as the loop would check nothing.
  EXPECT_GE(icons, 44);
}

TEST(ArtIcons, MissingIconGivesNothingAndALogLine) {
  LogCapture log;
  EXPECT_FALSE(load_icon(icon_file("no_such_icon"), 64));
  EXPECT_TRUE(log.has("no_such_icon.svg"));
}

TEST(ArtUiShapes, LoadAsNineSliceWithScaledBorders) {
  std::set<std::string> found;
  for (const auto& file : fs::directory_iterator(assets_dir() / "ui")) {
    if (file.path().extension() != ".svg") continue;
    found.insert(file.path().stem().string());
    const auto shape = load_ui_shape(file.path(), 192, 32);
    ASSERT_TRUE(shape) << file.path();
    // The shape is 96 units wide and drawn at 192 pixels, a scale of 2, so a border of 32 units
    // becomes 64 pixels.
    EXPECT_EQ(shape->border.left, 64) << "96-unit shapes drawn at 192 pixels";
    EXPECT_EQ(shape->border.top, 64);
    const Image& image = image_of(shape);
    // The ring is the one outline: clear inside, solid on its edge.
    const bool outline = file.path().stem() == "ring";
    EXPECT_EQ(image.get_pixel32(96, 96).a, outline ? 0 : 255) << file.path() << (outline ? " is not clear inside" : " has no solid middle");
    if (outline) EXPECT_EQ(image.get_pixel32(96, 4).a, 255) << file.path() << " has no solid edge";
  }
  // The loop accepts whatever files it finds, so the shapes that must exist are checked by name;
  // further ones are allowed.
  for (std::string name : {"panel", "button", "circle", "ring"}) EXPECT_TRUE(found.count(name)) << name;
}

TEST(ArtPaths, EnvironmentOverridesTheBuiltInFolder) {
  // Read before the variable is set, so the test can show that the same folder comes back.
  // TOLVEK_ASSETS must not point elsewhere when the test starts.
  const fs::path built_in = assets_dir();
  EXPECT_TRUE(fs::exists(built_in / "pictures" / "catalogue.json"));
  setenv("TOLVEK_ASSETS", "/tmp/elsewhere", 1);
  EXPECT_EQ(assets_dir(), fs::path("/tmp/elsewhere"));
  EXPECT_EQ(icon_file("home"), fs::path("/tmp/elsewhere/icons/home.svg"));
  // The environment belongs to the whole process: left set, it would send later tests to a folder
  // without art.
  unsetenv("TOLVEK_ASSETS");
  EXPECT_EQ(assets_dir(), built_in);
}

}  // namespace
}  // namespace colouring
