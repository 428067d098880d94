/*
 * Draws small scenes with the offscreen renderer and compares the captured pixels with colours and
 * edges worked out by hand. Most tests place objects at screen rects, call draw(), which also
 * replaces the shared shot, and then probe single pixels or measure the box around everything that
 * differs from a background. The counters of the texture and text caches show what a frame had to
 * redo. Where input matters, presses and wheel turns go through a pointer router over the same
 * scene, and the next draw shows their effect. A change to a widget is seen only after another
 * draw().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/image/png_codec.h"
#include "platform/ui/pointer.h"
#include "platform/sdl/pointer_router.h"
#include "platform/sdl/screen_capture.h"
#include "platform/widgets/button.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/input_field.h"
#include "platform/ui/rect_mask.h"
#include "platform/widgets/scroll_rect.h"
#include "tests/sdl/render_fixture.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

constexpr Rgba32 kBackground = kClearColor;

// The apply() matters: pixels written to an image reach the screen only once they are applied.
std::shared_ptr<Image> solid_image(int w, int h, Rgba32 c) {
  auto image = std::make_shared<Image>(w, h);
  image->fill({0, 0, w, h}, c);
  image->apply();
  return image;
}

// Each case is one 10x10 object in its own column; its centre pixel shows the drawn colour.
TEST_F(RenderFixture, ImagesShowTheirPictureAreaTintedByColourAndButtonState) {
  auto two_tone = std::make_shared<Image>(2, 1);
  two_tone->set_pixel32(0, 0, {255, 0, 0, 255});
  two_tone->set_pixel32(1, 0, {0, 0, 255, 255});
  two_tone->apply();
  const auto white = solid_image(4, 4, {255, 255, 255, 255});

  // The picture, the widget's colour and the button's state colour multiply. For the pressed
  // button, white times (0.5, 1, 0) gives (128, 255, 0), as 0.5 * 255 = 127.5 rounds up. The
  // picture rect case takes only the right pixel of the red and blue pair, so no red may leak in.
  struct Case {
    const char* what;
    PictureRef picture;
    RgbaF color;
    bool button;
    bool pressed;
    Rgba32 expected;
  } cases[] = {
      {"panel without picture", nullptr, {0.2f, 0.4f, 0.6f, 1}, false, false, {51, 102, 153, 255}},
      {"tinted picture", make_picture(white), {1, 0.5f, 0, 1}, false, false, {255, 128, 0, 255}},
      {"picture rect", make_picture(two_tone, Rect{1, 0, 1, 1}, {0.5f, 0.5f}), {1, 1, 1, 1}, false, false,
       {0, 0, 255, 255}},
      {"button normal colour", make_picture(white), {1, 0, 0, 1}, true, false, {128, 0, 0, 255}},
      {"button pressed colour", make_picture(white), {1, 1, 1, 1}, true, true, {128, 255, 0, 255}},
      {"half transparent", nullptr, {1, 1, 1, 0.5f}, false, false, {128, 128, 128, 255}},
  };
  int column = 0;
  for (const Case& c : cases) {
    UiObject& obj = object_at(c.what, {float(10 * column++), 0, 10, 10});
    auto& image = obj.add_component<ImageWidget>();
    image.picture = c.picture;
    image.color = c.color;
    if (c.button) {
      auto& button = obj.add_component<Button>();
      button.target_graphic = &image;
      button.colors.normal = {0.5f, 0.5f, 0.5f, 1};
      button.colors.pressed = {0.5f, 1, 0, 1};
      // The button is told of the press directly and never of a release, so it is still pressed
      // when the scene is drawn.
      if (c.pressed) button.on_pointer_down({});
    }
  }
  draw();
  for (int i = 0; i < column; ++i) EXPECT_EQ(pixel(10 * i + 5, 5), cases[i].expected) << cases[i].what;
  // With six cases this is x = 65, the middle of the first column without an object.
  EXPECT_EQ(pixel(10 * column + 5, 5), kBackground);
}

// A 20x20 picture over a red panel: a transparent margin of 3, a half-transparent white ring of 3,
// an opaque blue middle.
TEST_F(RenderFixture, ImagesBlendWhatTheySeeThroughAndCoverWithWhatIsOpaque) {
  // Created first, so the objects after it are drawn over it.
  object_at("panel", {0, 0, 120, 80}).add_component<ImageWidget>().color = {1, 0, 0, 1};
  auto image = std::make_shared<Image>(20, 20);
  // The second fill overwrites the middle of the first, which leaves the ring. The margin is never
  // written and counts on a new image being see-through. On screen, with the picture at 10, the
  // margin covers 10 to 12, the ring 13 to 15 and the blue 16 to 23 along each axis, then ring and
  // margin again up to 29.
  image->fill({3, 3, 14, 14}, {255, 255, 255, 128});
  image->fill({6, 6, 8, 8}, {0, 0, 255, 255});
  image->apply();
  object_at("picture", {10, 10, 20, 20}).add_component<ImageWidget>().picture = make_picture(image);
  // An opaque white picture turned a little and drawn half see-through.
  UiObject& turned = object_at("turned", {60, 20, 40, 40});
  // Turning the object makes the renderer draw an opaque picture that is neither upright nor fully
  // opaque in colour. It is probed only at (80, 40), the centre of its rect, well away from the
  // slanted edges. White at half strength over red gives (255, 128, 128).
  turned.rect_transform().rotation = 10;
  auto& half = turned.add_component<ImageWidget>();
  half.picture = make_picture(solid_image(8, 8, {255, 255, 255, 255}));
  half.color = {1, 1, 1, 0.5f};
  draw();
  struct Probe {
    int x, y;
    Rgba32 expected;
  } probes[] = {
      {11, 11, {255, 0, 0, 255}},     {28, 20, {255, 0, 0, 255}},     {20, 11, {255, 0, 0, 255}},
      {14, 20, {255, 128, 128, 255}}, {25, 20, {255, 128, 128, 255}}, {20, 14, {255, 128, 128, 255}},
      {20, 25, {255, 128, 128, 255}}, {20, 20, {0, 0, 255, 255}},     {16, 23, {0, 0, 255, 255}},
      {80, 40, {255, 128, 128, 255}},
  };
  for (const Probe& p : probes) {
    const Rgba32 got = pixel(p.x, p.y);
    // Blending rounds a step or two its own way.
    const int off = std::max({std::abs(got.r - p.expected.r), std::abs(got.g - p.expected.g),
                              std::abs(got.b - p.expected.b)});
    // The largest difference of the three colour channels counts; alpha is not compared.
    EXPECT_LE(off, 2) << "at " << p.x << "," << p.y << ": " << testing::PrintToString(got);
  }
}

// Borders keep their size in pixels while the middle takes up the rest. The panel covers x 10 to
// 69 and y 10 to 39, so with borders of 3 the left block is 10 to 12, the middle 13 to 66 and the
// right 67 to 69; upwards the cuts fall at 13 and 37.
TEST_F(RenderFixture, SlicedImageKeepsItsBordersAndStretchesTheMiddle) {
  // A 9x9 picture of 3x3 blocks, each block its own colour.
  auto image = std::make_shared<Image>(9, 9);
  auto block_color = [](int col, int row) { return Rgba32{std::uint8_t(40 + 80 * col), std::uint8_t(40 + 80 * row), 200, 255}; };
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) image->set_pixel32(x, y, block_color(x / 3, y / 3));
  }
  image->apply();
  // The border is set on a copy of the picture that make_picture returns.
  auto picture = std::make_shared<Picture>(*make_picture(image));
  picture->border = {3, 3, 3, 3};
  auto& widget = object_at("panel", {10, 10, 60, 30}).add_component<ImageWidget>();
  widget.picture = picture;
  widget.type = ImageWidget::Type::Sliced;
  draw();

  // Probes sit in pairs on both sides of a cut, such as x = 12 and 13 or 66 and 67, so a border
  // stretched or shifted by one pixel fails. The colours must match exactly, so neighbouring
  // blocks may not mix.
  struct Probe {
    int x, y, col, row;
  } probes[] = {
      {10, 10, 0, 0}, {12, 12, 0, 0}, {13, 12, 1, 0}, {66, 12, 1, 0}, {67, 12, 2, 0}, {69, 10, 2, 0},
      {12, 13, 0, 1}, {40, 25, 1, 1}, {69, 36, 2, 1}, {12, 37, 0, 2}, {40, 39, 1, 2}, {69, 39, 2, 2},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(pixel(p.x, p.y), block_color(p.col, p.row)) << "at " << p.x << "," << p.y;
  }
  // The panel's last column is 69, so this is the first one outside it.
  EXPECT_EQ(pixel(70, 20), kBackground);
}

struct ScrollFixture : RenderFixture {
  static constexpr Rgba32 kRows[5] = {
      {200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {200, 200, 0, 255}, {0, 200, 200, 255}};

  // A 40x40 view at (20, 10) over five rows of 20, each wider than the view on both sides.
  ScrollFixture() {
    UiObject& view = object_at("view", {20, 10, 40, 40});
    view.add_component<RectMask>();
    auto& scroll = view.add_component<ScrollRect>();
    scroll.wheel_step = 20;
    UiObject& content = scene.create("content", &view);
    // The content hangs from the view's top edge: both anchors and the pivot are at the top, its
    // width follows the view's 40 and its height is 100. With the view's top at y = 50 it reaches
    // down to -50, 60 below the view.
    RectTransform& t = content.rect_transform();
    t.anchor_min = {0, 1};
    t.anchor_max = {1, 1};
    t.pivot = {0.5f, 1};
    t.size_delta = {0, 100};
    scroll.content = &content;
    for (int i = 0; i < 5; ++i) {
      // Positions count from the content's lower-left corner, so row 0 at 80 is the top one and
      // row 4 at 0 the lowest. A row starts 10 left of the view and ends 10 right of it, covering
      // screen x 10 to 69.
      auto& row = object_at("row", {-10, float(80 - 20 * i), 60, 20}, &content).add_component<ImageWidget>();
      row.color = to_rgbaf(kRows[i]);
    }
  }
};

TEST_F(ScrollFixture, ScrollViewClipsItsContentAndScrollsWithTheWheel) {
  // Before scrolling, row 0 lies at y 30 to 49, row 1 at 10 to 29 and row 2 at -10 to 9. The three
  // background probes all fall on a row's rect outside the view, so they fail if the mask does not
  // clip.
  draw();
  EXPECT_EQ(pixel(40, 45), kRows[0]);
  EXPECT_EQ(pixel(40, 15), kRows[1]);
  EXPECT_EQ(pixel(40, 5), kBackground) << "rows below the view";
  EXPECT_EQ(pixel(15, 45), kBackground) << "rows left of the view";
  EXPECT_EQ(pixel(62, 45), kBackground) << "rows right of the view";

  PointerDispatcher dispatcher(scene);
  // One notch moves the content by wheel_step, 20, which is exactly one row. Row 0 then lies at y
  // 50 to 69, just above the view, and row 1 takes its place.
  PointerRouter(scene, dispatcher).wheel({40, 30}, {0, -1});  // one notch down
  draw();
  EXPECT_EQ(pixel(40, 45), kRows[1]);
  EXPECT_EQ(pixel(40, 15), kRows[2]);
  EXPECT_EQ(pixel(40, 55), kBackground) << "the row scrolled above the view";
}

// The upload counter adds up over the whole test. The first draw sends all 100 * 60 = 6000 pixels,
// the dab 7 * 7 = 49 more and the single pixel one more, giving 6050.
TEST_F(RenderFixture, OnlyTheAppliedChangeOfAnImageIsUploadedAgain) {
  auto image = solid_image(100, 60, {255, 255, 255, 255});
  auto& widget = object_at("canvas", {10, 10, 100, 60}).add_component<ImageWidget>();
  widget.picture = make_picture(image);
  draw();
  EXPECT_EQ(renderer.textures().uploaded_pixels(), 6000u);

  image->fill({20, 30, 7, 7}, {255, 0, 0, 255});  // a brush dab
  image->apply();
  draw();
  EXPECT_EQ(renderer.textures().uploaded_pixels(), 6000u + 49u);
  // The dab covers image columns 20 to 26 and rows 30 to 36, and the object's place adds 10 to
  // both. The probes take its middle, its first and last corner, and the columns 19 and 27 right
  // beside it, so a partial upload that is off by one shows.
  EXPECT_EQ(pixel(10 + 23, 10 + 33), (Rgba32{255, 0, 0, 255}));
  EXPECT_EQ(pixel(10 + 20, 10 + 30), (Rgba32{255, 0, 0, 255}));
  EXPECT_EQ(pixel(10 + 26, 10 + 36), (Rgba32{255, 0, 0, 255}));
  EXPECT_EQ(pixel(10 + 19, 10 + 33), (Rgba32{255, 255, 255, 255}));
  EXPECT_EQ(pixel(10 + 27, 10 + 33), (Rgba32{255, 255, 255, 255}));

  image->set_pixel32(50, 5, {0, 0, 255, 255});  // not applied yet: not shown
  draw();
  EXPECT_EQ(renderer.textures().uploaded_pixels(), 6049u);
  EXPECT_EQ(pixel(60, 15), (Rgba32{255, 255, 255, 255}));
  image->apply();
  draw();
  EXPECT_EQ(renderer.textures().uploaded_pixels(), 6050u);
  EXPECT_EQ(pixel(60, 15), (Rgba32{0, 0, 255, 255}));

  // Both owners have to let go: the widget, whose picture refers to the image, and the local
  // pointer. The texture is looked for only after one more draw.
  widget.object().destroy();
  scene.reclaim();
  image.reset();
  draw();
  EXPECT_EQ(renderer.textures().size(), 0u) << "the texture of a gone image is freed";
}

// The columns and rows holding pixels other than the background.
struct Ink {
  // Starts inverted so that the first pixel found sets all four bounds. Both ends are included:
  // ten columns give right - left = 9. Without any ink the bounds mean nothing, so check any()
  // first.
  int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
  bool any() const { return right >= 0; }
};

// The background is whatever colour surrounds the ink, such as white inside an input field, and is
// compared with its alpha.
Ink ink_of(const Image& shot, Rgba32 background) {
  Ink ink;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      if (shot.get_pixel32(x, y) == background) continue;
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
      ink.bottom = std::min(ink.bottom, y), ink.top = std::max(ink.top, y);
    }
  }
  return ink;
}

// The label covers x 10 to 109 and y 10 to 69. Ink counts as being at an edge when it comes within
// a few pixels of it, which leaves room for the space that glyphs keep around themselves. Centred
// text must touch none of the four edges.
TEST_F(RenderFixture, LabelsAlignWrapAndTakeTheirColour) {
  auto& label = object_at("label", {10, 10, 100, 60}).add_component<TextLabel>();
  label.text = "Hello";
  label.font_size = 20;
  label.color = {1, 0.5f, 0, 1};

  struct Case {
    TextAlign align;
    bool ink_at_left, ink_at_right, ink_at_top, ink_at_bottom;
  } cases[] = {
      {TextAlign::TopLeft, true, false, true, false},
      {TextAlign::Center, false, false, false, false},
      {TextAlign::BottomRight, false, true, false, true},
  };
  for (const Case& c : cases) {
    label.alignment = c.align;
    draw();
    const Ink ink = ink_of(*shot, kBackground);
    ASSERT_TRUE(ink.any());
    EXPECT_EQ(ink.left <= 13, c.ink_at_left) << ink.left;
    EXPECT_EQ(ink.right >= 106, c.ink_at_right) << ink.right;
    EXPECT_EQ(ink.top >= 64, c.ink_at_top) << ink.top;
    EXPECT_EQ(ink.bottom <= 16, c.ink_at_bottom) << ink.bottom;
  }

  // Opaque parts of the glyphs show the label's colour exactly.
  bool exact = false;
  // Smooth glyph edges mix with the background, so a single pixel of the pure colour is enough.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) exact = exact || pixel(x, y) == Rgba32{255, 128, 0, 255};
  }
  EXPECT_TRUE(exact);

  label.alignment = TextAlign::TopLeft;
  label.text = "one two three four five";
  label.wrap = false;
  draw();
  // The ink height of the text on one line. More than twice this height after wrapping means that
  // the text takes at least three lines.
  const int line = ink_of(*shot, kBackground).top - ink_of(*shot, kBackground).bottom;
  label.wrap = true;
  draw();
  const Ink wrapped = ink_of(*shot, kBackground);
  EXPECT_GT(wrapped.top - wrapped.bottom, 2 * line) << "wrapped to the 100-pixel width";
  EXPECT_LE(wrapped.right, 110);
}

// Translations run longer than the English: a best-fit label keeps its whole text inside its rect,
// shrinking it, with words kept whole across lines where that is enough.
TEST_F(RenderFixture, BestFitLabelsKeepLongTranslationsInsideTheirRect) {
  // The last column inside is 99 and the last row 54, hence the strict comparisons with x + w =
  // 100 and y + h = 55.
  const Rect rect{20, 25, 80, 30};
  auto& label = object_at("label", rect).add_component<TextLabel>();
  label.font_size = 20;
  label.bold = true;
  label.best_fit = true;
  struct Case {
    const char* text;
    bool wrap;
  } cases[] = {
      {"Ja", true},                                         // fits at its size
      {"Spracheinstellungen", true},                        // one long word: shrinks
      {"Anwendungssprache \u00e4ndern", true},              // two lines of whole words
      {"Ch\u1ecdn ng\u00f4n ng\u1eef v\u00e0 qu\u1ed1c gia", true},   // Vietnamese diacritics
      {"Bildschirmtastatur verwenden", false},              // one line: shrinks, never overflows
  };
  // One label goes through all the texts, so its fitted size has to be worked out anew for each.
  for (const Case& c : cases) {
    label.text = c.text;
    label.wrap = c.wrap;
    draw();
    const Ink ink = ink_of(*shot, kBackground);
    ASSERT_TRUE(ink.any()) << c.text;
    EXPECT_GE(ink.left, int(rect.x)) << c.text;
    EXPECT_LT(ink.right, int(rect.x + rect.w)) << c.text;
    EXPECT_GE(ink.bottom, int(rect.y)) << c.text;
    EXPECT_LT(ink.top, int(rect.y + rect.h)) << c.text;
  }
  // The short word keeps the label's own size: it is as tall as the same word without best fit.
  label.text = "Ja";
  // The text before this one had to shrink, so this also shows that a smaller size does not stick
  // to the label.
  draw();
  const Ink fitted = ink_of(*shot, kBackground);
  label.best_fit = false;
  draw();
  const Ink own = ink_of(*shot, kBackground);
  EXPECT_EQ(fitted.top - fitted.bottom, own.top - own.bottom);
  EXPECT_EQ(fitted.right - fitted.left, own.right - own.left);
}

// Rendered text is kept between frames: neither an unchanged label nor a new tint may raise the
// counter, and a new string raises it by exactly one.
TEST_F(RenderFixture, AStaticFrameRendersNoText) {
  auto& label = object_at("label", {0, 0, 120, 40}).add_component<TextLabel>();
  label.text = "Static";
  draw();
  const auto renders = renderer.texts().renders();
  draw();
  label.color = {0, 1, 0, 1};  // tinting reuses the rendered text
  draw();
  EXPECT_EQ(renderer.texts().renders(), renders);
  label.text = "Changed";
  draw();
  EXPECT_EQ(renderer.texts().renders(), renders + 1);
}

TEST_F(RenderFixture, InputFieldShowsMaskedTextAndACaretWhileFocused) {
  UiObject& field_obj = object_at("field", {0, 0, float(kWidth), float(kHeight)});
  field_obj.add_component<ImageWidget>();  // white, the whole screen
  auto& field = field_obj.add_component<InputField>();
  field.content_type = InputField::ContentType::Password;
  auto& text = object_at("text", {4, 25, 100, 30}, &field_obj).add_component<TextLabel>();
  text.alignment = TextAlign::Left;
  text.font_size = 18;
  text.color = {0, 0, 0, 1};
  field.text_component = &text;
  field.insert_text("abc");
  // The mask is in the label as soon as text is inserted, before anything is drawn.
  EXPECT_EQ(text.text, "***");

  draw();
  // Holds on to this picture, because the next draw() puts a new one in shot.
  const auto unfocused = shot;
  const Ink stars = ink_of(*shot, {255, 255, 255, 255});
  // Being the scene's selected object is what gives the field its focus.
  scene.set_selected(&field_obj);
  draw();
  // The caret is what focus added: a bar of the text's colour just after the text.
  Ink caret;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (pixel(x, y) == unfocused->get_pixel32(x, y)) continue;
      EXPECT_EQ(pixel(x, y), (Rgba32{0, 0, 0, 255}));
      caret.left = std::min(caret.left, x), caret.right = std::max(caret.right, x);
      caret.bottom = std::min(caret.bottom, y), caret.top = std::max(caret.top, y);
    }
  }
  ASSERT_TRUE(caret.any());
  // Both bounds are included, so the caret may be up to 3 pixels wide and must be at least 16
  // tall. It may start from one pixel before the last star's edge to 4 after it.
  EXPECT_LE(caret.right - caret.left, 2);
  EXPECT_GE(caret.left, stars.right - 1);
  EXPECT_LE(caret.left, stars.right + 4);
  EXPECT_GE(caret.top - caret.bottom, 15);

  scene.begin_frame(0.6);  // the caret blinks on game time: off in the second half second
  draw();
  // With the caret gone, the rightmost ink is the last star's again.
  EXPECT_EQ(ink_of(*shot, {255, 255, 255, 255}).right, stars.right);
}

// Moved back over a character, the caret stands where that character begins: after the text
// before it, drawn on its own.
TEST_F(RenderFixture, TheCaretStandsAfterTheTextBeforeIt) {
  UiObject& field_obj = object_at("field", {0, 0, float(kWidth), float(kHeight)});
  field_obj.add_component<ImageWidget>();
  auto& field = field_obj.add_component<InputField>();
  auto& text = object_at("text", {4, 25, 150, 30}, &field_obj).add_component<TextLabel>();
  text.alignment = TextAlign::Left;
  text.font_size = 18;
  text.color = {0, 0, 0, 1};
  field.text_component = &text;
  const Rgba32 white{255, 255, 255, 255};
  field.set_text("Wm");
  draw();
  // Measured with "Wm" alone, the text that will stand before the caret.
  const int before_right = ink_of(*shot, white).right;
  field.set_text("Wmii");
  // Two steps back from the end of "Wmii" puts the caret between "m" and the first "i". The
  // unfocused picture is taken after this, so the caret is all that differs in the focused one.
  field.move_caret(-2);
  draw();
  const auto unfocused = shot;
  scene.set_selected(&field_obj);
  draw();
  Ink caret;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (pixel(x, y) == unfocused->get_pixel32(x, y)) continue;
      caret.left = std::min(caret.left, x), caret.right = std::max(caret.right, x);
    }
  }
  ASSERT_TRUE(caret.any());
  EXPECT_GE(caret.left, before_right - 1);
  EXPECT_LE(caret.left, before_right + 4);
}

// The point (40, 22) lies both on the list's last row and on the button, so it shows who gets the
// press: the list while it is open, the button once it is closed.
TEST_F(RenderFixture, OpenDropdownListIsDrawnAndTakesThePress) {
  // A button under the list must not see the press that picks an option.
  int clicks = 0;
  UiObject& under = object_at("under", {10, 10, 60, 40});
  under.add_component<ImageWidget>().color = {0, 1, 0, 1};
  under.add_component<Button>().add([&] { ++clicks; });
  UiObject& obj = object_at("dropdown", {10, 60, 60, 15});
  obj.add_component<ImageWidget>();
  auto& dropdown = obj.add_component<Dropdown>();
  dropdown.options = {"A", "B", "C"};
  // No option has the index -1, so it can't be mistaken for a choice; picking "C" reports 2.
  int chosen = -1;
  dropdown.on_value_changed = [&](int v) { chosen = v; };
  dropdown.on_tap({});
  ASSERT_TRUE(dropdown.expanded());

  draw();
  EXPECT_EQ(pixel(65, 55), (Rgba32{214, 230, 252, 255})) << "the chosen row, just below the dropdown";
  EXPECT_EQ(pixel(65, 20), (Rgba32{255, 255, 255, 255})) << "the last row, over the button";

  PointerDispatcher dispatcher(scene);
  PointerRouter router(scene, dispatcher);
  router.press({40, 22});
  router.release({40, 22});
  EXPECT_EQ(chosen, 2);
  EXPECT_FALSE(dropdown.expanded());
  EXPECT_EQ(clicks, 0);
  // The list stays in the captured picture until the scene is drawn again.
  draw();
  EXPECT_EQ(pixel(65, 20), (Rgba32{0, 255, 0, 255})) << "the list is gone";

  router.press({40, 22});  // with the list closed, presses reach the button again
  router.release({40, 22});
  EXPECT_EQ(clicks, 1);
}

// Writing and reading back must give the same pixels in the same places. The two coloured corners
// lie diagonally opposite, so a picture flipped in either direction fails.
TEST_F(RenderFixture, CaptureWritesTheDrawnPixelsAsPng) {
  object_at("top left", {0, 70, 10, 10}).add_component<ImageWidget>().color = {1, 0, 0, 1};
  object_at("bottom right", {110, 0, 10, 10}).add_component<ImageWidget>().color = {0, 0, 1, 1};
  draw();
  testsupport::TempDir dir;
  ASSERT_TRUE(write_png_file(*shot, dir / "shot.png"));
  std::ifstream in(dir / "shot.png", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto decoded = decode_png(bytes);
  ASSERT_TRUE(decoded);
  // Both sizes must hold before the comparison below, which reads 120 * 80 = 9600 pixels from each
  // image.
  ASSERT_EQ(decoded->width(), kWidth);
  ASSERT_EQ(decoded->height(), kHeight);
  EXPECT_TRUE(std::equal(shot->pixels(), shot->pixels() + kWidth * kHeight, decoded->pixels()));
  // Rows count upwards in the decoded image too, so y = 75 is near the top.
  EXPECT_EQ(decoded->get_pixel32(5, 75), (Rgba32{255, 0, 0, 255}));
  EXPECT_EQ(decoded->get_pixel32(115, 5), (Rgba32{0, 0, 255, 255}));
}

}  // namespace
}  // namespace platform
