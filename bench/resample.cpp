// ResampleAndCrop of a 4000x3000 photo-sized image to 512x512 (a photo) and to 100x130 (an avatar).
//
// With TOLVEK_RESAMPLE_INPUT naming a PNG or JPEG file, the same sizes are also measured on that
// file: the resample alone (decoded once) and decode plus resample. bench/resample_vs_vips.sh
// runs these beside libvips on the same file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/net/resample.h"
#include "platform/image/image.h"
#include "platform/image/jpeg_codec.h"

namespace {

struct TargetSize {
  int width, height;
};
constexpr TargetSize kTargets[] = {{512, 512}, {100, 130}};

// Smooth gradients with a little noise, opaque, like a photo as far as the resampler can tell.
std::shared_ptr<platform::Image> photo_like(int w, int h) {
  auto image = std::make_shared<platform::Image>(w, h);
  std::uint32_t seed = 12345;
  platform::Rgba32* pixels = image->mutable_pixels();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = int(seed >> 28) - 8;
      pixels[std::size_t(y) * w + x] = {std::uint8_t(x * 255 / w + noise), std::uint8_t(y * 255 / h - noise),
                                        std::uint8_t((x + y) * 127 / (w + h) + noise), 255};
    }
  }
  return image;
}

std::vector<std::uint8_t> read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void run_resample(benchmark::State& state, const platform::Image& source, TargetSize target) {
  for (auto _ : state) {
    auto out = tolvek::ResampleAndCrop(source, target.width, target.height);
    benchmark::DoNotOptimize(out.get());
  }
  state.SetItemsProcessed(state.iterations() * target.width * target.height);
}

void BM_ResampleAndCrop(benchmark::State& state) {
  static const auto source = photo_like(4000, 3000);
  run_resample(state, *source, {int(state.range(0)), int(state.range(1))});
}
BENCHMARK(BM_ResampleAndCrop)->ArgNames({"w", "h"})->Args({512, 512})->Args({100, 130})->Unit(benchmark::kMillisecond);

// The same file for every benchmark below; registered only when the variable names one.
void register_file_benchmarks() {
  const char* path = std::getenv("TOLVEK_RESAMPLE_INPUT");
  if (!path || !*path) return;
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(read_file(path));
  std::shared_ptr<const platform::Image> decoded = platform::decode_image(*bytes);
  if (!decoded) return;
  for (const TargetSize target : kTargets) {
    const std::string size = std::to_string(target.width) + "x" + std::to_string(target.height);
    benchmark::RegisterBenchmark(("BM_FileResample/" + size).c_str(), [decoded, target](benchmark::State& state) {
      run_resample(state, *decoded, target);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_FileDecodeAndResample/" + size).c_str(), [bytes, target](benchmark::State& state) {
      for (auto _ : state) {
        const auto image = platform::decode_image(*bytes);
        auto out = tolvek::ResampleAndCrop(*image, target.width, target.height);
        benchmark::DoNotOptimize(out.get());
      }
    })->Unit(benchmark::kMillisecond);
  }
}
const bool registered = (register_file_benchmarks(), true);

}  // namespace
