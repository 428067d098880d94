#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/ui/scene.h"
#include "platform/ui/frame_loop.h"
#include "platform/sdl/desktop_input.h"
#include "platform/sdl/event_pump.h"
#include "platform/sdl/pointer_router.h"
#include "platform/sdl/sdl_library.h"

namespace platform {
namespace {

// SDL's virtual joysticks stand in for real ones: they are plugged in, pressed and unplugged
// through SDL, and their events come through SDL's queue like a real pad's.
struct GamepadFixture : ::testing::Test {
  // What a pad plugged with a motor counts its rumbles in. SDL calls the motor again to stop a
  // rumble when the pad closes, during the teardown, so the count is the fixture's.
  int rumbles = 0;
  SdlSubsystems sdl{SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER};
  Scene scene;
  FrameLoop loop{scene};
  DesktopInput input;
  PointerRouter router{scene, loop.pointer()};
  EventPump pump{scene, router, input};
  std::vector<SDL_Joystick*> handles;

  // Unplugged here, the pads take their motors with them: no later close or rumble reaches the
  // count, whoever else still holds a pad open.
  ~GamepadFixture() override {
    for (SDL_Joystick* j : handles) {
      if (j) SDL_JoystickClose(j);
    }
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    }
  }

  // Plugs in a virtual pad; `controller` makes SDL map it as a game controller. With `motor`, the
  // pad counts its rumbles in `rumbles`.
  SDL_Joystick* plug(const char* name, bool controller, bool motor = false) {
    SDL_VirtualJoystickDesc desc{};
    if (motor) {
      desc.userdata = &rumbles;
      desc.Rumble = [](void* count, Uint16, Uint16) {
        ++*static_cast<int*>(count);
        return 0;
      };
    }
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = controller ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_ARCADE_STICK;
    desc.naxes = 6;
    desc.nbuttons = 15;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* j = SDL_JoystickOpen(index);
    handles.push_back(j);
    return j;
  }
  void unplug(SDL_Joystick* j) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(j);
    SDL_JoystickClose(j);
    std::erase(handles, j);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
  }
  void frame() {
    SDL_JoystickUpdate();
    input.begin_frame();
    pump.poll();
  }
};

TEST_F(GamepadFixture, PadsTakeSlotsAndLeaveThemEmptyWhenUnplugged) {
  SDL_Joystick* first = plug("First Pad", true);
  SDL_Joystick* second = plug("Second Stick", false);
  frame();
  EXPECT_EQ(input.joystick_names(), (std::vector<std::string>{"First Pad", "Second Stick"}));
  unplug(first);
  frame();
  EXPECT_EQ(input.joystick_names(), (std::vector<std::string>{"", "Second Stick"}));
  plug("Third Pad", true);
  frame();
  EXPECT_EQ(input.joystick_names(), (std::vector<std::string>{"Third Pad", "Second Stick"}));
  unplug(second);
  frame();
  EXPECT_EQ(input.joystick_names(), (std::vector<std::string>{"Third Pad", ""}));
}

TEST_F(GamepadFixture, ButtonsAreKeyCodesOfTheirJoystickAndOfAnyJoystick) {
  SDL_Joystick* pad = plug("Pad", true);
  SDL_Joystick* stick = plug("Stick", false);
  frame();
  struct Case {
    SDL_Joystick* joystick;
    int virtual_button;  // as the device numbers it
    int joystick_number;
    int button;          // as the key codes number it
  } cases[] = {
      {pad, SDL_CONTROLLER_BUTTON_A, 1, 0},
      {pad, SDL_CONTROLLER_BUTTON_START, 1, 7},
      {pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1, 4},
      {pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1, 13},
      {stick, 3, 2, 3},  // a plain joystick's buttons keep their numbers
  };
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualButton(c.joystick, c.virtual_button, SDL_PRESSED);
    frame();
    EXPECT_TRUE(input.get_key_down(joystick_button(c.joystick_number, c.button))) << c.virtual_button;
    EXPECT_TRUE(input.get_key(any_joystick_button(c.button))) << c.virtual_button;
    SDL_JoystickSetVirtualButton(c.joystick, c.virtual_button, SDL_RELEASED);
    frame();
    EXPECT_FALSE(input.get_key(joystick_button(c.joystick_number, c.button))) << c.virtual_button;
  }
}

TEST_F(GamepadFixture, TheSticksAreTheAxesWithYUp) {
  SDL_Joystick* pad = plug("Pad", true);
  frame();
  struct Case {
    Sint16 x, y;
    float horizontal, vertical;
  } cases[] = {
      {32767, 0, 1, 0},
      {-32768, 0, -1, 0},
      {0, -32768, 0, 1},  // pushed up
      {0, 32767, 0, -1},
      {3000, -3000, 0, 0},  // inside the dead zone
  };
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, c.x);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, c.y);
    frame();
    EXPECT_FLOAT_EQ(input.get_axis(kHorizontalAxis), c.horizontal) << c.x;
    EXPECT_FLOAT_EQ(input.get_axis(kVerticalAxis), c.vertical) << c.y;
  }
  EXPECT_EQ(input.get_axis("Mouse X"), 0);
}

TEST_F(GamepadFixture, VibrationRumblesTheFirstPadWithAMotor) {
  EXPECT_FALSE(input.rumble()) << "no pad, nothing to rumble";
  plug("No Motor", true);
  plug("Motor", true, /*motor=*/true);
  frame();
  EXPECT_TRUE(input.rumble());
  EXPECT_EQ(rumbles, 1);
}

}  // namespace
}  // namespace platform
