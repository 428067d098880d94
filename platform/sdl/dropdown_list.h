#pragma once
// The option list of an open dropdown, in screen space. It hangs below the dropdown, one row per
// option, each as tall and as wide as the dropdown; it opens upwards when the screen has no room
// below and more room above. Both the renderer and the pointer input use this one layout.
#include <vector>

#include "platform/base/geometry.h"

namespace platform {

class Dropdown;
class Scene;

struct DropdownListLayout {
  Rect box;  // the whole list (UI space: origin at the lower left, y up)
  float row_height = 0;
  int rows = 0;

  Rect row(int index) const;  // row 0 is the top one
  // The row under a screen point, or -1.
  int row_at(Vec2 point) const;
};

DropdownListLayout dropdown_list_layout(const Dropdown& dropdown, Vec2 screen_size);

// Every shown dropdown whose list is open, in drawing order (the last is on top).
std::vector<Dropdown*> open_dropdowns(const Scene& scene);

}  // namespace platform
