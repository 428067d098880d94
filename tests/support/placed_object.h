#pragma once
// An object of a test scene placed by a plain rectangle.
#include <string>

#include "platform/ui/scene.h"

namespace testsupport {

// A new object covering `r`, given from its parent's lower-left corner (the screen's for a root).
inline platform::UiObject& placed_object(platform::Scene& scene, const std::string& name, platform::Rect r,
                                         platform::UiObject* parent = nullptr) {
  platform::UiObject& obj = scene.create(name, parent);
  platform::RectTransform& t = obj.rect_transform();
  t.anchor_min = t.anchor_max = {0, 0};
  t.pivot = {0, 0};
  t.anchored_position = {r.x, r.y};
  t.size_delta = {r.w, r.h};
  return obj;
}

}  // namespace testsupport
