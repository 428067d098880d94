#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/ui/frame_loop.h"
#include "platform/sdl/desktop_input.h"
#include "platform/sdl/event_pump.h"
#include "platform/sdl/pointer_router.h"
#include "platform/sdl/sdl_library.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/input_field.h"
#include "platform/ui/rect_mask.h"
#include "platform/widgets/scroll_rect.h"

namespace platform {
namespace {

// SDL events pushed onto SDL's own queue, taken by the pump as the desktop app takes them.
struct EventPumpFixture : ::testing::Test {
  static constexpr float kWidth = 200, kHeight = 100;

  // Declared first so that SDL's event queue exists before the members below are built and
  // outlasts them at teardown. The pump comes last because it is given the scene, router and
  // input.
  SdlSubsystems sdl{SDL_INIT_EVENTS};
  Scene scene{{kWidth, kHeight}};
  FrameLoop loop{scene};
  DesktopInput input;
  PointerRouter router{scene, loop.pointer()};
  EventPump pump{scene, router, input};

  // Zero anchors and pivot make r plain scene coordinates: its x and y are the bottom left corner
  // and size_delta is the full size. In this 200 by 100 scene {0, 50, 200, 50} is therefore the
  // upper half.
  UiObject& object_at(const char* name, Rect r) {
    UiObject& obj = scene.create(name);
    RectTransform& t = obj.rect_transform();
    t.anchor_min = t.anchor_max = t.pivot = {0, 0};
    t.anchored_position = {r.x, r.y};
    t.size_delta = {r.w, r.h};
    obj.add_component<ImageWidget>();
    return obj;
  }

  // SDL copies the event, so the caller's local may go at once. SDL_PushEvent returns 1 when the
  // event was queued, 0 when it was filtered out and a negative number on error. A failed
  // assertion here leaves push(), not the test that called it.
  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void mouse_button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.button = {type, 0, 0, 0, button, Uint8(type == SDL_MOUSEBUTTONDOWN), 1, 0, x, y};
    push(e);
  }
  void key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    push(e);
  }
  void text(const char* typed) {
    SDL_Event e{};
    e.text.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, typed, sizeof(e.text.text));
    push(e);
  }
  void frame() {
    // The input frame opens before the events are taken, so the key-down edges this poll records
    // can still be read after frame() returns, and those of the frame before are gone.
    input.begin_frame();
    pump.poll();
  }
};

TEST_F(EventPumpFixture, MouseClicksLandWhereTheyAreOnScreen) {
  int top = 0, bottom = 0;
  object_at("top", {0, 50, 200, 50}).add_component<Button>().add([&] { ++top; });
  object_at("bottom", {0, 0, 200, 50}).add_component<Button>().add([&] { ++bottom; });
  // SDL's y grows downwards: y = 90 is near the bottom of the screen.
  mouse_button(SDL_MOUSEBUTTONDOWN, 20, 90);
  mouse_button(SDL_MOUSEBUTTONUP, 20, 90);
  frame();
  EXPECT_EQ(bottom, 1);
  EXPECT_EQ(top, 0);
  // Press and release came in one frame: the key-down edge is still reported although the button
  // is no longer held.
  EXPECT_TRUE(input.get_key_down(KeyCode::Mouse0));
  EXPECT_FALSE(input.get_key(KeyCode::Mouse0));

  mouse_button(SDL_MOUSEBUTTONDOWN, 20, 10, SDL_BUTTON_RIGHT);  // other buttons are keys, not taps
  mouse_button(SDL_MOUSEBUTTONUP, 20, 10, SDL_BUTTON_RIGHT);
  frame();
  // y = 10 from the top is 90 from the bottom, over the "top" button, so it is the right button
  // and not the position that keeps the count at 0.
  EXPECT_EQ(top, 0);
  EXPECT_TRUE(input.get_key_down(KeyCode::Mouse1));
}

// On a HiDPI display SDL reports the mouse in window units; the scene is laid out in pixels.
TEST_F(EventPumpFixture, MouseClicksOnAHiDpiWindowLandOnThePixelsUnderThem) {
  pump.set_window_space({{100, 50}, {200, 100}});  // 2 pixels a unit
  int hits[4] = {};
  // In the order upper left, upper right, lower left, lower right, since y grows upwards here.
  // Pixel (120, 60) from the top left is scene point (120, 40), which lies in the last one.
  const Rect quarters[4] = {{0, 50, 100, 50}, {100, 50, 100, 50}, {0, 0, 100, 50}, {100, 0, 100, 50}};
  for (int i = 0; i < 4; ++i) object_at("quarter", quarters[i]).add_component<Button>().add([&, i] { ++hits[i]; });
  // Unit (60, 30) is pixel (120, 60) from the top left: in the lower right quarter. Read as
  // pixels it would be in the upper left one.
  mouse_button(SDL_MOUSEBUTTONDOWN, 60, 30);
  mouse_button(SDL_MOUSEBUTTONUP, 60, 30);
  frame();
  EXPECT_EQ(hits[3], 1);
  EXPECT_EQ(hits[0] + hits[1] + hits[2], 0);
}

TEST_F(EventPumpFixture, TheFirstFingerTapsAndOthersAreIgnored) {
  int taps = 0;
  object_at("button", {100, 0, 100, 50}).add_component<Button>().add([&] { ++taps; });
  auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window: 0.75, 0.75 is 150 across and 75 down,
    // or scene point (150, 25), inside the button.
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  };
  finger(SDL_FINGERDOWN, 7, 0.75f, 0.75f);   // the button, lower right
  finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);     // a second finger elsewhere
  // Finger 8 lifts while finger 7 is still down, so a pump that mixed the two up could end the
  // press away from the button.
  finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
  finger(SDL_FINGERUP, 7, 0.75f, 0.75f);
  frame();
  EXPECT_EQ(taps, 1);
}

TEST_F(EventPumpFixture, AFocusedFieldKeepsItsKeysFromTheRestOfTheApp) {
  UiObject& field_obj = object_at("field", {0, 0, 200, 100});
  auto& field = field_obj.add_component<InputField>();
  std::string ended;
  field.on_end_edit = [&](const std::string& t) { ended = t; };

  key(SDL_KEYDOWN, SDLK_ESCAPE);
  key(SDL_KEYDOWN, SDLK_BACKSPACE);
  text("ignored");  // nothing has the focus yet
  frame();
  EXPECT_TRUE(input.get_key_down(KeyCode::Escape));
  EXPECT_TRUE(input.get_key_down(KeyCode::Backspace)) << "without a field Backspace is a key like any other";
  EXPECT_EQ(field.text(), "");
  key(SDL_KEYUP, SDLK_BACKSPACE);

  mouse_button(SDL_MOUSEBUTTONDOWN, 50, 50);  // a press focuses the field
  mouse_button(SDL_MOUSEBUTTONUP, 50, 50);
  text("Zoë");
  key(SDL_KEYDOWN, SDLK_BACKSPACE);
  key(SDL_KEYDOWN, SDLK_BACKSPACE, true);  // a held key keeps erasing
  key(SDL_KEYUP, SDLK_BACKSPACE);
  text("e!");
  key(SDL_KEYDOWN, SDLK_LEFT);
  key(SDL_KEYDOWN, SDLK_DELETE);
  key(SDL_KEYDOWN, SDLK_RETURN);
  frame();
  EXPECT_EQ(field.text(), "Ze");
  EXPECT_EQ(ended, "Ze");
  EXPECT_TRUE(input.get_key(KeyCode::Escape)) << "still held";
  EXPECT_FALSE(input.get_key_down(KeyCode::Escape)) << "went down in the last frame";

  // What the field took goes nowhere else: no back key, no gamepad button, no typed letter
  // pressing anything.
  key(SDL_KEYUP, SDLK_ESCAPE);
  key(SDL_KEYDOWN, SDLK_BACKSPACE);
  key(SDL_KEYDOWN, SDLK_KP_ENTER);
  key(SDL_KEYDOWN, SDLK_SPACE);
  key(SDL_KEYDOWN, SDLK_a);
  key(SDL_KEYDOWN, SDLK_HOME);
  key(SDL_KEYDOWN, SDLK_RIGHT);
  key(SDL_KEYDOWN, SDLK_F5);
  key(SDL_KEYDOWN, SDLK_DOWN);
  key(SDL_KEYDOWN, SDLK_TAB);
  frame();
  EXPECT_FALSE(input.get_key(KeyCode::Escape));
  EXPECT_EQ(field.caret(), 1u);
  for (KeyCode code : {KeyCode::Backspace, KeyCode::KeypadEnter, KeyCode::Space, KeyCode::A, KeyCode::Home,
                       KeyCode::RightArrow}) {
    EXPECT_FALSE(input.get_key_down(code)) << key_code_name(code);
  }
  // Up and down move between a window's fields and buttons; Escape closes it.
  for (KeyCode code : {KeyCode::F5, KeyCode::DownArrow, KeyCode::Tab}) {
    EXPECT_TRUE(input.get_key_down(code)) << key_code_name(code);
  }
  key(SDL_KEYUP, SDLK_a);
  frame();
  EXPECT_FALSE(input.get_key(KeyCode::A)) << "a release reaches the input, so nothing stays held";
}

TEST_F(EventPumpFixture, TheWheelScrollsTheViewUnderThePointer) {
  UiObject& view = object_at("view", {0, 0, 100, 100});
  view.add_component<RectMask>();
  auto& scroll = view.add_component<ScrollRect>();
  UiObject& content = scene.create("content", &view);
  // The content hangs from the view's top edge, is as wide as the view and 500 tall.
  content.rect_transform().anchor_min = {0, 1};
  content.rect_transform().anchor_max = {1, 1};
  content.rect_transform().pivot = {0.5f, 1};
  content.rect_transform().size_delta = {0, 500};
  content.add_component<ImageWidget>();
  scroll.content = &content;
  ASSERT_FLOAT_EQ(scroll.vertical_normalized_position(), 1);

  auto wheel = [&](int x, int y, float notches) {
    SDL_Event e{};
    e.wheel.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = notches;
    e.wheel.y = int(notches);
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    push(e);
  };
  wheel(150, 50, -2);  // beside the view: nothing moves
  frame();
  EXPECT_FLOAT_EQ(scroll.vertical_normalized_position(), 1);
  wheel(50, 50, -2);  // two notches down over the view
  frame();
  // Content of 500 in a view of 100 leaves 400 to scroll. The position is 1 at the top and falls
  // towards 0, so two notches down subtract two wheel steps as a share of 400.
  EXPECT_FLOAT_EQ(scroll.vertical_normalized_position(), 1 - 2 * scroll.wheel_step / 400);
}

TEST_F(EventPumpFixture, ClosingTheWindowAsksToQuit) {
  bool quit = false;
  pump.on_quit = [&] { quit = true; };
  SDL_Event e{};
  e.type = SDL_QUIT;
  push(e);
  frame();
  EXPECT_TRUE(quit);
}

}  // namespace
}  // namespace platform
