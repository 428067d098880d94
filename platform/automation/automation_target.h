#pragma once
// What the automation channel drives: a running app's scene, its frames, and input delivered as
// the backend delivers its own (in the next frame's input phase, in the order given).
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/geometry.h"
#include "platform/interfaces/key_codes.h"
#include "platform/interfaces/window_space.h"

namespace platform {

class Scene;

enum class PointerAction { Press, Move, Release };

// The screen as the desktop shows it.
struct ScreenShape {
  WindowSpace space;
  bool fullscreen = false;
  std::optional<std::pair<int, int>> position;  // a window's top-left corner on the desktop
};

struct ScreenChange {
  ScreenSize size;                               // window units
  std::optional<double> scale;                   // pixels per window unit
  std::optional<std::pair<int, int>> position;  // a window's top-left corner on the desktop
};

class AutomationTarget {
 public:
  virtual ~AutomationTarget() = default;

  virtual Scene& scene() = 0;
  // Runs one frame of `dt` seconds of game time.
  virtual void step(double dt) = 0;

  // Screen positions in UI space (origin at the lower left, y up, in pixels).
  virtual void queue_pointer(PointerAction action, Vec2 screen) = 0;
  virtual void queue_key(KeyCode code, bool down) = 0;
  // Typed text for the focused input field.
  virtual void queue_text(std::string utf8) = 0;

  // Draws the scene as it is now and writes the picture as a PNG file; false when it cannot.
  virtual bool save_screenshot(const std::filesystem::path& file) = 0;

  // A target without a window of its own: the scene's size, one pixel per unit, fixed.
  virtual ScreenShape screen_shape();
  // Changes the screen; the error text says why it did not, empty when it did.
  virtual std::string change_screen(const ScreenChange&) { return "this app cannot change its screen"; }
};

}  // namespace platform
