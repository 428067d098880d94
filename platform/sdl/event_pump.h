#pragma once
// Takes SDL's queued events and hands them to the engine: the mouse and the first finger as
// pointer input (SDL's y-down pixels turned into UI space), keys and mouse buttons to the input,
// typed text and the editing keys to the focused input field, joystick events to the input, and
// the window's close and size changes to the callbacks.
#include <SDL_events.h>

#include <functional>
#include <optional>

namespace platform {

class DesktopInput;
class PointerRouter;
class Scene;

class EventPump {
 public:
  EventPump(Scene& scene, PointerRouter& pointer, DesktopInput& input);

  std::function<void()> on_quit;
  std::function<void(int width, int height)> on_resize;
  std::function<void()> on_expose;  // the window's content must be shown again

  // Handles every event waiting in SDL's queue.
  void poll();
  void handle(const SDL_Event& event);

 private:
  void mouse_button(const SDL_MouseButtonEvent& e);
  void finger(const SDL_TouchFingerEvent& e);
  void key(const SDL_KeyboardEvent& e);
  void window(const SDL_WindowEvent& e);

  Scene& scene_;
  PointerRouter& pointer_;
  DesktopInput& input_;
  std::optional<SDL_FingerID> finger_;  // the finger that acts as the pointer
};

}  // namespace platform
