// The photo editor's tools on a 12-megapixel RGBA photo (4000x3000), one thread:
//   BM_Memcpy             a plain memcpy of the photo's 48 MB into a buffer made beforehand
//   BM_BrightenPixels     the brightness loop over the same buffers (slider 43), the same traffic
//   BM_AdjustBrightness   the whole tool: a new image and the loop, as Save pays for it
//   BM_SaturatePixels     the saturation loop over buffers made beforehand (0.5)
//   BM_Saturation         the saturation tool at 0.5
//   BM_Tint/red|green|blue the tints at 0.5
//   BM_SliderMove/TOOL    one slider move in the editor showing the 12-megapixel photo: the
//                         handler the slider calls, which redraws the scaled copy
//
// With TOLVEK_PHOTO_EDIT_DUMP naming a file, the photo is written there (RGBA8, row 0 first) before
// the benchmarks run, so that bench/photo_edit_vs_pillow.sh gives Pillow the same pixels.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/photo_like.h"
#include "framework/camera/photo_filters.h"
#include "framework/camera/window_photoshop.h"
#include "platform/ui/scene.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr std::size_t kPixels = std::size_t(kWidth) * kHeight;

const platform::Image& photo() {
  static const auto image = benchsupport::photo_like(kWidth, kHeight);
  return *image;
}

void per_photo(benchmark::State& state) {
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels * 4));
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<platform::Rgba32> out(kPixels);
  for (auto _ : state) {
    std::memcpy(static_cast<void*>(out.data()), photo().pixels(), kPixels * 4);
    benchmark::ClobberMemory();
  }
  per_photo(state);
}

void BM_BrightenPixels(benchmark::State& state) {
  std::vector<platform::Rgba32> out(kPixels);
  for (auto _ : state) {
    tolvek::brighten_pixels(photo().pixels(), out.data(), kPixels, tolvek::brightness_step(43));
    benchmark::ClobberMemory();
  }
  per_photo(state);
}

void BM_AdjustBrightness(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tolvek::AdjustBrightness(photo(), "43").get());
  per_photo(state);
}

void BM_SaturatePixels(benchmark::State& state) {
  std::vector<platform::Rgba32> out(kPixels);
  for (auto _ : state) {
    tolvek::saturate_pixels(photo().pixels(), out.data(), kPixels, 0.5f);
    benchmark::ClobberMemory();
  }
  per_photo(state);
}

void BM_Saturation(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tolvek::Saturation(photo(), 0.5f).get());
  per_photo(state);
}

void BM_Tint(benchmark::State& state, platform::RgbaF to) {
  for (auto _ : state) benchmark::DoNotOptimize(tolvek::color_text(photo(), 0.5f, to).get());
  per_photo(state);
}

// The editor on its own little scene: the photo view and the slider, moved back and forth.
void BM_SliderMove(benchmark::State& state, int tool, float a, float b) {
  platform::Scene scene;
  platform::UiObject& window = scene.create("window_photoshop");
  auto& editor = window.add_component<tolvek::Tolvek_Window_Photoshop>();
  editor.photo_view = &scene.create("photo_view", &window).add_component<platform::ImageWidget>();
  editor.slider_edit_photo = &scene.create("slider", &window).add_component<platform::Slider>();
  editor.show(photo());
  editor.btn_sel_tool_photo(tool);
  bool flip = false;
  for (auto _ : state) {
    editor.slider_edit_photo->set_value(flip ? a : b);
    flip = !flip;
    benchmark::DoNotOptimize(editor.shown_photo().get());
  }
}

void register_benchmarks() {
  photo();  // made here, not inside the first benchmark's timing
  if (const char* path = std::getenv("TOLVEK_PHOTO_EDIT_DUMP"); path && *path) {
    if (!benchsupport::write_pixels(path, photo())) {
      std::fprintf(stderr, "cannot write the photo to %s\n", path);
      std::exit(1);
    }
  }
  benchmark::RegisterBenchmark("BM_Memcpy", BM_Memcpy)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_BrightenPixels", BM_BrightenPixels)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_AdjustBrightness", BM_AdjustBrightness)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_SaturatePixels", BM_SaturatePixels)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Saturation", BM_Saturation)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Tint/red", BM_Tint, platform::RgbaF{1, 0, 0, 1})->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Tint/green", BM_Tint, platform::RgbaF{0, 1, 0, 1})->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Tint/blue", BM_Tint, platform::RgbaF{0, 0, 1, 1})->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_SliderMove/brightness", BM_SliderMove, 0, 40.f, 47.f)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_SliderMove/saturation", BM_SliderMove, 1, 0.3f, 0.7f)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_SliderMove/red", BM_SliderMove, 2, 0.3f, 0.7f)->Unit(benchmark::kMillisecond);
}
const bool registered = (register_benchmarks(), true);

}  // namespace
