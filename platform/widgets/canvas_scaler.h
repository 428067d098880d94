#pragma once
#include "platform/ui/component.h"
#include "platform/base/geometry.h"

namespace platform {

// Scales a UI root so a layout authored for a reference resolution fits any screen: the root's
// rect becomes the screen size divided by a scale factor, and is drawn at that factor. The factor
// follows the screen's height (so a 1280 x 720 layout fills a 1920 x 1080 screen at 1.5), unless
// the screen is relatively narrower than the reference, when it follows the width.
class CanvasScaler : public ComponentOf<CanvasScaler, Behaviour> {
 public:
  Vec2 reference_resolution{1280, 720};

  float scale_factor() const;
  void apply();  // sizes the object for the current screen
  void start() override { apply(); }
  void update(float) override { apply(); }
};

}  // namespace platform
