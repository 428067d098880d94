#pragma once
// The layout pass: every frame, top-down, each shown object's rect and local-to-screen transform
// (a hidden subtree keeps what its last pass gave it). Objects with a layout group place their
// shown children; a content-size fitter sizes its object to what its layout group needs.
#include "platform/ui/component.h"
#include "platform/base/geometry.h"

namespace platform {

class Scene;
class UiObject;

// A component that places its object's shown children.
class LayoutGroup : public Component {
 public:
  using marked_kind = LayoutGroup;
  LayoutGroup() { mark_kind<LayoutGroup>(); }
  LayoutGroup(const LayoutGroup&) = default;

  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  Padding padding;
  float spacing = 0;  // grids have their own spacing per axis

  // The size the children need inside this object (padding included).
  virtual Vec2 preferred_size(const UiObject& self) const = 0;
  // Sets the rect transforms of the shown children.
  virtual void arrange(UiObject& self) const = 0;
};

// The size an object would like: what its layout group needs, else its own fixed size.
Vec2 preferred_size_of(const UiObject& obj);

// Places a child at the top-left of a layout, `offset` below/right of the top-left corner, with
// the given size (the way layout groups drive their children).
void place_child(UiObject& child, Vec2 offset_from_top_left, Vec2 size);

class LayoutPass {
 public:
  explicit LayoutPass(Scene& scene) : scene_(scene) {}
  void run();

 private:
  void lay(UiObject& obj, const Rect& parent_rect, const Affine& parent_world);
  Scene& scene_;
};

}  // namespace platform
