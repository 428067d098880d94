#pragma once
#include "platform/widgets/image_widget.h"

namespace platform {

// A picture drawn in the scene rather than as a UI widget: its picture, multiplied by its tint
// (`color`), over its object's rect, in the tree's drawing order like any image (so the renderer
// draws, covers and redraws it as one). It takes no part in UI input: never a pointer target,
// whatever its raycast flag says.
class ScenePicture : public ComponentOf<ScenePicture, ImageWidget> {
 public:
  ScenePicture() { raycast_target = false; }
  bool hit(Vec2) const override { return false; }
};

}  // namespace platform
