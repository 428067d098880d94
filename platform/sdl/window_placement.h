#pragma once
// Where the window was and how big, kept in a small file of the app's state folder so the next
// start opens it the same way. What is kept is the window as it is when it is neither full screen
// nor maximised, and whether it was full screen or maximised on top of that.
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/interfaces/device.h"

namespace platform {

struct WindowPlacement {
  int x = 0, y = 0;  // the window's top-left corner on the desktop, in window units
  ScreenSize size;   // window units
  bool fullscreen = false;
  bool maximized = false;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// A rectangle of the desktop, in window units: a display's usable area.
struct DesktopArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// The smallest window a kept placement opens: below it the game's screens no longer fit. A display
// smaller than this still wins (fit_on_displays).
inline constexpr ScreenSize kMinKeptWindowSize{640, 360};

// The kept placement, or nothing when there is none or the file does not hold one. A kept size
// below kMinKeptWindowSize comes back enlarged to it.
std::optional<WindowPlacement> read_window_placement(const std::filesystem::path& file);
// Replaces the file at once (a reader never sees half of it); false, logged, when it cannot.
bool write_window_placement(const std::filesystem::path& file, const WindowPlacement& placement);

// The placement moved and shrunk so the window lies wholly on a display: on the one it overlaps
// most, or centred on the first when it overlaps none. Unchanged without displays.
WindowPlacement fit_on_displays(WindowPlacement placement, const std::vector<DesktopArea>& displays);

}  // namespace platform
