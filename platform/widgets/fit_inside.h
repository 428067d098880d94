#pragma once
#include "platform/ui/layout.h"

namespace platform {

// Shrinks each shown child of a fixed size, keeping its proportions, until it fits inside the
// object less `margin` on every side; a child that fits keeps its own size. A dialog authored for
// a wide screen stays whole on a narrow one.
class FitInside : public ComponentOf<FitInside, LayoutGroup> {
 public:
  float margin = 0;

  Vec2 preferred_size(const UiObject& self) const override;
  void arrange(UiObject& self) const override;
};

}  // namespace platform
