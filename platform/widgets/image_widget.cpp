/*
 * Decides whether a point hits an image: first by the rect, then, when a threshold is set and a
 * picture is present, by the alpha of the pixel under it.
 */
#include "platform/widgets/image_widget.h"

#include <cmath>

#include "platform/ui/ui_object.h"

namespace platform {

bool ImageWidget::hit(Vec2 local) const {
  const Rect& r = object().rect();
  if (!r.contains(local)) return false;
  if (alpha_hit_threshold <= 0 || !picture || !picture->image) return true;
  const float u = (local.x - r.x) / r.w, v = (local.y - r.y) / r.h;
  const int px = int(std::floor(picture->rect.x + u * picture->rect.w));
  const int py = int(std::floor(picture->rect.y + v * picture->rect.h));
  // Pixel alpha runs to 255, so a threshold of 0.5 needs at least 128.
  return picture->image->get_pixel32(px, py).a >= alpha_hit_threshold * 255.0f;
}

}  // namespace platform
