#pragma once
// Takes SDL's queued events and hands them to the engine: the mouse and the first finger as
// pointer input (SDL's y-down window units turned into UI pixels), keys and mouse buttons to the
// input, typed text and the editing keys to the focused input field, joystick events to the input,
// and the window's close, size, place and display changes to the callbacks.
#include <SDL_events.h>

#include <functional>
#include <optional>

#include "platform/interfaces/key_codes.h"
#include "platform/interfaces/window_space.h"

namespace platform {

class DesktopInput;
class PointerRouter;
class Scene;

class EventPump {
 public:
  EventPump(Scene& scene, PointerRouter& pointer, DesktopInput& input);

  std::function<void()> on_quit;
  // The window changed its size, its place or its display (and so perhaps its pixels per unit).
  std::function<void()> on_reshape;
  std::function<void()> on_expose;  // the window's content must be shown again
  std::function<void(KeyCode)> on_key_pressed;  // a key went down (not a repeat)

  // How window units map to the scene's pixels; until set, one unit is one pixel.
  void set_window_space(WindowSpace space) { space_ = space; }

  // Handles every event waiting in SDL's queue; answers how many there were.
  int poll();
  void handle(const SDL_Event& event);

 private:
  void mouse_button(const SDL_MouseButtonEvent& e);
  void finger(const SDL_TouchFingerEvent& e);
  void key(const SDL_KeyboardEvent& e);
  void window(const SDL_WindowEvent& e);
  WindowSpace window_space() const;
  Vec2 ui_point(float window_x, float window_y) const;

  Scene& scene_;
  PointerRouter& pointer_;
  DesktopInput& input_;
  std::optional<SDL_FingerID> finger_;  // the finger that acts as the pointer
  std::optional<WindowSpace> space_;
};

}  // namespace platform
