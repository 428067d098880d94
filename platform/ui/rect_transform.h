#pragma once
// Where a UI object sits inside its parent's rectangle.
//
// The anchors pick a box inside the parent rect (0..1 on each axis). The object's size is that box's
// size plus size_delta; its pivot (0..1 of its own rect) sits at the point of the box the pivot names,
// moved by anchored_position. Scale and rotation (degrees, counter-clockwise) turn about the pivot.
#include "platform/base/geometry.h"

namespace platform {

struct RectTransform {
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{0, 0};
  Vec2 size_delta{100, 100};
  float local_z = 0;
  Vec3 local_scale{1, 1, 1};
  float rotation = 0;

  // Stretch over the whole parent: anchors 0..1 and no offsets.
  void stretch_full() {
    anchor_min = {0, 0};
    anchor_max = {1, 1};
    anchored_position = {0, 0};
    size_delta = {0, 0};
  }

  // The object's own rect, relative to its pivot, for a parent rect of the given size.
  Rect local_rect(Vec2 parent_size) const {
    const Vec2 size{(anchor_max.x - anchor_min.x) * parent_size.x + size_delta.x,
                    (anchor_max.y - anchor_min.y) * parent_size.y + size_delta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  }

  // The pivot's position in the parent's local space (the parent rect is given in that space).
  Vec2 pivot_in_parent(const Rect& parent_rect) const {
    const Vec2 lo{parent_rect.x + anchor_min.x * parent_rect.w, parent_rect.y + anchor_min.y * parent_rect.h};
    const Vec2 hi{parent_rect.x + anchor_max.x * parent_rect.w, parent_rect.y + anchor_max.y * parent_rect.h};
    return {lo.x + (hi.x - lo.x) * pivot.x + anchored_position.x,
            lo.y + (hi.y - lo.y) * pivot.y + anchored_position.y};
  }

  // Pivot position -> parent space.
  Affine local_matrix(Vec2 pivot_position) const {
    return Affine::translate(pivot_position) * Affine::rotate_degrees(rotation) *
           Affine::scale(local_scale.x, local_scale.y);
  }
};

}  // namespace platform
