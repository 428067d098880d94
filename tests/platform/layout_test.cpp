#include <gtest/gtest.h>

#include "platform/ui/scene.h"
#include "platform/widgets/canvas_scaler.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/widgets/fit_inside.h"
#include "platform/widgets/grid_layout.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/vertical_layout.h"

namespace platform {
namespace {

struct RectCase {
  const char* name;
  RectTransform t;
  Rect expected;  // on screen
};

// A hidden subtree is not laid out while hidden; the pass of the frame it shows in places it
// where its parent is then, also after the parent moved and a grid in it changed while hidden.
TEST(Layout, AHiddenSubtreeIsPlacedWhereItsParentIsOnceShown) {
  Scene scene({400, 200});
  UiObject& root = scene.create("root");
  root.rect_transform().stretch_full();
  UiObject& panel = scene.create("panel", &root);
  panel.rect_transform().size_delta = {100, 100};
  UiObject& hidden = scene.create("hidden", &panel);
  hidden.rect_transform().stretch_full();
  auto& grid = hidden.add_component<GridLayout>();
  grid.cell_size = {10, 10};
  UiObject& cell = scene.create("cell", &hidden);
  scene.layout();
  hidden.set_active(false);
  panel.rect_transform().anchored_position = {50, -30};
  panel.rect_transform().size_delta = {200, 60};
  grid.cell_size = {20, 30};
  // The panel gets its new place in this pass while its child is hidden. The pass after showing
  // must therefore place the child although the panel itself no longer changes.
  scene.layout();
  hidden.set_active(true);
  scene.layout();
  const Rect placed = hidden.world_rect(), first = cell.world_rect();
  // The screen centre (200, 100) plus the offset (50, -30), less half the size (100, 30), gives
  // the lower-left corner (150, 40).
  EXPECT_FLOAT_EQ(placed.x, 200 + 50 - 100);
  EXPECT_FLOAT_EQ(placed.y, 100 - 30 - 30);
  EXPECT_FLOAT_EQ(placed.w, 200);
  EXPECT_FLOAT_EQ(placed.h, 60);
  EXPECT_FLOAT_EQ(first.w, 20);
  EXPECT_FLOAT_EQ(first.h, 30);
  EXPECT_FLOAT_EQ(first.x, placed.x);
  // The grid fills from the top left, so the first cell shares the upper edge, y + h, and not the
  // lower one.
  EXPECT_FLOAT_EQ(first.y + first.h, placed.y + placed.h);
}

TEST(Layout, AnchorsPivotAndScalePlaceRectsOnScreen) {
  auto make = [](Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 pos, Vec2 size, float scale) {
    RectTransform t;
    t.anchor_min = amin, t.anchor_max = amax, t.pivot = pivot;
    t.anchored_position = pos, t.size_delta = size;
    t.local_scale = {scale, scale, 1};
    return t;
  };
  // The parent is 400 x 200 at the screen's lower-left corner.
  const RectCase cases[] = {
      {"centred", make({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, 1), {150, 75, 100, 50}},
      {"stretched with insets", make({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, 1), {10, 20, 380, 160}},
      {"top-left pivot", make({0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 30}, 1), {10, 160, 50, 30}},
      {"scaled about pivot", make({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, 2), {100, 50, 200, 100}},
      {"scaled about corner", make({0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50}, 0.5f), {0, 0, 50, 25}},
      {"right edge strip", make({1, 0}, {1, 1}, {1, .5f}, {0, 0}, {40, 0}, 1), {360, 0, 40, 200}},
  };
  // When the anchors lie apart, size_delta is added to the span between them: the stretched case
  // is 400 - 20 = 380 wide and 200 - 40 = 160 high. When they coincide, it is the size itself.
  // Scale works about the pivot: 100 x 50 doubled about its centre (200, 100) starts at (100, 50),
  // while a pivot in the corner keeps that corner in place.
  for (const RectCase& c : cases) {
    Scene scene({400, 200});
    UiObject& root = scene.create("root");
    root.rect_transform().stretch_full();
    UiObject& obj = scene.create("obj", &root);
    obj.rect_transform() = c.t;
    scene.layout();
    const Rect r = obj.world_rect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.name;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.name;
    EXPECT_NEAR(r.w, c.expected.w, 1e-3) << c.name;
    EXPECT_NEAR(r.h, c.expected.h, 1e-3) << c.name;
  }
}

TEST(Layout, RotationTurnsAboutThePivot) {
  Scene scene({400, 400});
  UiObject& obj = scene.create("obj");
  obj.rect_transform().size_delta = {100, 20};
  obj.rect_transform().rotation = 90;
  scene.layout();
  const Rect r = obj.world_rect();
  // Before the turn the object spans 150 to 250 across and 190 to 210 up, about the centre (200,
  // 200). A quarter turn swaps the two spans, and world_rect() gives the upright bounds of the
  // result.
  EXPECT_NEAR(r.x, 190, 1e-3);
  EXPECT_NEAR(r.y, 150, 1e-3);
  EXPECT_NEAR(r.w, 20, 1e-3);
  EXPECT_NEAR(r.h, 100, 1e-3);
}

TEST(Layout, GridPlacesShownChildrenRowByRow) {
  Scene scene({1000, 1000});
  UiObject& grid_obj = scene.create("grid");
  // The width is an exact fit, 5 + 3 * 100 + 2 * 10 + 5 = 330, so a column lost to a strict
  // comparison would show.
  grid_obj.rect_transform().size_delta = {330, 500};
  auto& grid = grid_obj.add_component<GridLayout>();
  grid.cell_size = {100, 60};
  grid.cell_spacing = {10, 5};
  grid.padding = {5, 5, 5, 5};
  std::vector<UiObject*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(&scene.create("cell", &grid_obj));
  cells[1]->set_active(false);  // a hidden cell takes no place
  scene.layout();

  // 330 wide with 5 padding each side fits three 100-wide cells with 10 between.
  EXPECT_EQ(grid.columns(grid_obj), 3);
  // Measures from the grid's top-left corner downwards, whereas screen y grows upwards; hence the
  // difference of the two upper edges.
  auto top_left_of = [&](UiObject* c) {
    const Rect g = grid_obj.world_rect();
    const Rect r = c->world_rect();
    return Vec2{r.x - g.x, (g.y + g.h) - (r.y + r.h)};
  };
  // Columns are 100 + 10 apart, which gives 5, 115 and 225, and rows are 60 + 5 apart, which gives
  // 5 and 70. With cells[1] hidden, cells[2] moves up to the second place.
  EXPECT_EQ(top_left_of(cells[0]), (Vec2{5, 5}));
  EXPECT_EQ(top_left_of(cells[2]), (Vec2{115, 5}));
  EXPECT_EQ(top_left_of(cells[3]), (Vec2{225, 5}));
  EXPECT_EQ(top_left_of(cells[4]), (Vec2{5, 70}));
  EXPECT_EQ(cells[4]->world_rect().w, 100);

  // Centred rows: the full first row stays, the last row's one cell moves to the middle.
  grid.center_rows = true;
  scene.layout();
  EXPECT_EQ(top_left_of(cells[0]), (Vec2{5, 5}));
  // The padding leaves 320 inside, so one cell of 100 is pushed in by (320 - 100) / 2 = 110, plus
  // 5 of padding.
  EXPECT_EQ(top_left_of(cells[4]), (Vec2{115, 70}));

  // Centred columns, wider than three cells: the block of three moves to the middle, and the last
  // row stays under its first column.
  grid.center_rows = false;
  grid.center_columns = true;
  // A fourth column would need 440, so there are still three. Their block is 320 wide within 390,
  // which moves it in by 35 plus the padding of 5, to 40; the third column follows at 40 + 2 * 110
  // = 260.
  grid_obj.rect_transform().size_delta = {400, 500};
  scene.layout();
  EXPECT_EQ(top_left_of(cells[0]), (Vec2{40, 5}));
  EXPECT_EQ(top_left_of(cells[3]), (Vec2{260, 5}));
  EXPECT_EQ(top_left_of(cells[4]), (Vec2{40, 70}));
}

// A fixed number of columns too wide for the grid: the cells shrink, keeping their proportions,
// so that every row still holds that many; on a wide grid they keep their own size.
TEST(Layout, GridShrinksItsCellsToFitItsColumns) {
  Scene scene({1000, 1000});
  UiObject& grid_obj = scene.create("grid");
  grid_obj.rect_transform().size_delta = {310, 500};
  auto& grid = grid_obj.add_component<GridLayout>();
  grid.cell_size = {100, 50};
  grid.cell_spacing = {10, 10};
  grid.padding = {5, 5, 0, 0};
  grid.constraint = GridLayout::Constraint::FixedColumnCount;
  grid.constraint_count = 4;
  grid.shrink_cells_to_fit = true;
  std::vector<UiObject*> cells;
  for (int i = 0; i < 8; ++i) cells.push_back(&scene.create("cell", &grid_obj));
  scene.layout();
  EXPECT_EQ(grid.cell(grid_obj), (Vec2{67.5f, 33.75f}));  // (300 - 3 * 10) / 4 wide
  EXPECT_FLOAT_EQ(cells[3]->world_rect().x + cells[3]->world_rect().w, grid_obj.world_rect().x + 305);
  EXPECT_FLOAT_EQ(cells[4]->world_rect().x, cells[0]->world_rect().x) << "the fifth starts the second row";
  EXPECT_FLOAT_EQ(grid.preferred_size(grid_obj).y, 2 * 33.75f + 10);

  grid_obj.rect_transform().size_delta = {600, 500};
  scene.layout();
  EXPECT_EQ(grid.cell(grid_obj), (Vec2{100, 50})) << "never larger than its own size";
}

// A dialog wider than the screen shrinks, keeping its proportions, to the screen less the margin;
// one that fits keeps its size.
TEST(Layout, FitInsideShrinksOnlyAChildTooBigForTheObject) {
  Scene scene({400, 300});
  UiObject& root = scene.create("root");
  root.rect_transform().anchor_min = {0, 0};
  root.rect_transform().anchor_max = {1, 1};
  root.rect_transform().size_delta = {0, 0};
  root.add_component<FitInside>().margin = 20;
  UiObject& wide = scene.create("wide", &root);
  wide.rect_transform().size_delta = {600, 200};
  UiObject& small = scene.create("small", &root);
  small.rect_transform().size_delta = {100, 100};
  scene.layout();
  const Rect w = wide.world_rect();
  EXPECT_NEAR(w.w, 360, 1e-3);  // (400 - 2 * 20) / 600 of it
  // The height shrinks by the same factor as the width, 0.6, although 200 would have fitted by
  // itself.
  EXPECT_NEAR(w.h, 120, 1e-3);
  EXPECT_NEAR(w.x, 20, 1e-3);
  EXPECT_EQ(small.world_rect().w, 100);
  // The factor must be worked out from the child's own size of 600 and not from its shrunken
  // width, or the dialog could not grow back.
  scene.set_screen_size({1000, 1000});
  scene.layout();
  EXPECT_EQ(wide.world_rect().w, 600) << "the screen grew: the dialog is whole again";
}

// A reflowed dialog on a tall, narrow screen takes its width and the height it lost in width, at
// its own scale; a lack of height still shrinks it, and a size its owner sets later is kept as its own.
TEST(Layout, FitInsideReflowsItsDialogIntoTheHeightOfANarrowScreen) {
  Scene scene({400, 1000});
  UiObject& root = scene.create("root");
  root.rect_transform().anchor_min = {0, 0};
  root.rect_transform().anchor_max = {1, 1};
  root.rect_transform().size_delta = {0, 0};
  auto& fit = root.add_component<FitInside>();
  fit.margin = 20;
  UiObject& dialog = scene.create("dialog", &root);
  dialog.rect_transform().size_delta = {720, 300};
  fit.reflowed = &dialog;
  scene.layout();
  EXPECT_NEAR(dialog.world_rect().w, 360, 1e-3);
  EXPECT_NEAR(dialog.world_rect().h, 600, 1e-3) << "300 high at 720 wide: twice as high at half the width";
  EXPECT_EQ(dialog.rect_transform().local_scale.x, 1);

  scene.set_screen_size({400, 400});
  scene.layout();
  EXPECT_NEAR(dialog.world_rect().h, 360, 1e-3) << "no more height than there is";
  EXPECT_NEAR(dialog.world_rect().w, 360, 1e-3);

  scene.set_screen_size({1000, 1000});
  scene.layout();
  EXPECT_EQ(dialog.world_rect().w, 720) << "a wide screen again: the dialog's own size";
  EXPECT_EQ(dialog.world_rect().h, 300);
  dialog.rect_transform().size_delta = {500, 200};
  scene.set_screen_size({300, 1000});
  scene.layout();
  EXPECT_NEAR(dialog.world_rect().w, 260, 1e-3);
  EXPECT_NEAR(dialog.world_rect().h, 200 * 500 / 260.0f, 1e-2);
}

TEST(Layout, FitterGrowsAVerticalListToItsRows) {
  Scene scene({500, 800});
  UiObject& list = scene.create("list");
  list.rect_transform().anchor_min = {0, 1};
  list.rect_transform().anchor_max = {1, 1};
  // With anchors and pivot at the top, the list grows downwards and its upper edge stays where it
  // is.
  list.rect_transform().pivot = {0.5f, 1};
  // The list starts with no height of its own, so the height found after layout has to come from
  // the rows, the spacing and the padding.
  list.rect_transform().size_delta = {0, 0};
  auto& v = list.add_component<VerticalLayout>();
  v.spacing = 10;
  v.padding.top = 20;
  list.add_component<ContentSizeFitter>().vertical_fit = ContentSizeFitter::Fit::PreferredSize;
  for (float h : {50.0f, 70.0f, 30.0f}) {
    scene.create("row", &list).rect_transform().size_delta = {0, h};
  }
  scene.layout();
  // Spacing goes between rows and not around them, so three rows bring two gaps: 190 in total.
  EXPECT_FLOAT_EQ(list.world_rect().h, 20 + 50 + 70 + 30 + 2 * 10);
  EXPECT_FLOAT_EQ(list.world_rect().y + list.world_rect().h, 800);  // pinned at the top
  const UiObject* third = list.child(2);
  EXPECT_FLOAT_EQ(third->world_rect().w, 500);  // stretched to the width
  EXPECT_FLOAT_EQ(800 - (third->world_rect().y + third->world_rect().h), 20 + 50 + 10 + 70 + 10);
  // The last 15 is half of the third row's height of 30: the position is measured from the list's
  // top to the row's pivot in its middle, and is negative because it lies below.
  EXPECT_FLOAT_EQ(third->rect_transform().anchored_position.y, -(20 + 50 + 10 + 70 + 10 + 15));
}

// A 200x100 view scrolling a content of the given height, pinned at the view's top.
struct ScrollScene {
  Scene scene{{200, 200}};
  UiObject& view = scene.create("view");
  UiObject& content = scene.create("content", &view);
  ScrollRect& sr = view.add_component<ScrollRect>();
  explicit ScrollScene(float content_height) {
    view.rect_transform().size_delta = {200, 100};
    content.rect_transform().anchor_min = {0, 1};
    content.rect_transform().anchor_max = {1, 1};
    content.rect_transform().pivot = {0.5f, 1};
    content.rect_transform().size_delta = {0, content_height};
    sr.content = &content;
    scene.layout();
  }
};

TEST(Layout, ScrollPositionOneShowsTheTopZeroTheBottom) {
  ScrollScene s(500);
  EXPECT_FLOAT_EQ(s.sr.vertical_normalized_position(), 1);
  s.sr.set_vertical_normalized_position(0);
  EXPECT_FLOAT_EQ(s.content.rect_transform().anchored_position.y, 400);
  EXPECT_FLOAT_EQ(s.sr.vertical_normalized_position(), 0);
  s.sr.set_vertical_normalized_position(0.25f);
  EXPECT_FLOAT_EQ(s.content.rect_transform().anchored_position.y, 300);
  s.sr.scroll_by(1000);  // past the end: held at the bottom
  EXPECT_FLOAT_EQ(s.sr.vertical_normalized_position(), 0);
}

TEST(Layout, ContentShorterThanItsViewStaysAtTheTopWhereverItIsScrolled) {
  ScrollScene s(30);
  for (const float p : {0.0f, 0.5f, 1.0f}) {
    s.sr.set_vertical_normalized_position(p);
    EXPECT_FLOAT_EQ(s.content.rect_transform().anchored_position.y, 0) << p;
    const Rect content = s.content.world_rect(), view = s.view.world_rect();
    EXPECT_FLOAT_EQ(content.y + content.h, view.y + view.h) << p;
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(CanvasScaling, ReferenceLayoutFillsLargerAndNarrowerScreens) {
  // In these cases the scale is the smaller of the two ratios of the screen to 1280 x 720. For
  // 1000 x 720 that is 1000 / 1280 = 0.78125, so the canvas measures 1280 by 720 / 0.78125 = 921.6
  // units: the full reference width stays visible and the spare room goes to the height.
  struct Case {
    Vec2 screen;
    float scale;
    Vec2 size;
  } cases[] = {{{1280, 720}, 1, {1280, 720}}, {{1920, 1080}, 1.5f, {1280, 720}}, {{1000, 720}, 0.78125f, {1280, 921.6f}}};
  for (const Case& c : cases) {
    Scene scene(c.screen);
    UiObject& canvas = scene.create("Canvas");
    auto& scaler = canvas.add_component<CanvasScaler>();
    // Called before layout(), which then places the canvas with the scale set here.
    scaler.apply();
    scene.layout();
    EXPECT_FLOAT_EQ(scaler.scale_factor(), c.scale);
    EXPECT_NEAR(canvas.rect().w, c.size.x, 1e-3);
    EXPECT_NEAR(canvas.rect().h, c.size.y, 1e-3);
    const Rect on_screen = canvas.world_rect();
    // Size in canvas units times scale must cover the screen again, for example 921.6 * 0.78125 =
    // 720.
    EXPECT_NEAR(on_screen.w, c.screen.x, 1e-2);
    EXPECT_NEAR(on_screen.h, c.screen.y, 1e-2);
  }
}

}  // namespace
}  // namespace platform
