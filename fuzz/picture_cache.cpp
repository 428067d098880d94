// Any bytes as the index.json of a picture cache entry whose PNGs are whole: a 16 x 16 avatar and
// sketch, r1.png and r2.png of 16 x 8, r3.png of 8 x 8. The catalogue's region count is not in the
// entry, so the real reader reads it for 1, 2 and 3 regions. An entry it accepts must fit the
// picture: the size asked for, the regions asked for, each inside the picture and the size of its
// rectangle.
#include "fuzz/fuzz_support.h"
#include "game/picture_cache.h"
#include "platform/image/png_codec.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kSize = 16;
constexpr const char* kKey = "picture_cache/entry-16";

struct CacheFolder {
  CacheFolder() {
    const struct {
      const char* name;
      int width, height;
    } images[] = {{"avatar", kSize, kSize}, {"sketch", kSize, kSize}, {"r1", kSize, 8}, {"r2", kSize, 8}, {"r3", 8, 8}};
    for (const auto& image : images) {
      const auto png = platform::encode_png(platform::Image(image.width, image.height));
      fuzz::expect(cache.write(std::string(kKey) + "/" + image.name + ".png", png), "cannot write the entry's PNGs");
    }
  }

  testsupport::TempDir dir;
  platform::DataFolder cache{dir.path()};
};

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
  static CacheFolder folder;
  fuzz::write_file(*folder.cache.path_of(std::string(kKey) + "/index.json"), data, size);
  for (int region_count = 1; region_count <= 3; ++region_count) {
    if (const auto raster = colouring::read_cached_picture(folder.cache, kKey, kSize, region_count))
      expect_fits(*raster, region_count);
  }
  return 0;
}
