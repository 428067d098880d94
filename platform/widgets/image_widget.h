#pragma once
#include "platform/image/image.h"
#include "platform/ui/graphic.h"

namespace platform {

// Shows a picture stretched over its object's rect, multiplied by its colour (the tint).
class ImageWidget : public ComponentOf<ImageWidget, Graphic> {
 public:
  enum class Type { Simple, Sliced };  // Sliced: the picture's borders keep their size (9-slice)

  PictureRef picture;
  Type type = Type::Simple;
  // When above 0, a point hits only where the picture's alpha is at least this (0..1), so a region
  // shape is hit on its own outline rather than its bounding box.
  float alpha_hit_threshold = 0;

  bool hit(Vec2 local) const override;
};

}  // namespace platform
