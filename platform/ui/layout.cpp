/*
 * Runs the layout pass from the scene's roots down. At each shown object a content-size fitter
 * first rewrites the size, then the rect and world transform are computed, then a layout group
 * positions the children, and only then are the children visited. The free functions let a group
 * measure and position a child.
 */
#include "platform/ui/layout.h"

#include "platform/ui/scene.h"
#include "platform/ui/content_size_fitter.h"

namespace platform {

namespace {
float fixed_size(const RectTransform& t, float last, bool x_axis) {
  const bool stretched = x_axis ? t.anchor_min.x != t.anchor_max.x : t.anchor_min.y != t.anchor_max.y;
  // With the anchors apart, size_delta is only a difference from the parent's span, so the size
  // from the last pass is used.
  if (stretched) return last;
  return x_axis ? t.size_delta.x : t.size_delta.y;
}
}  // namespace

Vec2 preferred_size_of(const UiObject& obj) {
  const RectTransform& t = obj.rect_transform();
  Vec2 size{fixed_size(t, obj.rect().w, true), fixed_size(t, obj.rect().h, false)};
  if (auto* fitter = obj.get_component<ContentSizeFitter>()) {
    if (auto* group = obj.get_component<LayoutGroup>()) {
      const Vec2 wanted = group->preferred_size(obj);
      if (fitter->horizontal_fit == ContentSizeFitter::Fit::PreferredSize) size.x = wanted.x;
      if (fitter->vertical_fit == ContentSizeFitter::Fit::PreferredSize) size.y = wanted.y;
    }
  }
  return size;
}

void place_child(UiObject& child, Vec2 offset, Vec2 size) {
  RectTransform& t = child.rect_transform();
  t.anchor_min = {0, 1};
  t.anchor_max = {0, 1};
  t.size_delta = size;
  // Anchored at the parent's top-left with y pointing up: offset {10, 20}, size {100, 40} and a
  // centred pivot give {60, -40}.
  t.anchored_position = {offset.x + t.pivot.x * size.x, -(offset.y + (1 - t.pivot.y) * size.y)};
}

void LayoutPass::run() {
  const Rect screen{0, 0, scene_.screen_size().x, scene_.screen_size().y};
  for (UiObject* root : scene_.roots()) lay(*root, screen, Affine{});
}

void LayoutPass::lay(UiObject& obj, const Rect& parent_rect, const Affine& parent_world) {
  // A hidden subtree keeps the results of its last pass until it shows (a template is never laid
  // out; its clones are, once shown, and compute_layout() answers on demand).
  if (!obj.active_self()) return;
  RectTransform& t = obj.rect_;
  if (auto* fitter = obj.get_component<ContentSizeFitter>()) {
    if (auto* group = obj.get_component<LayoutGroup>()) {
      obj.layout_rect_ = t.local_rect(parent_rect.size());  // the group may read the current width
      const Vec2 wanted = group->preferred_size(obj);
      // local_rect() adds the anchor span back, so it is taken off here: anchors 0..1, a 300-wide
      // parent and 120 wanted give -180.
      if (fitter->horizontal_fit == ContentSizeFitter::Fit::PreferredSize)
        t.size_delta.x = wanted.x - (t.anchor_max.x - t.anchor_min.x) * parent_rect.w;
      if (fitter->vertical_fit == ContentSizeFitter::Fit::PreferredSize)
        t.size_delta.y = wanted.y - (t.anchor_max.y - t.anchor_min.y) * parent_rect.h;
    }
  }
  obj.layout_rect_ = t.local_rect(parent_rect.size());
  obj.world_ = parent_world * t.local_matrix(t.pivot_in_parent(parent_rect));
  // Has to precede the recursion, which reads the child transforms set here.
  if (auto* group = obj.get_component<LayoutGroup>()) group->arrange(obj);
  for (auto& child : obj.children_) lay(*child, obj.layout_rect_, obj.world_);
}

}  // namespace platform
