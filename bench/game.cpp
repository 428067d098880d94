// The colouring game's hot paths: start-up to the first frame (first and later starts, with the
// pictures baked by the build and without), opening a picture, one drag event of the brush on a
// small and a large canvas, and one region tap on a picture of 60 regions.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/apps.h"
#include "game/art_paths.h"
#include "game/draw_on_image.h"
#include "game/paint_manager.h"
#include "game/pic.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/ui_renderer.h"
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

// The game up to its first frame, the home screen, with the pictures the build baked or with none
// baked (they are then drawn in the background).
std::unique_ptr<HeadlessGame> start_game(const fs::path& root, bool baked) {
  auto game = std::make_unique<HeadlessGame>(root);
  scene::build_colouring_scene(game->scene, {.assets_dir = colouring::assets_dir(),
                                             .baked_pictures = baked ? colouring::baked_pictures_dir() : fs::path(),
                                             .watch_server = false});
  game->driver.step();
  benchmark::DoNotOptimize(game->scene.find("App"));
  return game;
}

// Each start on a data folder of its own; the game's end (which waits for a picture being drawn in
// the background) is not timed.
void BM_FirstStart(benchmark::State& state) {
  const bool baked = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    {
      TempFolder root;
      state.ResumeTiming();
      auto game = start_game(root.path, baked);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetLabel(baked ? "pictures baked" : "no picture baked");
}
BENCHMARK(BM_FirstStart)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LaterStart(benchmark::State& state) {
  TempFolder root;
  start_game(root.path, true);
  for (auto _ : state) {
    auto game = start_game(root.path, true);
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LaterStart)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opening the picture with the most regions from the home screen: its full-size art is read.
void BM_OpenPicture(benchmark::State& state) {
  TempFolder root;
  auto game = start_game(root.path, true);
  auto* apps = game->scene.find("App")->get_component<colouring::Apps>();
  std::size_t most = 0;
  for (std::size_t i = 0; i < apps->pic.size(); ++i) {
    if (apps->pic[i]->sp_renderer.size() >= apps->pic[most]->sp_renderer.size()) most = i;
  }
  for (auto _ : state) {
    apps->btn_play(int(most));
    game->driver.step();
    state.PauseTiming();
    apps->btn_play(most == 0 ? 1 : 0);  // another one, so the next opening reads the art again
    game->driver.step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenPicture)->Unit(benchmark::kMillisecond)->Iterations(5);

// A brush canvas of side x side pixels shown 560 units across, brush size 11, one drag movement and
// the frame that draws it: the work must not grow with the canvas, so compare 256 with 2048.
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
  platform::FontLibrary fonts;
  platform::UiRenderer renderer(1280, 720, fonts);
  renderer.draw(scene);
  float x = 400;
  for (auto _ : state) {
    x = x > 900 ? 400 : x + 3;
    draw.on_drag({{x, 360}, {400, 360}, {3, 0}, {0, 0}});
    // The frame that shows it: the changed block of the canvas redrawn, as the app draws a frame.
    scene.layout();
    benchmark::DoNotOptimize(renderer.update(scene));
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
