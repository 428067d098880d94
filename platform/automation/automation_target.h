#pragma once
// What the automation channel drives: a running app's scene, its frames, and input delivered as
// the backend delivers its own (in the next frame's input phase, in the order given).
#include <filesystem>
#include <string>

#include "platform/base/geometry.h"
#include "platform/interfaces/key_codes.h"

namespace platform {

class Scene;

enum class PointerAction { Press, Move, Release };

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
};

}  // namespace platform
