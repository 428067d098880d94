// PNG encode and decode of a 1024x1024 picture, and Base64 of its PNG bytes (the preference-store
// picture form).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/base/base64.h"
#include "platform/image/image.h"
#include "platform/image/png_codec.h"

namespace {

// Smooth gradients with a little noise, so the compressor sees neither flat colour nor pure noise.
platform::Image varied_image(int side) {
  platform::Image image(side, side);
  // The fixed seed gives the same picture on every run, so timings and the PNG size stay
  // comparable.
  std::uint32_t seed = 12345;
  platform::Rgba32* pixels = image.mutable_pixels();
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // The top four bits give 0 to 15, so the noise runs from -8 to 7.
      const int noise = int(seed >> 28) - 8;
      // Halving 255 to 127 makes room for the sum of two coordinates: at side 1024 it peaks at
      // 2046, which gives 253 before noise.
      pixels[std::size_t(y) * side + x] = {std::uint8_t(x * 255 / side + noise),
                                           std::uint8_t(y * 255 / side - noise),
                                           std::uint8_t((x + y) * 127 / side + noise), 255};
    }
  }
  return image;
}

constexpr int kSide = 1024;

void BM_PngEncode(benchmark::State& state) {
  const platform::Image image = varied_image(kSide);
  std::size_t size = 0;
  for (auto _ : state) {
    const auto png = platform::encode_png(image);
    size = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  // Throughput counts raw pixels, 4 MiB a picture, not PNG bytes. The 64-bit iteration count comes
  // first, which keeps the whole product in 64 bits.
  state.SetBytesProcessed(state.iterations() * kSide * kSide * 4);
  state.counters["png_bytes"] = double(size);
}
BENCHMARK(BM_PngEncode)->Unit(benchmark::kMillisecond);

void BM_PngDecode(benchmark::State& state) {
  // Encoded once before the loop, so only decoding is timed.
  const auto png = platform::encode_png(varied_image(kSide));
  for (auto _ : state) {
    const auto image = platform::decode_png(png);
    benchmark::DoNotOptimize(image.get());
  }
  state.SetBytesProcessed(state.iterations() * kSide * kSide * 4);
}
BENCHMARK(BM_PngDecode)->Unit(benchmark::kMillisecond);

void BM_Base64Encode(benchmark::State& state) {
  const auto png = platform::encode_png(varied_image(kSide));
  for (auto _ : state) {
    const std::string text = platform::base64_encode(png);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(png.size()));
}
BENCHMARK(BM_Base64Encode)->Unit(benchmark::kMillisecond);

void BM_Base64Decode(benchmark::State& state) {
  const std::string text = platform::base64_encode(platform::encode_png(varied_image(kSide)));
  for (auto _ : state) {
    const auto bytes = platform::base64_decode(text);
    benchmark::DoNotOptimize(bytes->data());
  }
  // Counts Base64 characters read, four for every three PNG bytes, whereas the encode benchmark
  // counts PNG bytes; the two rates differ in unit.
  state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMillisecond);

}  // namespace
