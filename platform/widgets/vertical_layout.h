#pragma once
#include "platform/ui/layout.h"

namespace platform {

// Stacks shown children from the top down, each at its preferred height; with control_child_width
// they are stretched to the inner width, otherwise they keep their own.
class VerticalLayout : public ComponentOf<VerticalLayout, LayoutGroup> {
 public:
  bool control_child_width = true;

  Vec2 preferred_size(const UiObject& self) const override;
  void arrange(UiObject& self) const override;
};

}  // namespace platform
