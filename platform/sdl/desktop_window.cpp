#include "platform/sdl/desktop_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/base/log.h"
#include "platform/sdl/sdl_library.h"

namespace platform {

namespace {

std::vector<DesktopArea> display_areas() {
  std::vector<DesktopArea> areas;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) areas.push_back({r.x, r.y, r.w, r.h});
  }
  return areas;
}

}  // namespace

bool video_driver_shows_windows() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  if (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0) return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && SDL_strcasecmp(asked, driver) == 0;
}

DesktopWindow::DesktopWindow(const std::string& title, ScreenSize size, std::optional<WindowPlacement> placement) {
  // The window shows a software surface: it goes up through the video driver's own framebuffer.
  // Left to itself, SDL would first open an OpenGL context only to decide that.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (placement) {
    const WindowPlacement fitted = fit_on_displays(*placement, display_areas());
    x = fitted.x, y = fitted.y, size = fitted.size;
    if (fitted.maximized) flags |= SDL_WINDOW_MAXIMIZED;
  }
  window_ = SDL_CreateWindow(title.c_str(), x, y, size.width, size.height, flags);
  if (!window_) {
    log_line("window: cannot open a window: " + sdl_error());
    return;
  }
  // Until the desktop has placed it, the window's place is that of its frame, and its windowed
  // size the one asked for, whatever it has.
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  windowed_.size = size;
  // Made full screen only once it is a window: a desktop gives a window made full screen
  // from the start a windowed place of its own when it leaves full screen.
  if (placement && placement->fullscreen) set_fullscreen(true);
}

DesktopWindow::~DesktopWindow() {
  if (window_) SDL_DestroyWindow(window_);
}

ScreenSize DesktopWindow::size() const {
  ScreenSize s;
  if (window_) SDL_GetWindowSize(window_, &s.width, &s.height);
  return s;
}

ScreenSize DesktopWindow::drawable_size() const {
  ScreenSize s;
  if (window_) SDL_GetWindowSizeInPixels(window_, &s.width, &s.height);
  return s;
}

std::pair<int, int> DesktopWindow::position() const {
  int x = 0, y = 0;
  if (window_) SDL_GetWindowPosition(window_, &x, &y);
  return {x, y};
}

bool DesktopWindow::entered_fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

// SDL knows only the full screen it entered itself: one the desktop gave the window (its own key
// or menu) shows as a window that covers its display exactly. A window whose own size is the
// display's (a first start on a bare X server of that size) covers it too, and is no full screen.
bool DesktopWindow::fullscreen() const { return window_ && (entered_fullscreen() || given_its_display()); }

void DesktopWindow::set_fullscreen(bool on) {
  if (!window_ || on == fullscreen()) return;
  // SDL leaves only a full screen it knows of: it first takes over the desktop's, which changes
  // nothing to be seen.
  if (!on && !entered_fullscreen()) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log_line("window: cannot " + std::string(on ? "enter" : "leave") + " full screen: " + sdl_error());
    return;
  }
  // A window manager gives the window back its windowed size and place itself; without one SDL
  // gives back the place but leaves the display's size.
  if (!on) set_size(windowed_.size);
}

// The size the app asks for is the window's own, also when it is the display's.
void DesktopWindow::set_size(ScreenSize size) {
  if (!window_) return;
  windowed_.size = size;
  SDL_SetWindowSize(window_, size.width, size.height);
}

void DesktopWindow::set_position(int x, int y) {
  if (window_) SDL_SetWindowPosition(window_, x, y);
}

bool DesktopWindow::given_its_display() const {
  SDL_Rect display{};
  const int index = SDL_GetWindowDisplayIndex(window_);
  if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) return false;
  const auto [x, y] = position();
  const ScreenSize s = size();
  const bool covers = x == display.x && y == display.y && s.width == display.w && s.height == display.h;
  return covers && windowed_.size != ScreenSize{display.w, display.h};
}

void DesktopWindow::note_placement() {
  if (!window_ || fullscreen() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) return;
  // A new window's frame goes where it is asked to be, and SDL gives the place of what is inside
  // the frame: what is kept is the frame's place, or each start would move the window down by its
  // title bar.
  int top = 0, left = 0;
  SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr);
  const auto [x, y] = position();
  windowed_.x = x - left, windowed_.y = y - top;
  windowed_.size = size();
}

WindowPlacement DesktopWindow::placement() const {
  WindowPlacement p = windowed_;
  if (window_) {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    p.fullscreen = fullscreen();
    p.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  }
  return p;
}

namespace {

// Whether the window's surface holds pixels as the frame does, but for an alpha byte the window
// does not show (XRGB8888 against ARGB8888): then a row is copied as it is, with no conversion.
bool same_colour_layout(const SDL_PixelFormat& a, const SDL_PixelFormat& b) {
  return a.BytesPerPixel == 4 && b.BytesPerPixel == 4 && a.Rmask == b.Rmask && a.Gmask == b.Gmask &&
         a.Bmask == b.Bmask;
}

void copy_rows(const SDL_Surface& from, SDL_Surface& to, const SDL_Rect& r) {
  const auto* source = static_cast<const std::uint8_t*>(from.pixels) + std::ptrdiff_t(r.y) * from.pitch + r.x * 4;
  auto* target = static_cast<std::uint8_t*>(to.pixels) + std::ptrdiff_t(r.y) * to.pitch + r.x * 4;
  const std::size_t bytes = std::size_t(r.w) * 4;
  for (int row = 0; row < r.h; ++row, source += from.pitch, target += to.pitch) std::memcpy(target, source, bytes);
}

}  // namespace

void DesktopWindow::present(SDL_Surface* frame, const ScreenRegion& region) {
  if (!window_ || !frame || region.empty()) return;
  SDL_Surface* shown = SDL_GetWindowSurface(window_);  // changes when the window is resized
  if (!shown) return;
  const SDL_Rect bounds{0, 0, std::min(frame->w, shown->w), std::min(frame->h, shown->h)};
  const bool copy = same_colour_layout(*frame->format, *shown->format) && !SDL_MUSTLOCK(shown) && !SDL_MUSTLOCK(frame);
  if (!copy) SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
  for (const SDL_Rect& r : region) {
    SDL_Rect part{};
    if (!SDL_IntersectRect(&r, &bounds, &part)) continue;
    if (copy) {
      copy_rows(*frame, *shown, part);
    } else {
      SDL_Rect target = part;
      SDL_BlitSurface(frame, &part, shown, &target);
    }
  }
  SDL_UpdateWindowSurfaceRects(window_, region.begin(), int(region.size()));
}

}  // namespace platform
