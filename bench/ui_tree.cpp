// Engine tree costs: cloning a window-sized template, a layout pass, hit testing region shapes.
#include <benchmark/benchmark.h>

#include "platform/ui/pointer.h"
#include "platform/ui/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid_layout.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/text_label.h"

using namespace platform;

namespace {

// Gives each row references to two components among its own children, so the template holds links
// between nodes as well as the nodes themselves. visit_refs has to name every Ref declared here;
// one left out would not reach the visitor.
class RowRefs : public ComponentOf<RowRefs> {
 public:
  Ref<TextLabel> title;
  Ref<ImageWidget> icon;
  void visit_refs(RefVisitor& v) override { v(title, icon); }
};

// 1 + 40 rows x (row, title, icon, button, label) = 201 nodes.
UiObject& build_template(Scene& scene) {
  UiObject& root = scene.create("window");
  for (int i = 0; i < 40; ++i) {
    UiObject& row = scene.create("row", &root);
    auto& refs = row.add_component<RowRefs>();
    refs.title = &scene.create("title", &row).add_component<TextLabel>();
    refs.icon = &scene.create("icon", &row).add_component<ImageWidget>();
    UiObject& btn = scene.create("button", &row);
    btn.add_component<ImageWidget>();
    // The listener is tied to the row, not to the button, and has an empty body.
    btn.add_component<Button>().add(row, [](UiObject&) {});
    scene.create("label", &btn).add_component<TextLabel>().text = "Button";
  }
  return root;
}

void BM_Clone200NodeTemplate(benchmark::State& state) {
  Scene scene;
  UiObject& templates = scene.create("templates");
  templates.set_active(false);
  UiObject& tmpl = build_template(scene);
  tmpl.set_parent(&templates);
  UiObject& canvas = scene.create("Canvas");
  for (auto _ : state) {
    UiObject* copy = scene.instantiate(&tmpl, &canvas);
    // Teardown is part of each iteration, so the measured time covers cloning, destroying and
    // reclaiming together, and copies do not pile up under the canvas.
    copy->destroy();
    scene.reclaim();
  }
}
BENCHMARK(BM_Clone200NodeTemplate);

void BM_LayoutPass2000Nodes(benchmark::State& state) {
  Scene scene({1920, 1080});
  UiObject& canvas = scene.create("Canvas");
  canvas.rect_transform().stretch_full();
  // 20 grids of 99 cells each: 2,000 nodes with layout groups doing real work.
  for (int g = 0; g < 20; ++g) {
    UiObject& grid = scene.create("grid", &canvas);
    grid.rect_transform().stretch_full();
    grid.add_component<GridLayout>().cell_size = {60, 60};
    for (int c = 0; c < 99; ++c) scene.create("cell", &grid).add_component<ImageWidget>();
  }
  for (auto _ : state) {
    // The tree is not changed between iterations, so every pass works on the same 20 grids.
    scene.layout();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LayoutPass2000Nodes);

void BM_HitTest500Shapes(benchmark::State& state) {
  Scene scene({1000, 1000});
  auto shape = std::make_shared<Image>(64, 64);
  shape->fill({0, 0, 32, 64}, {0, 0, 0, 255});  // opaque left half
  auto picture = make_picture(shape);
  UiObject& stage = scene.create("stage");
  stage.rect_transform().stretch_full();
  for (int i = 0; i < 500; ++i) {
    UiObject& region = scene.create("region", &stage);
    auto& t = region.rect_transform();
    t.anchor_min = t.anchor_max = {0, 0};
    // 25 columns 38 apart and 20 rows 48 apart: the last region, i = 499, is at column 24, row 19,
    // which gives (932, 932). The spacing is less than the 64 of a region's side, so neighbours
    // overlap and one point can lie in several.
    t.anchored_position = {float(20 + (i % 25) * 38), float(20 + (i / 25) * 48)};
    t.size_delta = {64, 64};
    auto& img = region.add_component<ImageWidget>();
    img.picture = picture;
    img.alpha_hit_threshold = 0.5f;
  }
  scene.layout();
  int k = 0;
  for (auto _ : state) {
    // Steps of 37 and 91 scatter the points over the stage in the same order on each run: k = 11
    // gives (407, 1).
    const Vec2 p{float((k * 37) % 1000), float((k * 91) % 1000)};
    benchmark::DoNotOptimize(hit_test(scene, p));
    ++k;
  }
}
BENCHMARK(BM_HitTest500Shapes);

}  // namespace
