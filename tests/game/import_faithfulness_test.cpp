#include <gtest/gtest.h>

#include <cstdio>

#include "game/art_paths.h"
#include "game/import/faithfulness.h"
#include "game/picture_catalogue.h"

namespace colouring::import {
namespace {

// Each shipped SVG's lines, drawn alone at 1024x1024 and imported as a player's PNG, give back
// the SVG's own regions. A paint picture has no authored regions: its lines need only make a
// picture. The floors are what the import reaches today (bench/import.cpp prints the table):
// what it misses are areas the art splits with detail lines (a waffle cone's lattice), which no
// reading of the lines alone can join.
TEST(ImportFaithfulness, ShippedLineLayersGiveBackTheirRegions) {
  const auto pictures = assets_dir() / "pictures";
  int authored = 0, matched = 0, areas = 0, matched_areas = 0, foreign = 0;
  for (const CatalogueEntry& entry : read_catalogue(pictures / "catalogue.json")) {
    const auto svg = read_art_file(pictures / entry.file);
    ASSERT_TRUE(svg) << entry.file;
    const auto result = measure_faithfulness(*svg, kPicturePixels);
    ASSERT_TRUE(result) << entry.file << " made no picture";
    std::printf("%-16s authored %2d found %2d matched %2d | areas %2d matched %2d | foreign>1%% %d largest %.4f\n",
                entry.file.c_str(), result->authored, result->found, result->matched, result->parts,
                result->matched_parts, result->foreign, result->largest_foreign);
    EXPECT_EQ(result->authored, entry.regions) << entry.file;
    if (entry.kind != pic_type::pour) continue;
    EXPECT_GE(result->matched_parts, 0.75 * result->parts) << entry.file;
    authored += result->authored;
    matched += result->matched;
    areas += result->parts;
    matched_areas += result->matched_parts;
    foreign += result->foreign;
  }
  EXPECT_GE(matched, 0.9 * authored);
  EXPECT_GE(matched_areas, 0.92 * areas);
  EXPECT_LE(foreign, 1);
}

}  // namespace
}  // namespace colouring::import
