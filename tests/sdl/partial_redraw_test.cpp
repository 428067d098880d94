#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/sdl/ui_renderer.h"
#include "platform/ui/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/dropdown.h"
#include "platform/ui/rect_mask.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text_label.h"
#include "tests/sdl/demo_scene.h"
#include "tests/support/placed_object.h"

namespace platform {
namespace {

std::vector<SDL_Rect> rects_of(const ScreenRegion& region) { return {region.begin(), region.end()}; }

// As in a frame: laid out, then redrawn where it changed.
ScreenRegion redraw_changes(UiRenderer& renderer, Scene& scene) {
  scene.layout();
  return renderer.update(scene);
}

// SDL_Rect is a plain C struct without an operator==, so the four fields are compared by hand.
bool same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

std::string text_of(const std::vector<SDL_Rect>& rects) {
  std::string out;
  for (const SDL_Rect& r : rects) {
    out += "{" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
           std::to_string(r.h) + "} ";
  }
  return out.empty() ? "nothing" : out;
}

// Three panels side by side on a background; the middle one holds a 40x30 picture shown 1:1.
// Screen pixels have their origin at the top left: the 120x80 screen's UI rect {x, y, w, h} is
// the screen rect {x, 80 - y - h, w, h}.
struct ChangeScene {
  static constexpr int kWidth = 120, kHeight = 80;
  FontLibrary fonts;
  // Built from fonts, so it is declared after them: members are constructed in this order and
  // destroyed in reverse.
  UiRenderer renderer{kWidth, kHeight, fonts};
  Scene scene{{float(kWidth), float(kHeight)}};

  UiObject& object_at(const char* name, Rect r) { return testsupport::placed_object(scene, name, r, nullptr); }

  ChangeScene() {
    object_at("background", {0, 0, 120, 80}).add_component<ImageWidget>().color = {0.9f, 0.9f, 0.9f, 1};
    left = &object_at("left", {10, 10, 20, 20}).add_component<ImageWidget>();
    left->color = {1, 0, 0, 1};
    // Image and object have the same size, so one image pixel lands on one screen pixel and the
    // screen rectangle of a dab follows by adding offsets.
    pixels = std::make_shared<Image>(40, 30);
    pixels->fill({0, 0, 40, 30}, {255, 255, 255, 255});
    pixels->apply();
    middle = &object_at("middle", {40, 10, 40, 30}).add_component<ImageWidget>();
    middle->picture = make_picture(pixels);
    right = &object_at("right", {90, 10, 20, 20}).add_component<ImageWidget>();
    right->color = {0, 0, 1, 1};
  }
  ImageWidget* left;
  ImageWidget* middle;
  ImageWidget* right;
  std::shared_ptr<Image> pixels;
};

TEST(PartialRedraw, AChangedObjectRedrawsExactlyItsRectangle) {
  struct Case {
    const char* what;
    std::function<void(ChangeScene&)> change;
    // In SDL's top-left coordinates, in any order. The moved panel goes from UI y 10 to 50: its
    // old place is at 80 - 10 - 20 = 50, its new one at 80 - 50 - 20 = 10, and both must be
    // redrawn.
    std::vector<SDL_Rect> redrawn;
  } cases[] = {
      {"nothing", [](ChangeScene&) {}, {}},
      {"a colour", [](ChangeScene& f) { f.left->color = {0, 1, 0, 1}; }, {{10, 50, 20, 20}}},
      {"hidden", [](ChangeScene& f) { f.right->object().set_active(false); }, {{90, 50, 20, 20}}},
      {"moved apart", [](ChangeScene& f) { f.left->object().rect_transform().anchored_position.y += 40; },
       {{10, 50, 20, 20}, {10, 10, 20, 20}}},
      // A dab of 3x2 image pixels: those, one image pixel around them that resampling reads, and
      // one screen pixel more.
      {"a dab applied", [](ChangeScene& f) {
         // The dab covers UI x 50 to 52 and y 15 to 16. Its screen rect {50, 63, 3, 2} grows by 2
         // on every side to {48, 61, 7, 6}.
         f.pixels->fill({10, 5, 3, 2}, {255, 0, 0, 255});
         f.pixels->apply();
       }, {{40 + 10 - 2, 80 - (10 + 5 + 2) - 2, 3 + 4, 2 + 4}}},
      {"a dab not yet applied", [](ChangeScene& f) { f.pixels->fill({10, 5, 3, 2}, {255, 0, 0, 255}); }, {}},
  };
  for (const Case& c : cases) {
    // A new scene and renderer for each case, so that no change carries over into the next.
    ChangeScene f;
    redraw_changes(f.renderer, f.scene);
    c.change(f);
    const std::vector<SDL_Rect> redrawn = rects_of(redraw_changes(f.renderer, f.scene));
    bool equal = redrawn.size() == c.redrawn.size();
    // The counts already agree here; each redrawn rectangle then has to match some expected one,
    // whatever order the region lists them in.
    for (std::size_t i = 0; equal && i < redrawn.size(); ++i) {
      bool found = false;
      for (const SDL_Rect& want : c.redrawn) found = found || same(redrawn[i], want);
      equal = found;
    }
    EXPECT_TRUE(equal) << c.what << ": redrew " << text_of(redrawn) << ", expected " << text_of(c.redrawn);
  }
}

TEST(PartialRedraw, AnIdleFrameRedrawsNothingAndMakesNoTexture) {
  ChangeScene f;
  UiRenderer& renderer = f.renderer;
  Scene& scene = f.scene;
  redraw_changes(renderer, scene);
  // Read after the first redraw, which may still make textures; from here on the counts must stand
  // still.
  const auto uploads = renderer.textures().uploads();
  const auto texts = renderer.texts().renders();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(redraw_changes(renderer, scene).empty());
  EXPECT_EQ(renderer.textures().uploads(), uploads);
  EXPECT_EQ(renderer.texts().renders(), texts);
}

// The demo scene changed one way at a time: the renderer that redraws only what changed holds,
// after each change, the very pixels of a renderer that draws every frame whole.
TEST(PartialRedraw, GivesThePixelsOfAFullRedraw) {
  Scene scene{{640, 400}};
  testsupport::build_demo_scene(scene);
  UiObject& canvas = *scene.find("Canvas");
  auto pixels = std::make_shared<Image>(64, 48);
  pixels->fill({0, 0, 64, 48}, {250, 250, 250, 255});
  pixels->apply();
  UiObject& sheet = testsupport::placed_object(scene, "Sheet", {20, 20, 128, 96}, &canvas);
  sheet.add_component<ImageWidget>().picture = make_picture(pixels);
  // Paths are relative to the canvas, and the steps use the result directly, so each path must
  // name an object of the demo scene.
  auto on = [&](const char* path) { return canvas.find_child(path); };

  // The steps add up: each runs on the scene the one before it left. Destroying the sheet has to
  // stay last, since sheet refers to an object that is gone after the reclaim.
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"a label's text", [&] { on("Counter/Text")->get_component<TextLabel>()->text = "Taps: 12345"; }},
      {"a button pressed", [&] { on("Button")->get_component<Button>()->on_pointer_down({}); }},
      {"a slider moved", [&] { on("Slider")->get_component<Slider>()->set_value(9); }},
      {"a dab on a scaled picture", [&] {
         pixels->fill({30, 20, 5, 5}, {200, 20, 20, 255});
         pixels->apply();
       }},
      {"the list scrolled", [&] { on("List")->get_component<ScrollRect>()->scroll_by(37); }},
      {"the dropdown opened", [&] { on("Dropdown")->get_component<Dropdown>()->on_tap({}); }},
      {"the title moved over the button", [&] { on("Title")->rect_transform().anchored_position.y -= 90; }},
      {"the title hidden", [&] { on("Title")->set_active(false); }},
      {"the sheet brought to the back", [&] { sheet.set_sibling_index(1); }},
      {"the sheet destroyed", [&] {
         sheet.destroy();
         scene.reclaim();
       }},
  };
  FontLibrary fonts;
  UiRenderer partial(640, 400, fonts);
  redraw_changes(partial, scene);
  // The sheet is shown smaller than its image and the picture larger: both go through resampling.
  sheet.rect_transform().size_delta = {96, 200};
  redraw_changes(partial, scene);
  for (const Step& step : steps) {
    step.change();
    const ScreenRegion redrawn = redraw_changes(partial, scene);
    // Built anew for each step, so it has no earlier frame to reuse. The scene was laid out just
    // above, and both renderers therefore draw the same positions.
    UiRenderer full(640, 400, fonts);
    full.draw(scene);
    const auto a = partial.capture(), b = full.capture();
    ASSERT_TRUE(a && b);
    int differing = 0;
    for (int i = 0; i < 640 * 400; ++i) differing += a->pixels()[i] == b->pixels()[i] ? 0 : 1;
    EXPECT_EQ(differing, 0) << step.what;
    EXPECT_FALSE(redrawn.empty()) << step.what;
    // Without this bound, a partial renderer that redrew all 256000 pixels every time would pass
    // the comparison too.
    EXPECT_LT(redrawn.area(), 640 * 400) << step.what << ": redrew the whole screen";
  }
}

// A picture zoomed in past the window it is shown through: only what the window lets through is
// resampled, and what a pan brings into view is resampled as it comes, so the frame holds the
// pixels of a full redraw all along.
TEST(PartialRedraw, AZoomedPictureIsResampledAsFarAsItIsSeen) {
  Scene scene{{640, 400}};
  UiObject& window = testsupport::placed_object(scene, "Window", {20, 20, 200, 150});
  window.add_component<RectMask>();
  auto pixels = std::make_shared<Image>(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) pixels->set_pixel32(x, y, {std::uint8_t(x * 4), std::uint8_t(y * 4), std::uint8_t(x ^ y), 255});
  }
  pixels->apply();
  UiObject& zoomed = testsupport::placed_object(scene, "Zoomed", {-100, -100, 900, 900}, &window);
  zoomed.add_component<ImageWidget>().picture = make_picture(pixels);
  FontLibrary fonts;
  UiRenderer partial(640, 400, fonts);
  redraw_changes(partial, scene);
  EXPECT_LE(partial.textures().uploaded_pixels(), std::uint64_t(640 * 400)) << "resampled past what can be seen";
  for (int pan = 0; pan < 3; ++pan) {
    zoomed.rect_transform().anchored_position.x += 90;
    zoomed.rect_transform().anchored_position.y += 60;
    redraw_changes(partial, scene);
    UiRenderer full(640, 400, fonts);
    full.draw(scene);
    const auto a = partial.capture(), b = full.capture();
    ASSERT_TRUE(a && b);
    int differing = 0;
    for (int i = 0; i < 640 * 400; ++i) differing += a->pixels()[i] == b->pixels()[i] ? 0 : 1;
    EXPECT_EQ(differing, 0) << "after pan " << pan;
  }
}

}  // namespace
}  // namespace platform
