// The game played with the keyboard alone, through the keyboard's gamepad and its default keys:
// arrows, Space, Return, Tab, Q and E, Backspace.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/box.h"
#include "game/direction_step.h"
#include "game/game_controls.h"
#include "platform/store/pref_store.h"
#include "platform/ui/rect_mask.h"
#include "platform/widgets/scroll_rect.h"
#include "tests/scene/played_scene.h"

namespace scene {
namespace {

using colouring::Game_Controls;

struct KeyboardPlay : PlayedScene {
  Game_Controls& controls = *app.scene.find("App")->get_component<Game_Controls>();
  tolvek::Tolvek& hub = *app.scene.find("Tolvek")->get_component<tolvek::Tolvek>();

  // Opens picture `index` from the home grid with the arrows and Space, as a player would.
  void open_picture(std::size_t index) {
    while (controls.focused_thumb() / 5 < index / 5) key(KeyCode::DownArrow);
    while (controls.focused_thumb() < index) key(KeyCode::RightArrow);
    while (controls.focused_thumb() > index) key(KeyCode::LeftArrow);
    ASSERT_EQ(controls.focused_thumb(), index);
    key(KeyCode::Space);
    ASSERT_TRUE(apps->pic[index]->object().shown());
  }
};

constexpr Vec2 kRight{1, 0}, kLeft{-1, 0}, kUp{0, 1}, kDown{0, -1};

TEST(KeyboardPlay, AMousePlayerSeesNoFocusFrameUntilAKeyIsUsed) {
  KeyboardPlay s;
  s.app.driver.frames(3);
  EXPECT_EQ(s.hub.type_control, tolvek::TypeControl::None);
  EXPECT_FALSE(s.controls.obj_focus_thumb->shown());
  s.key(KeyCode::RightArrow);
  s.app.driver.step();
  EXPECT_EQ(s.hub.type_control, tolvek::TypeControl::GamePad);
  EXPECT_TRUE(s.controls.obj_focus_thumb->shown());
  EXPECT_EQ(s.controls.focused_thumb(), 0u) << "the first press shows the frame where it is";
  s.key(KeyCode::RightArrow);
  EXPECT_EQ(s.controls.focused_thumb(), 1u);
}

TEST(KeyboardPlay, TheFocusCrossesTheGridAndTheGridScrollsToKeepItInView) {
  KeyboardPlay s;
  const std::size_t last = s.thumbs().child_count() - 1;  // the grid's last tile, after the pictures
  for (int i = 0; i < 8; ++i) s.key(KeyCode::DownArrow);
  EXPECT_EQ(s.controls.focused_thumb(), last / 5 * 5) << "down the first column";
  for (int i = 0; i < 8; ++i) s.key(KeyCode::RightArrow);
  EXPECT_EQ(s.controls.focused_thumb(), last) << "the last tile, down and right of all others";
  s.app.driver.step();
  s.app.scene.layout();
  const Rect view = s.thumbs().parent()->world_rect();
  const Rect thumb = s.thumbs().child(last)->world_rect();
  EXPECT_GE(thumb.y, view.y);
  EXPECT_LE(thumb.y + thumb.h, view.y + view.h);
  const Rect frame = s.controls.obj_focus_thumb->world_rect();
  EXPECT_LT(frame.x, thumb.x);
  EXPECT_GT(frame.x + frame.w, thumb.x + thumb.w) << "the frame surrounds the thumbnail";
  for (int i = 0; i < 8 && s.controls.focused_thumb() >= 5; ++i) s.key(KeyCode::UpArrow);  // up to the first row
  ASSERT_LT(s.controls.focused_thumb(), 5u);
  s.app.driver.step();
  s.app.scene.layout();
  EXPECT_GE(s.thumbs().child(s.controls.focused_thumb())->world_rect().y + 1, 0);
  EXPECT_LE(s.thumbs().child(s.controls.focused_thumb())->world_rect().y + s.thumbs().child(0)->world_rect().h,
            view.y + view.h + 0.5f);
}

// The top bar's buttons are in reach: up from the last column, Space presses them. The settings
// box's focus walks down to the keyboard's gamepad row, and the customise window that opens is
// driven by the same keys.
TEST(KeyboardPlay, UpFromTheGridReachesTheSettingsBoxAndTheKeyboardsCustomiseWindow) {
  KeyboardPlay s;
  for (int i = 0; i < 5; ++i) s.key(KeyCode::RightArrow);  // the first shows the frame
  ASSERT_EQ(s.controls.focused_thumb(), 4u);
  s.key(KeyCode::UpArrow);
  const std::size_t thumbs = s.thumbs().child_count();
  ASSERT_GE(s.controls.focused_thumb(), thumbs) << "a button of the top bar, nearest above";
  const UiObject* setting = s.app.scene.find("Canvas")->find_child("panel_home/top_bar/btn_setting");
  auto focused_button = [&] { return s.controls.obj_home_buttons[s.controls.focused_thumb() - thumbs].get(); };
  for (int i = 0; i < 6 && focused_button() != setting; ++i) s.key(KeyCode::LeftArrow);
  ASSERT_EQ(focused_button(), setting);
  s.key(KeyCode::Space);
  ASSERT_EQ(s.hub.window_count(), 1u);
  tolvek::Tolvek_Box* box = s.hub.box_setting.get();
  ASSERT_NE(box, nullptr);
  tolvek::Tolvek_Gamepad* keyboard = s.controls.keyboard();
  // The last gamepad's row comes first: the keyboard's.
  const UiObject* keyboard_row = nullptr;
  for (UiObject* row : box->area_all_item->children()) {
    if (row->name() == "gamepad_control" && !keyboard_row) keyboard_row = row;
  }
  ASSERT_NE(keyboard_row, nullptr);
  for (int i = 0; i < 12 && s.app.scene.selected() != keyboard_row; ++i) s.key(KeyCode::DownArrow);
  ASSERT_EQ(s.app.scene.selected(), keyboard_row);
  s.key(KeyCode::Space);
  s.app.driver.run_for(0.35);  // a window's focused button is pressed after its press shows
  ASSERT_EQ(s.hub.window_count(), 2u);
  EXPECT_EQ(s.hub.window_at(1), &keyboard->object()) << "the keyboard's window";
  EXPECT_TRUE(keyboard->panel_gamepad->shown());
  s.key(KeyCode::DownArrow);  // to the "Right" button
  s.key(KeyCode::Space);
  s.app.driver.run_for(0.35);
  ASSERT_TRUE(keyboard->is_setup_gamepad);
  EXPECT_EQ(keyboard->index_setup_gamepad, 1);
  s.key(KeyCode::L);
  s.app.driver.run_for(0.35);
  EXPECT_EQ(keyboard->key_code_gamepad[1], KeyCode::L);
  EXPECT_EQ(s.app.platform.prefs.get_string("Keyboard_gamepad_1"), "L");
  s.key(KeyCode::Backspace);
  EXPECT_EQ(s.hub.window_count(), 1u) << "B closes the window, the settings box stays";
  EXPECT_FALSE(keyboard->panel_gamepad->shown());
}

// From the first region, the four directions reach every region of every shipped pour picture.
TEST(KeyboardPlay, EveryRegionOfEveryPourPictureIsReachableFromTheFirst) {
  KeyboardPlay s;
  int pictures = 0;
  for (std::size_t p = 0; p < s.apps->pic.size(); ++p) {
    if (s.apps->pic[p]->type != pic_type::pour) continue;
    ++pictures;
    s.apps->btn_play(int(p));
    s.app.scene.layout();
    const std::vector<Vec2> centres = colouring::region_centres(*s.apps->pic[p]);
    std::vector<bool> seen(centres.size(), false);
    std::deque<std::size_t> next{0};
    seen[0] = true;
    while (!next.empty()) {
      const std::size_t at = next.front();
      next.pop_front();
      for (Vec2 d : {kRight, kLeft, kUp, kDown}) {
        const auto to = colouring::step_in_direction(centres, at, d);
        if (to && !seen[*to]) {
          seen[*to] = true;
          next.push_back(*to);
        }
      }
    }
    for (std::size_t r = 0; r < seen.size(); ++r) EXPECT_TRUE(seen[r]) << "picture " << p << " region r" << r + 1;
    s.apps->btn_back_home();
  }
  EXPECT_GE(pictures, 10);
}

// Picture, the presses from its first region, and the region they end on. The first region of
// each picture is its background; the frame moves to the nearest region that way.
TEST(KeyboardPlay, TheArrowsMoveTheFrameToTheNearestRegionThatWay) {
  struct Case {
    std::size_t picture;
    std::vector<KeyCode> presses;
    const char* region;
  } cases[] = {
      {0, {KeyCode::DownArrow}, "r4"},                                        // strawberry: the berry below the middle
      {0, {KeyCode::UpArrow}, "r10"},                                         // the leaf just above it
      {0, {KeyCode::UpArrow, KeyCode::LeftArrow}, "r6"},                      // the leaf on the left
      {0, {KeyCode::UpArrow, KeyCode::LeftArrow, KeyCode::RightArrow}, "r10"},  // and back
      {0, {KeyCode::DownArrow, KeyCode::DownArrow}, "r3"},                    // the plate under the berry
      {2, {KeyCode::LeftArrow}, "r6"},                                        // fish: its tail
      {2, {KeyCode::UpArrow}, "r7"},                                          // the fin on its back
  };
  for (const Case& c : cases) {
    KeyboardPlay s;
    s.open_picture(c.picture);
    for (KeyCode k : c.presses) s.key(k);
    const auto& regions = s.apps->pic[c.picture]->sp_renderer;
    ASSERT_LT(s.controls.focused_region(), regions.size());
    EXPECT_EQ(regions[s.controls.focused_region()]->object().name(), c.region) << "picture " << c.picture;
    s.app.driver.step();
    s.app.scene.layout();
    const Rect frame = s.controls.obj_focus_region->world_rect();
    const Rect region = regions[s.controls.focused_region()]->object().world_rect();
    EXPECT_TRUE(s.controls.obj_focus_region->shown());
    EXPECT_LT(frame.x, region.x);
    EXPECT_GT(frame.y + frame.h, region.y + region.h);
  }
}

// Zoomed in, the picture shows only what its frame lets through: walking the arrows every way, the
// frame stops on no region hidden beyond it (a press there would colour what the player cannot see).
TEST(KeyboardPlay, AZoomedPictureHidesTheRegionsBeyondItsFrameFromTheArrows) {
  KeyboardPlay s;
  s.open_picture(0);
  s.paint->show_area({0.5f, 0.5f}, 4);
  s.app.driver.step();
  s.app.scene.layout();
  const auto& regions = s.apps->pic[0]->sp_renderer;
  const auto centres = colouring::region_centres(*s.apps->pic[0]);
  const auto seen = [&](std::size_t i) { return platform::seen_through_masks(regions[i]->object(), centres[i]); };
  std::size_t hidden = 0;
  for (std::size_t i = 0; i < regions.size(); ++i) hidden += !seen(i);
  ASSERT_GT(hidden, 0u) << "at 4x some regions lie beyond the frame";
  std::size_t visits = 0;
  const std::pair<KeyCode, KeyCode> ways[] = {{KeyCode::RightArrow, KeyCode::LeftArrow},
                                              {KeyCode::UpArrow, KeyCode::DownArrow},
                                              {KeyCode::LeftArrow, KeyCode::RightArrow},
                                              {KeyCode::DownArrow, KeyCode::UpArrow}};
  for (const auto& [way, back] : ways) {
    for (int i = 0; i < 6; ++i) {
      s.key(way);
      if (s.controls.focused_button()) break;  // off the picture, on the toolbars
      ++visits;
      EXPECT_TRUE(seen(s.controls.focused_region())) << regions[s.controls.focused_region()]->object().name();
    }
    for (int i = 0; i < 3 && s.controls.focused_button(); ++i) s.key(back);
  }
  EXPECT_GT(visits, 0u);
}

TEST(KeyboardPlay, SpaceFillsTheRegionAndQAndEGoThroughTheTray) {
  KeyboardPlay s;
  s.open_picture(0);
  const auto& tray = s.paint->color_tool_paint;
  const auto& regions = s.apps->pic[0]->sp_renderer;
  s.key(KeyCode::DownArrow);
  s.key(KeyCode::E);
  s.key(KeyCode::Space);
  EXPECT_EQ(to_rgba32(regions[3]->color), tray[1]);
  s.key(KeyCode::Q);
  s.key(KeyCode::Q);
  EXPECT_EQ(s.paint->get_color_select(), tray.back()) << "round the tray";
  s.key(KeyCode::UpArrow);
  s.key(KeyCode::Space);
  EXPECT_EQ(to_rgba32(regions[0]->color), tray.back());
  EXPECT_EQ(s.paint->score(), 2);
  s.key(KeyCode::Return);
  EXPECT_TRUE(s.paint->toolbars_hidden()) << "start toggles the view";
  s.key(KeyCode::Backspace);
  EXPECT_TRUE(s.apps->panel_home->shown()) << "B is the back key";
}

// Past the picture's edge the focus reaches the toolbars: the brush tool, then its size, then
// back onto the canvas, where the arrows move the brush again.
TEST(KeyboardPlay, AtThePicturesEdgeTheFocusReachesTheToolbars) {
  KeyboardPlay s;
  s.open_picture(0);
  auto focused = [&] { return s.controls.focused_button() ? s.controls.focused_button()->name() : "(the picture)"; };
  // Left off the picture, through the tray's first colours below it, to the tool column.
  for (int i = 0; i < 12 && focused() != "btn_reset"; ++i) s.key(KeyCode::LeftArrow);
  ASSERT_EQ(focused(), "btn_reset");
  for (int i = 0; i < 8 && focused() != "btn_paint_brush"; ++i) s.key(KeyCode::UpArrow);
  ASSERT_EQ(focused(), "btn_paint_brush");
  s.app.driver.step();
  EXPECT_TRUE(s.controls.obj_focus_button->shown());
  EXPECT_FALSE(s.controls.obj_focus_region->shown());
  s.key(KeyCode::Space);
  EXPECT_EQ(s.paint->mode(), pic_type::paint);
  s.key(KeyCode::DownArrow);
  EXPECT_EQ(focused(), "btn_paint_bucket");
  s.key(KeyCode::DownArrow);
  ASSERT_EQ(focused(), "btn_add_size") << "shown with the brush, below the tools";
  const int size = s.paint->Draw->get_BrushSize();
  s.key(KeyCode::Space);
  EXPECT_EQ(s.paint->Draw->get_BrushSize(), size + 5);
  s.key(KeyCode::RightArrow);
  EXPECT_EQ(focused(), "(the picture)") << "back on the canvas";
  const float x = s.controls.brush_position().x;
  s.app.platform.input.press(KeyCode::RightArrow);
  s.app.driver.run_for(0.2);
  s.app.platform.input.release(KeyCode::RightArrow);
  s.app.driver.step();
  EXPECT_GT(s.controls.brush_position().x, x + 0.05f);
}

TEST(KeyboardPlay, TabOpensTheColourBoxAndTheFocusNavigationPicksAColour) {
  KeyboardPlay s;
  s.open_picture(0);
  s.key(KeyCode::Tab);
  tolvek::Tolvek_Box* box = s.paint->colour_box();
  ASSERT_NE(box, nullptr);
  tolvek::Tolvek_game& game = *s.hub.game;
  ASSERT_FALSE(game.list_obj_gamapad_console.empty());
  s.key(KeyCode::DownArrow);
  s.key(KeyCode::RightArrow);
  const int focused = game.index_gampad_item;
  auto* cell = game.list_obj_gamapad_console[std::size_t(focused)]->get_component<colouring::Item_paint_tool>();
  ASSERT_NE(cell, nullptr) << "the focus is on a colour cell";
  const Rgba32 expected = to_rgba32(cell->img->color);
  s.key(KeyCode::Space);
  s.app.driver.run_for(0.35);
  EXPECT_EQ(s.paint->get_color_select(), expected);
  EXPECT_EQ(s.hub.window_count(), 0u) << "choosing closes the box";
  EXPECT_TRUE(s.apps->obj_pic->shown());
}

TEST(KeyboardPlay, ArrowsMoveTheBrushAndSpaceHeldPaintsAlongThePath) {
  KeyboardPlay s;
  const int index = s.first_of_kind(pic_type::paint);
  ASSERT_GE(index, 0);
  s.open_picture(std::size_t(index));
  s.app.driver.step();
  EXPECT_TRUE(s.controls.obj_brush_cursor->shown());
  auto& input = s.app.platform.input;
  const auto& texture = *s.paint->Draw->texture();
  const int w = texture.width(), h = texture.height();
  const Rgba32 before = texture.get_pixel32(int(w * 0.55), h / 2);
  input.press(KeyCode::RightArrow);
  s.app.driver.run_for(0.2);  // to 0.6 of the width without painting
  EXPECT_EQ(texture.get_pixel32(int(w * 0.55), h / 2), before);
  input.press(KeyCode::Space);
  s.app.driver.run_for(0.3);
  input.release(KeyCode::Space);
  input.release(KeyCode::RightArrow);
  s.app.driver.step();
  EXPECT_NEAR(s.controls.brush_position().x, 0.75f, 0.02f);
  const Rgba32 colour = s.paint->get_color_select();
  for (float x : {0.61f, 0.65f, 0.7f, 0.74f}) EXPECT_EQ(texture.get_pixel32(int(w * x), h / 2), colour) << x;
  EXPECT_NE(texture.get_pixel32(int(w * 0.8f), h / 2), colour) << "nothing past the cursor";
}

}  // namespace
}  // namespace scene
