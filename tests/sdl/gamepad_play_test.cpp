// The colouring scene played with an SDL virtual game controller through the desktop input: the
// controller is plugged in while the game runs, and its d-pad and buttons play the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include "framework/hub/tolvek.h"
#include "game/apps.h"
#include "game/art_paths.h"
#include "game/game_controls.h"
#include "game/pic.h"
#include "platform/sdl/desktop_input.h"
#include "platform/sdl/event_pump.h"
#include "platform/sdl/pointer_router.h"
#include "platform/sdl/sdl_library.h"
#include "scene/colouring_scene.h"
#include "tests/support/headless_app.h"

namespace platform {
namespace {

struct ControllerPlay : ::testing::Test {
  SdlSubsystems sdl{SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER};
  testsupport::HeadlessApp app;
  DesktopInput input;
  PointerRouter router{app.scene, app.driver.loop().pointer()};
  EventPump pump{app.scene, router, input};
  SDL_Joystick* pad = nullptr;
  colouring::Apps* apps = nullptr;
  tolvek::Tolvek* hub = nullptr;

  ControllerPlay() {
    scene::build_colouring_scene(app.scene, {colouring::assets_dir(), 8765, 128});
    // Set before the first frame, so the app already reads this input when it is first stepped.
    app.scene.services().input = &input;
    frame();
    apps = app.scene.find("App")->get_component<colouring::Apps>();
    hub = app.scene.find("Tolvek")->get_component<tolvek::Tolvek>();
  }
  ~ControllerPlay() override {
    if (pad) SDL_JoystickClose(pad);
    // Counts down because detaching a device shifts the indices of those after it. This body runs
    // before the members are destroyed, while SDL is still up.
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    }
  }
  void plug() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 15;
    desc.name = "Virtual Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pad = SDL_JoystickOpen(index);
  }
  void frame() {
    // The update turns the virtual pad's state into queued events, the poll hands them to the
    // input, and the step lets the game read it. In another order a press would reach the game a
    // frame late.
    SDL_JoystickUpdate();
    input.begin_frame();
    pump.poll();
    app.driver.step();
  }
  // The press and the release each need a frame of their own: SDL reads a virtual button's state
  // only at its update, so a button set and cleared between two updates would raise no event.
  void press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(pad, button, SDL_PRESSED);
    frame();
    SDL_JoystickSetVirtualButton(pad, button, SDL_RELEASED);
    frame();
  }
};

TEST_F(ControllerPlay, PluggedInWhilePlayingTheControllerTurnsTheFocusOnAndPlays) {
  auto& controls = *app.scene.find("App")->get_component<colouring::Game_Controls>();
  EXPECT_EQ(hub->type_control, tolvek::TypeControl::None);
  plug();
  frame();
  EXPECT_EQ(hub->type_control, tolvek::TypeControl::GamePad);
  frame();
  EXPECT_TRUE(controls.obj_focus_thumb->shown());
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  // Thumb 6 is one step right and one down from where the focus began, and A then opens the
  // picture with that same index.
  EXPECT_EQ(controls.focused_thumb(), 6u);
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(apps->painting_shown());
  EXPECT_TRUE(apps->pic[6]->object().shown());
  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(apps->painting_shown()) << "B is the back key";
}

// The celebration of a finished picture takes the controller's focus: A presses the focused button
// (first "Next picture"), the d-pad moves the focus, B closes it as the back key does and leaves the
// finished picture open.
TEST_F(ControllerPlay, TheControllerLeadsOnFromTheCelebrationOfAFinishedPicture) {
  struct Case {
    const char* name;
    std::vector<SDL_GameControllerButton> buttons;
    bool painting;  // the painting screen is shown after, else home
    int shown_picture;  // the picture open after, counted from the one finished
  };
  const Case cases[] = {
      {"A: the next picture", {SDL_CONTROLLER_BUTTON_A}, true, 1},
      {"down, then A: home", {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A}, false, 0},
      {"B: the finished picture stays", {SDL_CONTROLLER_BUTTON_B}, true, 0},
  };
  plug();
  frame();
  ASSERT_EQ(hub->type_control, tolvek::TypeControl::GamePad);
  int opened = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    apps->btn_play(opened);  // a pour picture of the catalogue, not yet finished
    ASSERT_EQ(apps->pic[std::size_t(opened)]->type, colouring::pic_type::pour);
    for (auto& region : apps->pic[std::size_t(opened)]->sp_renderer) {
      region->object().get_component<colouring::Item_Pic>()->fill();
    }
    ASSERT_TRUE(apps->finish_window());
    for (SDL_GameControllerButton b : c.buttons) press(b);
    for (int i = 0; i < 30; ++i) frame();  // a focused button is pressed a moment after A
    EXPECT_FALSE(apps->finish_window());
    EXPECT_EQ(apps->painting_shown(), c.painting);
    if (c.painting) EXPECT_TRUE(apps->pic[std::size_t(opened + c.shown_picture)]->object().shown());
    ++opened;
  }
}

}  // namespace
}  // namespace platform
