// Desktop renderer costs: one offscreen 1280x720 frame of a grid box of 312 picture buttons (with
// scrolling=1 the view moves every frame, so cells come into view and leave it; the first frame
// of a renderer also uploads every picture and renders every caption), and a brush dab
// on a 2048x2048 picture: a 7x7 write and the upload of just that block, against uploading the
// whole picture again.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/ui/scene.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/render_target.h"
#include "platform/sdl/texture_cache.h"
#include "platform/sdl/ui_renderer.h"
#include "platform/widgets/button.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/widgets/grid_layout.h"
#include "platform/widgets/image_widget.h"
#include "platform/ui/rect_mask.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text_label.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kCells = 312;
constexpr int kThumbnailSide = 96;

// A thumbnail of its own for each cell, as a picture catalogue has.
std::shared_ptr<Image> thumbnail(int i) {
  auto image = std::make_shared<Image>(kThumbnailSide, kThumbnailSide);
  image->fill({0, 0, kThumbnailSide, kThumbnailSide}, {255, 255, 255, 255});
  image->fill({8, 8, 80, 80}, {std::uint8_t(i * 7), std::uint8_t(i * 13), std::uint8_t(i * 29), 255});
  image->apply();
  return image;
}

// A full-screen scroll view whose content is a grid of picture buttons, each a panel with a
// thumbnail and a caption.
ScrollRect& build_grid_box(Scene& scene) {
  UiObject& canvas = scene.create("Canvas");
  canvas.rect_transform().stretch_full();
  canvas.add_component<ImageWidget>().color = {0.93f, 0.95f, 0.97f, 1};

  UiObject& view = scene.create("Grid", &canvas);
  view.rect_transform().stretch_full();
  view.rect_transform().size_delta = {-40, -40};
  view.add_component<RectMask>();
  auto& scroll = view.add_component<ScrollRect>();

  UiObject& content = scene.create("Content", &view);
  RectTransform& t = content.rect_transform();
  t.anchor_min = {0, 1};
  t.anchor_max = {1, 1};
  t.pivot = {0.5f, 1};
  auto& grid = content.add_component<GridLayout>();
  grid.cell_size = {140, 170};
  grid.cell_spacing = {12, 12};
  content.add_component<ContentSizeFitter>();
  scroll.content = &content;

  for (int i = 0; i < kCells; ++i) {
    UiObject& cell = scene.create("Cell", &content);
    auto& panel = cell.add_component<ImageWidget>();
    auto& button = cell.add_component<Button>();
    button.target_graphic = &panel;

    UiObject& icon = scene.create("Icon", &cell);
    RectTransform& it = icon.rect_transform();
    it.anchor_min = it.anchor_max = {0.5f, 1};
    it.pivot = {0.5f, 1};
    it.anchored_position = {0, -10};
    it.size_delta = {float(kThumbnailSide), float(kThumbnailSide)};
    icon.add_component<ImageWidget>().picture = make_picture(thumbnail(i));

    UiObject& caption = scene.create("Label", &cell);
    RectTransform& ct = caption.rect_transform();
    ct.anchor_min = {0, 0};
    ct.anchor_max = {1, 0};
    ct.pivot = {0.5f, 0};
    ct.size_delta = {-8, 50};
    auto& label = caption.add_component<TextLabel>();
    label.text = "Picture " + std::to_string(i + 1);
    label.font_size = 18;
    label.color = {0.13f, 0.14f, 0.17f, 1};
    label.alignment = TextAlign::Center;
  }
  return scroll;
}

void BM_Frame312CellGrid(benchmark::State& state) {
  const bool scrolling = state.range(0) != 0;
  Scene scene({float(kWidth), float(kHeight)});
  ScrollRect& scroll = build_grid_box(scene);
  FontLibrary fonts;
  UiRenderer renderer(kWidth, kHeight, fonts);
  renderer.draw(scene);  // the first frame uploads every picture and renders the captions in view
  float direction = -1;
  for (auto _ : state) {
    if (scrolling) {
      const float p = scroll.vertical_normalized_position();
      if (p <= 0.0f || p >= 1.0f) direction = -direction;
      scroll.scroll_by(-direction * 23.0f);
    }
    renderer.draw(scene);
  }
  state.counters["textures"] = double(renderer.textures().size());
  state.counters["texts_rendered"] = double(renderer.texts().renders());
}
BENCHMARK(BM_Frame312CellGrid)->ArgName("scrolling")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first frame of a renderer: every picture is uploaded and every caption rendered.
void BM_FirstFrame312CellGrid(benchmark::State& state) {
  Scene scene({float(kWidth), float(kHeight)});
  build_grid_box(scene);
  FontLibrary fonts;
  for (auto _ : state) {
    UiRenderer renderer(kWidth, kHeight, fonts);
    renderer.draw(scene);
  }
}
BENCHMARK(BM_FirstFrame312CellGrid)->Unit(benchmark::kMillisecond);

// A 2048x2048 picture with its texture made and up to date.
struct PictureUpload {
  static constexpr int kSide = 2048;
  RenderTarget target{64, 64};
  TextureCache textures{target.renderer()};
  std::shared_ptr<Image> image = std::make_shared<Image>(kSide, kSide);

  PictureUpload() {
    image->apply();
    textures.texture_for(image);
  }
};

void BM_DabWriteAndUpload2048(benchmark::State& state) {
  PictureUpload picture;
  constexpr int kDab = 7, kSpan = PictureUpload::kSide - kDab;
  std::int64_t i = 0;
  for (auto _ : state) {
    // The dab walks over the picture, as a brush stroke does.
    const IntRect dab{int((i * 37) % kSpan), int((i * 101) % kSpan), kDab, kDab};
    ++i;
    picture.image->fill(dab, {200, 40, 40, 255});
    picture.image->apply();
    benchmark::DoNotOptimize(picture.textures.texture_for(picture.image));
  }
  state.counters["pixels_per_upload"] =
      double(picture.textures.uploaded_pixels() - std::uint64_t(PictureUpload::kSide) * PictureUpload::kSide) /
      double(picture.textures.uploads() - 1);
}
BENCHMARK(BM_DabWriteAndUpload2048);

void BM_FullUpload2048(benchmark::State& state) {
  PictureUpload picture;
  for (auto _ : state) {
    picture.image->mutable_pixels();  // every pixel counts as written
    picture.image->apply();
    benchmark::DoNotOptimize(picture.textures.texture_for(picture.image));
  }
}
BENCHMARK(BM_FullUpload2048)->Unit(benchmark::kMicrosecond);

}  // namespace
