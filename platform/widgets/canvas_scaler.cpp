/*
 * Rewrites the root's transform from the current screen size at start and on each update,
 * overwriting values set elsewhere.
 */
#include "platform/widgets/canvas_scaler.h"

#include <algorithm>

#include "platform/ui/scene.h"

namespace platform {

float CanvasScaler::scale_factor() const {
  const Vec2 screen = object().scene().screen_size();
  if (reference_resolution.x <= 0 || reference_resolution.y <= 0) return 1;
  // A 1024 x 768 screen gives min(0.8, 1.07) = 0.8, so apply() sizes the root 1280 x 960.
  return std::max(0.01f, std::min(screen.x / reference_resolution.x, screen.y / reference_resolution.y));
}

void CanvasScaler::apply() {
  const float s = scale_factor();
  const Vec2 screen = object().scene().screen_size();
  RectTransform& t = object().rect_transform();
  t.anchor_min = t.anchor_max = {0, 0};
  t.pivot = {0, 0};
  t.anchored_position = {0, 0};
  t.size_delta = {screen.x / s, screen.y / s};
  t.local_scale = {s, s, 1};
  t.rotation = 0;
}

}  // namespace platform
