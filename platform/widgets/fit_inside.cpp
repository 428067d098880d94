/*
 * Scales fixed-size children down until each fits in the object's rect less the margin. No size
 * beyond the present rect is asked for, and arrange() starts afresh from each child's size_delta.
 * The reflowed child needs memory between calls, because its size_delta is both what its owner
 * sets and what this layout writes.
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
    if (t.anchor_min.x != t.anchor_max.x || t.anchor_min.y != t.anchor_max.y) continue;  // fixed-size children only
    Vec2 size = t.size_delta;
    if (&child == reflowed.get()) {
      // A size other than the one written last time came from the owner and becomes the own size;
      // otherwise the remembered size is used, so lost width returns when the room grows.
      if (size != given_size_) own_size_ = size;
      size = own_size_;
      // The area is kept while the height allows: 800 x 400 in 400 x 1000 of room becomes 400 x
      // 800.
      if (size.x > room_x && room_x > 0 && size.x > 0) size = {room_x, std::min(room_y, size.y * size.x / room_x)};
      given_size_ = t.size_delta = size;
    }
    if (size.x <= 0 || size.y <= 0) continue;
    const float s = std::clamp(std::min(room_x / size.x, room_y / size.y), 0.01f, 1.0f);
    t.local_scale = {s, s, 1};
  }
}

}  // namespace platform
