// Any bytes as a picture cache entry: read as the full entry of a 16 x 16 picture with 1, 2 and 3
// regions, and as its thumbnail. An entry the reader accepts must fit the picture: the size asked
// for, the regions asked for, each inside the picture and the size of its rectangle.
#include "fuzz/fuzz_support.h"
#include "game/picture_cache.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kSize = 16;
constexpr const char* kKey = "0123456789abcdef";

void expect_fits(const colouring::PictureRaster& raster, int region_count) {
  fuzz::expect(raster.avatar && raster.avatar->width() == kSize && raster.avatar->height() == kSize,
               "the avatar is not of the picture's size");
  fuzz::expect(raster.sketch && raster.sketch->width() == kSize && raster.sketch->height() == kSize,
               "the sketch is not of the picture's size");
  fuzz::expect(int(raster.regions.size()) == region_count, "not the regions asked for");
  for (const auto& region : raster.regions) {
    const platform::IntRect r = region.rect;
    fuzz::expect(!r.empty() && r.x >= 0 && r.y >= 0 && r.x <= kSize - r.w && r.y <= kSize - r.h,
                 "a region lies outside the picture");
    fuzz::expect(region.image && region.image->width() == r.w && region.image->height() == r.h,
                 "a region's image is not the size of its rectangle");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static testsupport::TempDir dir;
  const colouring::PictureFolders folders{{}, dir.path()};
  fuzz::write_file(dir / colouring::full_entry_name(kKey, kSize), data, size);
  fuzz::write_file(dir / colouring::thumbnail_entry_name(kKey, kSize), data, size);
  for (int region_count = 1; region_count <= 3; ++region_count) {
    if (const auto raster = colouring::find_full_entry(folders, kKey, kSize, region_count))
      expect_fits(*raster, region_count);
  }
  if (const auto thumbnail = colouring::find_thumbnail_entry(folders, kKey, kSize))
    fuzz::expect(thumbnail->width() == kSize && thumbnail->height() == kSize, "the thumbnail is not of its size");
  return 0;
}
