// The painting screen's history in the authored scene: undo and redo of fills, strokes and resets
// from the buttons, the keys and a controller's shoulder buttons, and the replay.
#include <gtest/gtest.h>

#include "framework/hub/pref_keys.h"
#include "game/picture_history.h"
#include "game/picture_shelf.h"
#include "platform/store/pref_store.h"
#include "platform/widgets/slider.h"
#include "tests/scene/played_scene.h"

namespace scene {
namespace {

using colouring::Picture_History;

// The played scene with the history at hand. The base is built before the member, so the scene is
// there when the App object is looked up.
struct History : PlayedScene {
  Picture_History& history = *app.scene.find("App")->get_component<Picture_History>();

  // Opens the first picture of this kind by its thumbnail. Thumbnails and pictures share an index,
  // so the returned picture is the one on screen.
  colouring::Pic& open(pic_type kind) {
    const int index = first_of_kind(kind);
    EXPECT_GE(index, 0);
    tap_on(*thumbs().child(std::size_t(index)));
    return *apps->pic[std::size_t(index)];
  }
  Rgba32 tint(colouring::Pic& pic, std::size_t region) const { return to_rgba32(pic.sp_renderer[region]->color); }
  std::vector<Rgba32> canvas() const {
    const Image& t = *paint->Draw->texture();
    return t.get_pixels32({0, 0, t.width(), t.height()});
  }
  // The ends are fractions of the drawn surface, from (0, 0) to (1, 1), turned into screen points
  // from its current rectangle, so a stroke does not depend on the screen size.
  void stroke(Vec2 from, Vec2 to) {
    const Rect r = paint->Draw->object().world_rect();
    app.driver.drag({r.x + from.x * r.w, r.y + from.y * r.h}, {r.x + to.x * r.w, r.y + to.y * r.h}, 6);
    app.driver.step();
  }
  UiObject& button(const char* name) const { return *history.panel_history->find_child(name); }
  // Holds the modifiers through the step that sees the key and releases them afterwards; the last
  // step takes in the release, so the next chord starts with nothing held.
  void chord(std::initializer_list<KeyCode> held, KeyCode key) {
    for (KeyCode k : held) app.platform.input.press(k);
    app.platform.input.tap(key);
    app.driver.step();
    for (KeyCode k : held) app.platform.input.release(k);
    app.driver.step();
  }
};

// The tint of an unfilled region, which undoing its first fill must give back.
constexpr Rgba32 kWhite{255, 255, 255, 255};

TEST(History, UndoAndRedoOfFillsFromTheButtons) {
  History s;
  colouring::Pic& pic = s.open(pic_type::pour);
  EXPECT_FALSE(s.button("btn_undo").shown()) << "nothing to undo yet";
  s.tap_on(pic.sp_renderer[0]->object());
  s.paint->select_tool_color(3);
  s.tap_on(pic.sp_renderer[0]->object());
  s.tap_on(pic.sp_renderer[1]->object());
  const Rgba32 first = s.paint->color_tool_paint[0], fourth = s.paint->color_tool_paint[3];
  ASSERT_EQ(s.tint(pic, 0), fourth);
  // Three steps are logged: region 0 in the first colour, region 0 again in the fourth, then
  // region 1. Undo takes them back from the last.
  s.tap_on(s.button("btn_undo"));
  EXPECT_EQ(s.tint(pic, 1), kWhite);
  s.tap_on(s.button("btn_undo"));
  EXPECT_EQ(s.tint(pic, 0), first) << "the tint the region had before";
  s.tap_on(s.button("btn_undo"));
  EXPECT_EQ(s.tint(pic, 0), kWhite);
  EXPECT_FALSE(s.button("btn_undo").shown()) << "past the first step there is nothing to undo";
  s.history.btn_undo();  // and pressing it anyway changes nothing
  EXPECT_EQ(s.tint(pic, 0), kWhite);

  s.tap_on(s.button("btn_redo"));
  EXPECT_EQ(s.tint(pic, 0), first);
  s.tap_on(pic.sp_renderer[2]->object());  // a new step: what was undone cannot come back
  EXPECT_FALSE(s.button("btn_redo").shown());
  s.history.btn_redo();
  // Region 1's fill was among the undone steps dropped by the fill of region 2, so the extra redo
  // leaves it white.
  EXPECT_EQ(s.tint(pic, 1), kWhite);
  EXPECT_EQ(s.tint(pic, 0), first);
}

TEST(History, UndoAcrossAResetBringsThePictureBack) {
  History s;
  colouring::Pic& pic = s.open(pic_type::pour);
  s.tap_on(pic.sp_renderer[0]->object());
  s.tap_on(pic.sp_renderer[1]->object());
  const Rgba32 colour = s.tint(pic, 0);
  s.paint->btn_reset();
  ASSERT_EQ(s.tint(pic, 0), kWhite);
  // The reset is itself one step, so a single undo brings back both fills.
  s.history.btn_undo();
  EXPECT_EQ(s.tint(pic, 0), colour);
  EXPECT_EQ(s.tint(pic, 1), colour);
  s.history.btn_redo();
  EXPECT_EQ(s.tint(pic, 1), kWhite) << "redo resets again";
}

TEST(History, AStrokeIsOneStepAndItsUndoGivesBackTheCanvasExactly) {
  History s;
  s.open(pic_type::paint);
  s.paint->add_paint_size();
  const std::vector<Rgba32> blank = s.canvas();
  s.stroke({0.2f, 0.2f}, {0.8f, 0.7f});
  const std::vector<Rgba32> one = s.canvas();
  ASSERT_NE(one, blank);
  s.paint->select_tool_color(5);
  s.stroke({0.1f, 0.9f}, {0.9f, 0.1f});
  ASSERT_EQ(s.history.log().steps().size(), 2u) << "a drag, with the tap its release makes, is one stroke";
  s.paint->btn_reset();
  EXPECT_EQ(s.canvas(), blank);
  // The first undo takes back the reset, the next one the second stroke.
  s.history.btn_undo();
  s.history.btn_undo();
  EXPECT_EQ(s.canvas(), one);
  s.history.btn_undo();
  EXPECT_EQ(s.canvas(), blank);
  // A full canvas is four bytes a pixel; the log must stay below that even after two strokes and a
  // reset.
  const std::size_t stroke_bytes = s.history.log().bytes();
  EXPECT_LT(stroke_bytes, blank.size() * 4) << "the log keeps the changed blocks, not copies of the canvas";
}

TEST(History, TheKeysAndTheShoulderButtonsUndoAndRedo) {
  History s;
  colouring::Pic& pic = s.open(pic_type::pour);
  s.tap_on(pic.sp_renderer[0]->object());
  const Rgba32 colour = s.tint(pic, 0);
  // The rows share one picture and run in order, each starting from the tint the row before left.
  // "Z alone" comes while the region is coloured, so a plain Z that undid the fill would show
  // white.
  const struct {
    const char* what;
    std::initializer_list<KeyCode> held;
    KeyCode key;
    Rgba32 after;
  } cases[] = {
      {"Ctrl+Z", {KeyCode::LeftControl}, KeyCode::Z, kWhite},
      {"Ctrl+Shift+Z", {KeyCode::RightControl, KeyCode::LeftShift}, KeyCode::Z, colour},
      {"left shoulder", {}, any_joystick_button(4), kWhite},
      {"Ctrl+Y", {KeyCode::LeftControl}, KeyCode::Y, colour},
      {"Z alone", {}, KeyCode::Z, colour},
      {"left shoulder again", {}, any_joystick_button(4), kWhite},
      {"right shoulder", {}, any_joystick_button(5), colour},
  };
  for (const auto& c : cases) {
    s.chord(c.held, c.key);
    EXPECT_EQ(s.tint(pic, 0), c.after) << c.what;
  }
}

TEST(History, AReplayPlaysTheStepsInOrderAndEndsOnThePictureAsItWas) {
  History s;
  colouring::Pic& pic = s.open(pic_type::pour);
  for (std::size_t r = 0; r < 4; ++r) {
    s.paint->select_tool_color(int(r));
    s.tap_on(pic.sp_renderer[r]->object());
  }
  // A stroke on a pour picture makes the fifth step, so the replay has to rebuild both the tints
  // and the canvas.
  s.paint->btn_paint_brush();
  s.stroke({0.3f, 0.3f}, {0.6f, 0.6f});
  // Back to filling, which the tap on region 5 near the end relies on.
  s.paint->btn_pain_bucket();
  std::vector<Rgba32> tints;
  for (std::size_t r = 0; r < pic.sp_renderer.size(); ++r) tints.push_back(s.tint(pic, r));
  const std::vector<Rgba32> canvas = s.canvas();

  s.tap_on(s.button("btn_replay"));
  ASSERT_TRUE(s.history.replaying());
  EXPECT_EQ(s.tint(pic, 0), kWhite) << "a replay starts from the picture before its first step";
  // Five steps in about five seconds is one a second, so 2.6 seconds covers two and not the third.
  s.app.driver.run_for(2.6);  // half way: the first two fills of five steps
  EXPECT_EQ(s.tint(pic, 1), tints[1]);
  EXPECT_EQ(s.tint(pic, 2), kWhite);
  s.app.driver.run_for(2.5);
  EXPECT_FALSE(s.history.replaying()) << "about five seconds, whatever the number of steps";
  for (std::size_t r = 0; r < pic.sp_renderer.size(); ++r) EXPECT_EQ(s.tint(pic, r), tints[r]) << r;
  EXPECT_EQ(s.canvas(), canvas);

  s.history.btn_replay();
  s.app.driver.step();
  s.tap_on(pic.sp_renderer[5]->object());  // colouring during a replay ends it first
  EXPECT_FALSE(s.history.replaying());
  // The replay had only just begun from white, so this tint shows that it was carried through to
  // its end, not dropped half way, before the new fill.
  EXPECT_EQ(s.tint(pic, 3), tints[3]);
  EXPECT_EQ(s.canvas(), canvas);
}

// Progress saved before the presses were kept has only its colours: the bar opens at the
// regions that hold one, and a picture whose every region does is finished.
TEST(History, ProgressWithColoursAloneOpensWithTheBarAtItsColouredRegions) {
  struct Case {
    const char* name;
    int coloured;  // regions given a colour, from the first; -1 for every region
  };
  for (const Case c : {Case{"none", 0}, Case{"three", 3}, Case{"every region", -1}}) {
    SCOPED_TRACE(c.name);
    History s;
    const int index = s.first_of_kind(pic_type::pour);
    ASSERT_GE(index, 0);
    const colouring::Pic& pic = s.open(pic_type::pour);  // its regions are read when it opens
    const int n = int(pic.sp_renderer.size());
    ASSERT_GT(n, 3);
    // Leaves the picture before the tints are stored, so that opening it again is what reads them.
    s.apps->btn_back_home();
    const int coloured = c.coloured < 0 ? n : c.coloured;
    const std::string key = s.app.scene.find("App")->get_component<colouring::Picture_Shelf>()->pictures()[std::size_t(index)].key;
    PrefStore& prefs = *s.app.scene.services().prefs;
    for (int r = 0; r < coloured; ++r) {
      // Only tints are written, one entry per region with the region's number after the
      // underscore; no press count goes with them.
      prefs.set_int(std::string(tolvek::pref_keys::progress_tint_prefix) + key + "_" + std::to_string(r), 0x2090E0FF);
    }
    s.open(pic_type::pour);
    EXPECT_EQ(s.paint->slider_done->value(), float(coloured));
    // The presses it lacks; on a finished one, as many as a whole picture takes.
    for (int i = 0; i < (coloured < n ? n - coloured : n); ++i) s.tap_on(pic.sp_renderer[0]->object());
    // Presses count, not distinct regions: with three coloured, n - 3 taps on region 0, which
    // already has a colour, finish the picture and raise the level to 1. With every region
    // coloured, n more taps leave it at 0.
    EXPECT_EQ(s.apps->get_level(), coloured == n ? 0 : 1) << "the presses it lacked finish it, and a finished one stays so";
  }
}

}  // namespace
}  // namespace scene
