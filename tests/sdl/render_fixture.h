#pragma once
// A scene drawn by the offscreen renderer, with helpers to place objects at screen rects and read
// the drawn pixels (UI space: origin at the lower left, y up).
#include <gtest/gtest.h>

#include <ostream>

#include "platform/ui/scene.h"
#include "platform/sdl/ui_renderer.h"
#include "tests/support/placed_object.h"

namespace platform {

inline void PrintTo(const Rgba32& c, std::ostream* os) {
  *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

struct RenderFixture : ::testing::Test {
  static constexpr int kWidth = 120, kHeight = 80;

  FontLibrary fonts;
  UiRenderer renderer{kWidth, kHeight, fonts};
  Scene scene{{float(kWidth), float(kHeight)}};
  std::shared_ptr<Image> shot;

  // An object covering `r`, given from its parent's lower-left corner (the screen's for a root).
  UiObject& object_at(const char* name, Rect r, UiObject* parent = nullptr) {
    return testsupport::placed_object(scene, name, r, parent);
  }

  void draw() {
    renderer.draw(scene);
    shot = renderer.capture();
  }
  Rgba32 pixel(int x, int y) const { return shot->get_pixel32(x, y); }
};

}  // namespace platform
