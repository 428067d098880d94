/*
 * Scales down fixed-size children that exceed the room inside the margins. It writes local_scale
 * and leaves size_delta alone, so a repeated pass starts from the same size and does not shrink a
 * child further.
 */
#include "platform/widgets/fit_inside.h"

#include <algorithm>

#include "platform/ui/ui_object.h"

namespace platform {

Vec2 FitInside::preferred_size(const UiObject& self) const { return {self.rect().w, self.rect().h}; }

void FitInside::arrange(UiObject& self) const {
  const float room_x = self.rect().w - 2 * margin, room_y = self.rect().h - 2 * margin;
  for (std::size_t i = 0; i < self.child_count(); ++i) {
    UiObject& child = *self.child(i);
    if (!child.active_self()) continue;
    RectTransform& t = child.rect_transform();
    const Vec2 size = t.size_delta;  // fixed-size children: the anchors meet at one point
    if (t.anchor_min.x != t.anchor_max.x || t.anchor_min.y != t.anchor_max.y || size.x <= 0 || size.y <= 0) continue;
    // A 1000 by 500 child in a room of 800 by 600 gets min(0.8, 1.2) = 0.8. The lower bound keeps
    // the scale positive when the margins use up the object.
    const float s = std::clamp(std::min(room_x / size.x, room_y / size.y), 0.01f, 1.0f);
    t.local_scale = {s, s, 1};
  }
}

}  // namespace platform
