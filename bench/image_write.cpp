// A brush dab: a 7x7 block written into an image, applied, and its changed rectangle taken by the
// renderer. The work must not grow with the image: compare side 256 with side 2048. With walk=1
// the dab moves over the whole image, so the large image also pays cache misses; walk=0 keeps it
// on one spot and leaves only the work itself.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/image/image.h"

namespace {

constexpr int kDab = 7;

platform::IntRect dab_at(std::int64_t i, int side, bool walk) {
  if (!walk) return {side / 2, side / 2, kDab, kDab};
  const int span = side - kDab;
  return {int((i * 37) % span), int((i * 101) % span), kDab, kDab};
}

platform::Image published_image(int side) {
  platform::Image image(side, side);
  image.apply();
  image.take_changed_rect();
  return image;
}

void BM_FillDab(benchmark::State& state) {
  const int side = int(state.range(0));
  const bool walk = state.range(1) != 0;
  platform::Image image = published_image(side);
  std::int64_t i = 0;
  for (auto _ : state) {
    image.fill(dab_at(i++, side, walk), {200, 40, 40, 255});
    image.apply();
    benchmark::DoNotOptimize(image.take_changed_rect());
  }
}
BENCHMARK(BM_FillDab)->ArgNames({"side", "walk"})->ArgsProduct({{256, 2048}, {0, 1}});

void BM_SetPixelsDab(benchmark::State& state) {
  const int side = int(state.range(0));
  const bool walk = state.range(1) != 0;
  platform::Image image = published_image(side);
  const std::vector<platform::Rgba32> block(kDab * kDab, platform::Rgba32{40, 40, 200, 255});
  std::int64_t i = 0;
  for (auto _ : state) {
    image.set_pixels32(dab_at(i++, side, walk), block);
    image.apply();
    benchmark::DoNotOptimize(image.take_changed_rect());
  }
}
BENCHMARK(BM_SetPixelsDab)->ArgNames({"side", "walk"})->ArgsProduct({{256, 2048}, {0, 1}});

}  // namespace
