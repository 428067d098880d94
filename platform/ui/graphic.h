#pragma once
#include "platform/base/color.h"
#include "platform/ui/component.h"
#include "platform/base/geometry.h"

namespace platform {

// Something drawn with a colour: images and text. Graphics that take pointer hits make their object
// a hit target.
class Graphic : public Component {
 public:
  using marked_kind = Graphic;
  Graphic() { mark_kind<Graphic>(); }
  Graphic(const Graphic&) = default;

  RgbaF color{1, 1, 1, 1};
  bool raycast_target = true;

  // Whether a point in the object's local space (relative to its pivot) hits this graphic.
  virtual bool hit(Vec2 local) const;
};

}  // namespace platform
