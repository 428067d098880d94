// Any bytes as an SVG document, drawn the ways the game draws its pictures: whole, and each of the
// elements "lines", "r1" and "r2" alone, in full and only within the block its bounds give. Images
// must come out of the size asked for, and bounds must lie inside the image.
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/image/svg_raster.h"

namespace {

constexpr int kSide = 24;

void expect_size(const std::shared_ptr<platform::Image>& image, int width, int height) {
  fuzz::expect(!image || (image->width() == width && image->height() == height),
               "a rendering is not of the size asked for");
}

void draw_element(const platform::SvgDocument& document, std::string_view id) {
  if (!document.has_element(id)) return;
  expect_size(document.render(kSide, kSide, id), kSide, kSide);
  const auto bounds = document.element_bounds(kSide, kSide, id);
  if (!bounds || bounds->empty()) return;
  const platform::IntRect b = *bounds;
  fuzz::expect(b.x >= 0 && b.y >= 0 && b.x + b.w <= kSide && b.y + b.h <= kSide, "bounds outside the image");
  const auto block = document.render_area(kSide, kSide, b, id);
  expect_size(block, b.w, b.h);
  if (block) platform::alpha_bounds(*block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto document = platform::SvgDocument::parse({data, size});
  if (!document) return 0;
  document->size();
  expect_size(document->render(kSide, kSide), kSide, kSide);
  for (const std::string_view id : {"lines", "r1", "r2"}) draw_element(*document, id);
  return 0;
}
