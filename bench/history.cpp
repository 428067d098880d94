// The memory of the painting screen's history: 100 brush strokes on a 2048 x 2048 canvas over a
// shipped picture, each kept as the game keeps it (the block it changed, before and after,
// compressed) beside the canvas as of the last step. Strokes of a middle brush and of the largest
// one across the whole canvas; the time is that of the 100 strokes' ends (the patches made).
// "whole_copies_MB" is, for comparison, what the same 100 steps take as whole-canvas copies
// before and after (arithmetic, not measured).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "game/art_paths.h"
#include "game/picture_raster.h"
#include "game/step_log.h"

namespace {

using platform::Image;
using platform::IntRect;
using platform::Rgba32;

constexpr int kCanvas = 2048;
constexpr int kStrokes = 100;

std::shared_ptr<Image> base_picture() {
  std::ifstream in(colouring::assets_dir() / "pictures" / "dinosaur.svg", std::ios::binary);
  const std::vector<std::uint8_t> svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto raster = colouring::rasterise_picture(svg, kCanvas, 0, "dinosaur.svg");
  return raster ? raster->avatar : nullptr;
}

// One drag as the brush paints it: a square block of `brush` + 1 pixels every half brush along
// a straight line; the union of the blocks.
IntRect drag(Image& canvas, float x0, float y0, float x1, float y1, int brush, Rgba32 colour) {
  const int steps = std::max(1, int(std::hypot(x1 - x0, y1 - y0) / std::max(1, brush / 2)));
  IntRect changed;
  for (int i = 0; i <= steps; ++i) {
    const float f = float(i) / float(steps);
    const int px = int(x0 + (x1 - x0) * f), py = int(y0 + (y1 - y0) * f), half = brush / 2;
    const int x = std::clamp(px - half, 0, kCanvas), y = std::clamp(py - half, 0, kCanvas);
    const IntRect block{x, y, std::clamp(brush + 1, 0, kCanvas - x), std::clamp(brush + 1, 0, kCanvas - y)};
    canvas.fill(block, colour);
    changed = changed.empty() ? block : changed.united(block);
  }
  return changed;
}

void BM_HundredStrokes(benchmark::State& state) {
  const int brush = int(state.range(0));
  const bool across = brush > 200;  // the largest brush, corner to corner
  const std::shared_ptr<Image> base = base_picture();
  if (!base) {
    state.SkipWithError("the picture cannot be drawn");
    return;
  }
  std::size_t log_bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Image canvas(kCanvas, kCanvas), committed(kCanvas, kCanvas);
    std::copy_n(base->pixels(), std::size_t(kCanvas) * kCanvas, canvas.mutable_pixels());
    std::copy_n(base->pixels(), std::size_t(kCanvas) * kCanvas, committed.mutable_pixels());
    colouring::Step_Log log;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> at(0, kCanvas), length(100, 600);
    std::uniform_int_distribution<int> channel(0, 255);
    state.ResumeTiming();
    for (int s = 0; s < kStrokes; ++s) {
      state.PauseTiming();
      const Rgba32 colour{std::uint8_t(channel(random)), std::uint8_t(channel(random)), std::uint8_t(channel(random)), 255};
      float x0 = at(random), y0 = at(random), x1, y1;
      if (across) {
        x0 = s % 2 ? 0.0f : float(kCanvas);
        y0 = 0;
        x1 = float(kCanvas) - x0;
        y1 = float(kCanvas);
      } else {
        const float angle = at(random), len = length(random);
        x1 = std::clamp(x0 + len * std::cos(angle), 0.0f, float(kCanvas));
        y1 = std::clamp(y0 + len * std::sin(angle), 0.0f, float(kCanvas));
      }
      const IntRect rect = drag(canvas, x0, y0, x1, y1, brush, colour);
      state.ResumeTiming();
      // What the game does at the end of a stroke: the frame loop copies the block before and
      // after, the saver's thread compresses them.
      colouring::Step step{colouring::Step::Kind::stroke, {}, colouring::make_patch(committed, canvas, rect)};
      benchmark::DoNotOptimize(step.patch->pixels->packed().data());
      const auto pixels = canvas.get_pixels32(rect);
      committed.set_pixels32(rect, pixels);
      log.push(std::move(step));
    }
    log_bytes = log.bytes();
    benchmark::DoNotOptimize(log_bytes);
  }
  const double mb = 1024.0 * 1024.0, shadow = double(kCanvas) * kCanvas * 4;
  state.counters["log_MB"] = double(log_bytes) / mb;
  state.counters["history_MB"] = (double(log_bytes) + shadow) / mb;  // the log and the canvas as of its last step
  state.counters["whole_copies_MB"] = 2.0 * kStrokes * shadow / mb;
}
BENCHMARK(BM_HundredStrokes)->Arg(26)->Arg(226)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
