/*
 * Works out which parts of the screen must be redrawn. scan() walks the active objects and
 * compares each one's fingerprint with the record of the previous scan; where they differ, it
 * measures the object again and adds both its old and new bounds to the damage. Each record
 * reached is stamped with the scan's number, and those left with an older stamp are repainted and
 * dropped. The query methods answer from these records, so they describe the latest scan.
 */
#include "platform/sdl/damage_tracker.h"

#include "platform/sdl/clip_stack.h"
#include "platform/sdl/frame_signature.h"
#include "platform/sdl/screen_space.h"
#include "platform/sdl/widget_draw.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scene.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/image_widget.h"

namespace platform {

namespace {

bool empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// Empty rects are left out on both sides, so a start value of {0, 0, 0, 0} does not stretch the
// result to the screen's corner.
void unite(SDL_Rect& into, const SDL_Rect& r) {
  if (empty(r)) return;
  if (empty(into)) {
    into = r;
  } else {
    SDL_UnionRect(&into, &r, &into);
  }
}

std::uint64_t combine(std::uint64_t h, std::uint64_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// Where the object draws from its place in the drawing order and under the clip over it.
std::uint64_t placed_fingerprint(const Scene& scene, const UiObject& obj, std::size_t index, const SDL_Rect& clip) {
  std::uint64_t h = object_fingerprint(scene, obj);
  // Parent and sibling index are included so that a move in the drawing order repaints an object
  // whose own look is unchanged.
  h = combine(h, std::uint64_t(reinterpret_cast<std::uintptr_t>(obj.parent())));
  h = combine(h, index);
  for (const int v : {clip.x, clip.y, clip.w, clip.h}) h = combine(h, std::uint64_t(std::uint32_t(v)));
  return h;
}

// The screen pixels an applied change of the image's pixels (image rect `changed`) can reach.
SDL_Rect reach_of_change(const DrawContext& ctx, const ImageWidget& image, const IntRect& changed,
                         const SDL_Rect& drawn) {
  const Picture& picture = *image.picture;
  const Rect& pr = picture.rect;
  const UiObject& obj = image.object();
  const Rect& rect = obj.rect();
  // A sliced picture's borders and centre scale differently, so one factor cannot place the
  // change, and everything drawn counts as reached.
  if ((image.type == ImageWidget::Type::Sliced && picture.border.any()) || pr.w <= 0 || pr.h <= 0) return drawn;
  // One image pixel more on each side: resampling reads a pixel's neighbours.
  const float sx = rect.w / pr.w, sy = rect.h / pr.h;
  // With a picture 100 wide at pr.x 0 shown 200 wide, sx is 2; a change at x 10, 5 wide, starts 18
  // units into the rect and spans 14.
  const Rect local{rect.x + (float(changed.x - 1) - pr.x) * sx, rect.y + (float(changed.y - 1) - pr.y) * sy,
                   float(changed.w + 2) * sx, float(changed.h + 2) * sy};
  const SDL_Rect b = to_screen(obj.world_matrix(), local, ctx.screen_height).bounds();
  const SDL_Rect grown{b.x - 1, b.y - 1, b.w + 2, b.h + 2};
  SDL_Rect reached{0, 0, 0, 0};
  SDL_IntersectRect(&grown, &drawn, &reached);
  return reached;
}

}  // namespace

ScreenRegion DamageTracker::scan(DrawContext& ctx, int width, int height) {
  ++scans_;
  ScreenRegion damage;
  if (width != width_ || height != height_) {
    width_ = width, height_ = height;
    damage.add({0, 0, width, height}, width, height);
  }
  const std::size_t roots = ctx.scene.roots().size();
  for (std::size_t i = 0; i < roots; ++i) scan_object(ctx, *ctx.scene.roots()[i], i, damage);
  for (auto it = records_.begin(); it != records_.end();) {
    // Not reached in this scan: the object is gone, inactive, below an inactive parent or under an
    // empty clip. Its last area needs repainting, and it counts as new if it returns.
    if (it->second.scan != scans_) {
      damage.add(it->second.bounds, width_, height_);
      it = records_.erase(it);
    } else {
      ++it;
    }
  }
  return damage;
}

// Returns the area covered by the object and its descendants, for the parent to add to its own.
SDL_Rect DamageTracker::scan_object(DrawContext& ctx, const UiObject& obj, std::size_t index, ScreenRegion& damage) {
  if (!obj.active_self()) return {0, 0, 0, 0};
  // This reference is used again after the recursive calls, which may insert records, so the
  // container must keep references valid on insertion.
  Record& record = records_[&obj];
  const bool fresh = record.scan == 0;
  const std::uint64_t fingerprint = placed_fingerprint(ctx.scene, obj, index, ctx.clip.current());
  const bool changed = fresh || fingerprint != record.fingerprint;
  // Images follow their applied pixels; an object otherwise unchanged repaints what those reach.
  for (const auto& c : obj.components()) {
    const auto* image = component_cast<ImageWidget>(c.get());
    if (!image) continue;
    // Runs for changed objects too, so their pixels are applied as well; their full bounds are
    // added further down.
    const std::optional<IntRect> applied = ctx.textures.sync(*image);
    if (applied && !changed) damage.add(reach_of_change(ctx, *image, *applied, record.bounds), width_, height_);
  }
  SDL_Rect own{0, 0, 0, 0};
  if (changed) {
    ctx.measured = &own;
    draw_own_parts(ctx, obj);
    ctx.measured = nullptr;
  }
  SDL_Rect subtree{0, 0, 0, 0};
  const RectMask* mask = obj.get_component<RectMask>();
  // Pushed after the object's own parts were measured, so the mask clips only the children and the
  // decorations.
  if (mask) ctx.clip.push(to_screen_pixels(mask->clip_rect(obj), ctx.screen_height));
  if (!ctx.clip.empty()) {
    for (std::size_t i = 0; i < obj.child_count(); ++i) unite(subtree, scan_object(ctx, *obj.child(i), i, damage));
    if (changed) {
      // Set again because it was cleared before the children, whose drawing must not count towards
      // this object's bounds.
      ctx.measured = &own;
      draw_decorations(ctx, obj);
      ctx.measured = nullptr;
    }
  }
  if (mask) ctx.clip.pop();
  const auto* dropdown = obj.get_component<Dropdown>();
  if (changed && dropdown && dropdown->expanded()) {
    // Open lists are drawn over everything, under no mask.
    ClipStack screen(nullptr, {0, 0, width_, height_});
    DrawContext list{ctx.renderer, ctx.textures, ctx.texts, screen, ctx.scene, ctx.screen_height, &own, nullptr};
    draw_dropdown_list(list, *dropdown);
  }
  if (changed) {
    // The old place needs repainting as well as the new one, or a moved object would leave its
    // former image behind.
    if (!fresh) damage.add(record.bounds, width_, height_);
    damage.add(own, width_, height_);
    record.bounds = own;
    record.fingerprint = fingerprint;
  }
  // Renewed even when the object is unchanged, since a child may have moved.
  unite(subtree, record.bounds);
  record.subtree = subtree;
  record.scan = scans_;
  return subtree;
}

// An object without a record touches nothing. Testing the whole subtree lets a child that reaches
// outside its parent still be found.
bool DamageTracker::subtree_touches(const UiObject& obj, const SDL_Rect& area) const {
  const auto found = records_.find(&obj);
  return found != records_.end() && SDL_HasIntersection(&found->second.subtree, &area);
}

bool DamageTracker::touches(const UiObject& obj, const SDL_Rect& area) const {
  const auto found = records_.find(&obj);
  return found != records_.end() && SDL_HasIntersection(&found->second.bounds, &area);
}

// Covers the object alone, without its children, and is empty when it has no record.
SDL_Rect DamageTracker::bounds_of(const UiObject& obj) const {
  const auto found = records_.find(&obj);
  return found == records_.end() ? SDL_Rect{0, 0, 0, 0} : found->second.bounds;
}

SDL_Rect DamageTracker::subtree_bounds_of(const UiObject& obj) const {
  const auto found = records_.find(&obj);
  return found == records_.end() ? SDL_Rect{0, 0, 0, 0} : found->second.subtree;
}

}  // namespace platform
