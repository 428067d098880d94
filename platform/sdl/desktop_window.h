#pragma once
// The app's window. It shows the render target's pixels as they are (a plain copy, no scaling),
// so what the window shows is exactly what an offscreen capture of the same tree holds. Only the
// parts of the frame that changed are copied and sent to the display. On a HiDPI display the
// frame has the window's size in pixels, not in window units, so lines stay sharp.
#include <optional>
#include <string>
#include <utility>

#include "platform/interfaces/device.h"
#include "platform/interfaces/window_space.h"
#include "platform/sdl/screen_region.h"
#include "platform/sdl/window_placement.h"

struct SDL_Surface;
struct SDL_Window;

namespace platform {

// Whether SDL's video driver shows windows to a person. Without a display SDL falls back to its
// offscreen driver, whose windows nobody sees; that, or the dummy driver, counts as a display
// only when SDL_VIDEODRIVER asks for it by name. Needs SDL's video subsystem.
bool video_driver_shows_windows();

class DesktopWindow {
 public:
  // Needs SDL's video subsystem; ok() is false (logged) when the window cannot be made. With a
  // `placement`, the window opens as it says, fitted on the displays there are now; else it has
  // `size`, centred.
  DesktopWindow(const std::string& title, ScreenSize size, std::optional<WindowPlacement> placement = std::nullopt);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  bool ok() const { return window_ != nullptr; }
  ScreenSize size() const;           // window units
  ScreenSize drawable_size() const;  // pixels
  WindowSpace space() const { return {size(), drawable_size()}; }
  // The top-left corner on the desktop, in window units.
  std::pair<int, int> position() const;
  // Whether the window fills its display, by the app's asking or the desktop's.
  bool fullscreen() const;
  // Into the display's full screen or out of it; leaving gives the window its windowed size and
  // place again.
  void set_fullscreen(bool on);
  // Asks the desktop for this size and place (window units); it may give something else.
  void set_size(ScreenSize size);
  void set_position(int x, int y);
  // Called when the window changed size or place: as long as it is neither full screen nor
  // maximised, this is its windowed size and place (that of its frame).
  void note_placement();
  // What to keep for the next start: the windowed size and place, and whether it is full
  // screen or maximised now.
  WindowPlacement placement() const;

  // Shows the frame's pixels in `region`.
  void present(SDL_Surface* frame, const ScreenRegion& region);
  SDL_Window* handle() const { return window_; }

 private:
  bool entered_fullscreen() const;
  // Whether the window covers its display exactly while its windowed size is not the display's.
  bool given_its_display() const;

  SDL_Window* window_ = nullptr;
  WindowPlacement windowed_;  // the frame's place; flags unused
};

}  // namespace platform
