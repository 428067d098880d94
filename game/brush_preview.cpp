#include "game/brush_preview.h"

#include <algorithm>
#include <cmath>

namespace colouring {

float Brush_Preview::side() const {
  const DrawOnImage* draw = brush.get();
  if (!draw || !draw->texture() || draw->texture()->width() <= 0) return 0;
  const platform::RectTransform& t = draw->object().rect_transform();
  // From the transform, not the last layout: a new orientation resizes the canvas this frame.
  const float width = t.anchor_min.x == t.anchor_max.x ? t.size_delta.x : draw->object().rect().w;
  const float shown = float(draw->dab_side()) * width * std::abs(t.local_scale.x) / float(draw->texture()->width());
  return std::max(1.0f, shown);  // a brush under a pixel still shows where it is
}

void Brush_Preview::update(float) {
  platform::ImageWidget* square = img.get();
  if (!square || !brush) return;
  const float s = side();
  platform::RectTransform& t = square->object().rect_transform();
  if (t.size_delta != platform::Vec2{s, s}) t.size_delta = {s, s};
  const platform::RgbaF colour = platform::to_rgbaf(brush->clr);
  if (square->color != colour) square->color = colour;
}

}  // namespace colouring
