#pragma once
// The app's window. It shows the render target's pixels as they are (a plain copy, no scaling),
// so what the window shows is exactly what an offscreen capture of the same tree holds. Only the
// parts of the frame that changed are copied and sent to the display.
#include <string>

#include "platform/interfaces/device.h"
#include "platform/sdl/screen_region.h"

struct SDL_Surface;
struct SDL_Window;

namespace platform {

// Whether SDL's video driver shows windows to a person. Without a display SDL falls back to its
// offscreen driver, whose windows nobody sees; that, or the dummy driver, counts as a display
// only when SDL_VIDEODRIVER asks for it by name. Needs SDL's video subsystem.
bool video_driver_shows_windows();

class DesktopWindow {
 public:
  // Needs SDL's video subsystem; ok() is false (logged) when the window cannot be made.
  DesktopWindow(const std::string& title, ScreenSize size);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  bool ok() const { return window_ != nullptr; }
  ScreenSize size() const;
  // Shows the frame's pixels in `region`.
  void present(SDL_Surface* frame, const ScreenRegion& region);
  SDL_Window* handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
};

}  // namespace platform
