/*
 * Sorts queued SDL events by type and passes each to a helper or straight to its receiver. Mouse
 * and finger positions both go through window_space() first, so the pointer router sees a single
 * pointer in UI coordinates. A left click or the tracked finger is reported twice, to the input as
 * a key and then to the router. What lasts between events is the finger acting as pointer and the
 * window mapping.
 */
#include "platform/sdl/event_pump.h"

#include <SDL.h>

#include "platform/ui/scene.h"
#include "platform/sdl/desktop_input.h"
#include "platform/sdl/key_mapping.h"
#include "platform/sdl/pointer_router.h"
#include "platform/widgets/text_entry.h"

namespace platform {

// The three references are kept, so the scene, router and input must outlive the pump.
EventPump::EventPump(Scene& scene, PointerRouter& pointer, DesktopInput& input)
    : scene_(scene), pointer_(pointer), input_(input) {
  // Fingers are read as fingers; they must not also arrive as mouse events, nor the mouse as touch.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

int EventPump::poll() {
  SDL_Event event;
  int count = 0;
  // Events pushed by a handler during the loop are drained in the same call, and ignored ones
  // count too.
  for (; SDL_PollEvent(&event); ++count) handle(event);
  return count;
}

void EventPump::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      if (on_quit) on_quit();
      break;
    case SDL_WINDOWEVENT:
      window(e.window);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouse_button(e.button);
      break;
    case SDL_MOUSEMOTION:
      // SDL gives this id to mouse events it makes from touches; finger() already handles those
      // touches.
      if (e.motion.which != SDL_TOUCH_MOUSEID) pointer_.move(ui_point(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped wheel reports its amounts negated: preciseY of -1 becomes 1 here.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      pointer_.wheel(ui_point(float(e.wheel.mouseX), float(e.wheel.mouseY)),
                     {e.wheel.preciseX * flip, e.wheel.preciseY * flip});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      finger(e.tfinger);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(e.key);
      break;
    case SDL_TEXTINPUT:
      type_text(scene_, e.text.text);
      break;
    case SDL_DROPFILE:
      if (e.drop.file) scene_.services().drop_file(e.drop.file);
      // SDL leaves freeing the dropped path to whoever takes the event, so it must stay valid
      // until drop_file returns.
      SDL_free(e.drop.file);
      break;
    case SDL_JOYDEVICEADDED:
      // Here `which` is a device index, while in the removal and button events it is the
      // joystick's instance id.
      input_.joystick_added(e.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      input_.joystick_removed(e.jdevice.which);
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      input_.joystick_button(e.jbutton.which, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      input_.controller_button(e.cbutton.which, SDL_GameControllerButton(e.cbutton.button),
                               e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default:
      break;
  }
}

void EventPump::mouse_button(const SDL_MouseButtonEvent& e) {
  if (e.which == SDL_TOUCH_MOUSEID) return;
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  input_.key_event(mouse_button_code(e.button), down);
  if (e.button != SDL_BUTTON_LEFT) return;
  const Vec2 at = ui_point(float(e.x), float(e.y));
  if (down) {
    pointer_.press(at);
  } else {
    pointer_.release(at);
  }
}

void EventPump::finger(const SDL_TouchFingerEvent& e) {
  // While finger 7 is tracked, finger 9's events are dropped. After 7 lifts, 9 stays ignored until
  // it goes down anew.
  if (finger_ ? *finger_ != e.fingerId : e.type != SDL_FINGERDOWN) return;  // other fingers are ignored
  // Finger positions are fractions of the window.
  const WindowSpace space = window_space();
  const Vec2 at = space.to_ui({e.x * float(space.window.width), e.y * float(space.window.height)});
  switch (e.type) {
    case SDL_FINGERDOWN:
      finger_ = e.fingerId;
      input_.key_event(KeyCode::Mouse0, true);
      pointer_.press(at);
      break;
    case SDL_FINGERMOTION:
      pointer_.move(at);
      break;
    // Only FINGERUP gets here, as handle() passes just three types; forgetting the finger lets the
    // next one take over.
    default:
      finger_.reset();
      input_.key_event(KeyCode::Mouse0, false);
      pointer_.release(at);
      break;
  }
}

void EventPump::key(const SDL_KeyboardEvent& e) {
  const KeyCode code = key_code_for(e.keysym.sym);
  const bool down = e.type == SDL_KEYDOWN;
  // Repeats reach the field too: a held Backspace keeps erasing. A key the field took goes
  // nowhere else; its release always does, so nothing stays held.
  const bool field_took = down && edit_key(scene_, code);
  // The input can get a release without its press, when the field took that press.
  if (!e.repeat && !field_took) input_.key_event(code, down);
  // Called even for a key the field took.
  if (down && !e.repeat && on_key_pressed) on_key_pressed(code);
}

WindowSpace EventPump::window_space() const {
  if (space_) return *space_;
  // Read on each call, so without a set mapping the conversion follows the scene's current size.
  const Vec2 size = scene_.screen_size();
  return WindowSpace::unscaled({int(size.x), int(size.y)});
}

Vec2 EventPump::ui_point(float window_x, float window_y) const { return window_space().to_ui({window_x, window_y}); }

void EventPump::window(const SDL_WindowEvent& e) {
  // SIZE_CHANGED covers resizes by the user and by the program; also listening to RESIZED would
  // report some of them twice.
  const bool reshaped = e.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.event == SDL_WINDOWEVENT_MOVED ||
                        e.event == SDL_WINDOWEVENT_DISPLAY_CHANGED;
  if (reshaped && on_reshape) on_reshape();
  // Closing the last window normally brings SDL_QUIT as well, so on_quit must bear being called
  // twice.
  if (e.event == SDL_WINDOWEVENT_CLOSE && on_quit) on_quit();
  const bool uncovered = e.event == SDL_WINDOWEVENT_EXPOSED || e.event == SDL_WINDOWEVENT_SHOWN ||
                         e.event == SDL_WINDOWEVENT_RESTORED;
  if (uncovered && on_expose) on_expose();
}

}  // namespace platform
