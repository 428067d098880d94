/*
 * Stacks shown children downwards. Measuring and placing both use the children's preferred
 * heights, so the height reported matches the stack.
 */
#include "platform/widgets/vertical_layout.h"

#include <algorithm>

#include "platform/ui/ui_object.h"

namespace platform {

Vec2 VerticalLayout::preferred_size(const UiObject& self) const {
  float height = 0, width = 0;
  int n = 0;
  for (UiObject* child : self.children()) {
    if (!child->active_self()) continue;
    const Vec2 p = preferred_size_of(*child);
    height += p.y;
    width = std::max(width, p.x);
    ++n;
  }
  // Three children have two gaps; with none shown, the height is just the padding.
  if (n > 1) height += spacing * float(n - 1);
  return {padding.left + padding.right + width, padding.top + padding.bottom + height};
}

void VerticalLayout::arrange(UiObject& self) const {
  const float inner_width = self.rect().w - padding.left - padding.right;
  float y = padding.top;
  for (UiObject* child : self.children()) {
    if (!child->active_self()) continue;
    Vec2 size = preferred_size_of(*child);
    if (control_child_width) size.x = inner_width;
    place_child(*child, {padding.left, y}, size);
    // With top padding 10, heights of 40 and spacing 5, children start at 10, 55 and 100.
    y += size.y + spacing;
  }
}

}  // namespace platform
