// The colouring game's hot paths: start-up to the first frame (with the picture cache built and
// without), one drag event of the brush on a small and a large canvas, and one region tap on a
// picture of 60 regions.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/art_paths.h"
#include "game/draw_on_image.h"
#include "game/paint_manager.h"
#include "game/pic.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/headless_platform.h"
#include "platform/ui/pointer.h"
#include "scene/colouring_scene.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

struct TempFolder {
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tolvek-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path); }
  fs::path path;
};

// The game on the headless platform, rooted at `root`.
struct HeadlessGame {
  explicit HeadlessGame(const fs::path& root) : driver(scene), platform(root, scene.game_clock()) {
    platform.attach(scene, driver.loop());
  }
  Scene scene{{1280, 720}};
  HeadlessDriver driver;
  HeadlessPlatform platform;
};

void start_game(const fs::path& root) {
  HeadlessGame game(root);
  scene::build_colouring_scene(game.scene, {colouring::assets_dir(), 8765, 1024});
  game.driver.step();
  benchmark::DoNotOptimize(game.scene.find("App"));
}

void BM_StartupWithoutCache(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      TempFolder root;
      state.ResumeTiming();
      start_game(root.path);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupWithoutCache)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartupWithCache(benchmark::State& state) {
  TempFolder root;
  start_game(root.path);  // builds the cache
  for (auto _ : state) start_game(root.path);
}
BENCHMARK(BM_StartupWithCache)->Unit(benchmark::kMillisecond)->Iterations(5);

// A brush canvas of side x side pixels shown 560 units across, brush size 11, one drag movement.
void BM_BrushDragEvent(benchmark::State& state) {
  const int side = int(state.range(0));
  Scene scene({1280, 720});
  UiObject& obj = scene.create("canvas");
  obj.rect_transform().size_delta = {560, 560};
  auto& image = obj.add_component<ImageWidget>();
  auto pixels = std::make_shared<Image>(side, side);
  pixels->fill({0, 0, side, side}, {255, 255, 255, 255});
  image.picture = make_picture(pixels);
  auto& draw = obj.add_component<colouring::DrawOnImage>();
  draw.img = &image;
  draw.clr = {200, 30, 30, 255};
  draw.on_reset();
  draw.set_BrushSize(11);
  scene.layout();
  float x = 400;
  for (auto _ : state) {
    x = x > 900 ? 400 : x + 3;
    draw.on_drag({{x, 360}, {400, 360}, {3, 0}, {0, 0}});
    draw.texture()->take_changed_rect();  // what the renderer does once a frame
  }
}
BENCHMARK(BM_BrushDragEvent)->Arg(256)->Arg(2048);

// A press and release on one region of a 60-region picture (6 x 10 squares, hit on their alpha).
void BM_RegionTap60(benchmark::State& state) {
  TempFolder root;
  HeadlessGame game(root.path);
  Scene& scene = game.scene;
  UiObject& app = scene.create("App");
  auto& paint = app.add_component<colouring::Paint_Manager>();
  paint.color_tool = {40, 160, 90, 255};
  UiObject& stage = scene.create("stage");
  stage.rect_transform().size_delta = {600, 600};
  auto& pic = stage.add_component<colouring::Pic>();
  auto shape = std::make_shared<Image>(60, 100);
  shape->fill({0, 0, 60, 100}, {255, 255, 255, 255});
  for (int i = 0; i < 60; ++i) {
    UiObject& region = scene.create("r" + std::to_string(i + 1), &stage);
    auto& t = region.rect_transform();
    t.anchor_min = {float(i % 6) / 6, float(i / 6) / 10};
    t.anchor_max = {float(i % 6 + 1) / 6, float(i / 6 + 1) / 10};
    t.size_delta = {0, 0};
    auto& img = region.add_component<ImageWidget>();
    img.picture = make_picture(shape);
    img.alpha_hit_threshold = 0.5f;
    region.add_component<colouring::Item_Pic>();
    pic.sp_renderer.emplace_back(&img);
  }
  scene.layout();
  PointerDispatcher pointer(scene);
  const Vec2 point{640 + 250, 360 + 270};  // the last region drawn, checked last by the hit test
  for (auto _ : state) {
    pointer.press(point);
    pointer.release(point);
  }
  if (paint.score() == 0) state.SkipWithError("the tap reached no region");
}
BENCHMARK(BM_RegionTap60);

}  // namespace
