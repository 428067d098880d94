#include "platform/sdl/desktop_window.h"

#include <SDL.h>

#include "platform/base/log.h"
#include "platform/sdl/sdl_library.h"

namespace platform {

bool video_driver_shows_windows() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  if (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0) return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && SDL_strcasecmp(asked, driver) == 0;
}

DesktopWindow::DesktopWindow(const std::string& title, ScreenSize size) {
  // The window shows a software surface: it goes up through the video driver's own framebuffer.
  // Left to itself, SDL would first open an OpenGL context only to decide that.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, SDL_WINDOW_RESIZABLE);
  if (!window_) log_line("window: cannot open a window: " + sdl_error());
}

DesktopWindow::~DesktopWindow() {
  if (window_) SDL_DestroyWindow(window_);
}

ScreenSize DesktopWindow::size() const {
  ScreenSize s;
  if (window_) SDL_GetWindowSize(window_, &s.width, &s.height);
  return s;
}

void DesktopWindow::present(SDL_Surface* frame, const ScreenRegion& region) {
  if (!window_ || !frame || region.empty()) return;
  SDL_Surface* shown = SDL_GetWindowSurface(window_);  // changes when the window is resized
  if (!shown) return;
  SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
  for (const SDL_Rect& r : region) {
    SDL_Rect source = r, target = r;
    SDL_BlitSurface(frame, &source, shown, &target);
  }
  SDL_UpdateWindowSurfaceRects(window_, region.begin(), int(region.size()));
}

}  // namespace platform
