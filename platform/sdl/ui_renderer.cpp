/*
 * Turns a scene into pixels, either over the whole target or just where it changed, and skips what
 * later opaque images would hide. A scan supplies the changed rectangles. Each redraw makes two
 * passes: covers are collected from the last object back to the first, then the objects are drawn
 * forward, each with the covers of what comes after it. The same two passes repeat among an
 * object's children. Flushing and the caches' clean-up close the frame, after all its rectangles.
 */
#include "platform/sdl/ui_renderer.h"

#include <SDL.h>

#include "platform/sdl/clip_stack.h"
#include "platform/sdl/draw_context.h"
#include "platform/sdl/dropdown_list.h"
#include "platform/sdl/screen_space.h"
#include "platform/sdl/widget_draw.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scene.h"
#include "platform/widgets/dropdown.h"

namespace platform {

UiRenderer::UiRenderer(int width, int height, FontLibrary& fonts)
    : UiRenderer(std::make_unique<RenderTarget>(width, height), fonts) {}

UiRenderer::UiRenderer(std::unique_ptr<RenderTarget> target, FontLibrary& fonts)
    : target_(std::move(target)),
      textures_(target_->renderer()),
      texts_(target_->renderer(), fonts),
      unanswered_(ScreenRegion::whole(target_->width(), target_->height())) {}

ScreenRegion UiRenderer::scan(Scene& scene) {
  ClipStack measuring(nullptr, {0, 0, width(), height()});
  DrawContext ctx{target_->renderer(), textures_, texts_, measuring, scene, height()};
  return damage_.scan(ctx, width(), height());
}

void UiRenderer::draw(Scene& scene) {
  if (!ok()) return;
  scene.layout();
  // The next update() must still report these areas to the window, though they are drawn here
  // already, so they are kept aside.
  for (const SDL_Rect& r : scan(scene)) unanswered_.add(r, width(), height());
  redraw(scene, {0, 0, width(), height()}, true);
  end_frame();
}

ScreenRegion UiRenderer::update(Scene& scene) {
  if (!ok()) return {};
  ScreenRegion changed = scan(scene);
  for (const SDL_Rect& r : unanswered_) changed.add(r, width(), height());
  unanswered_.clear();
  for (const SDL_Rect& r : changed) redraw(scene, r, false);
  end_frame();
  return changed;
}

void UiRenderer::redraw(Scene& scene, const SDL_Rect& area, bool whole) {
  SDL_Renderer* renderer = target_->renderer();
  ClipStack clip(renderer, area);
  DrawContext ctx{renderer, textures_, texts_, clip, scene, height(), nullptr, target_->surface()};
  const SDL_Rect* only = whole ? nullptr : &area;
  const std::vector<UiObject*> roots = scene.roots();
  const std::vector<const UiObject*> in_order(roots.begin(), roots.end());
  const std::vector<CoverSet> sets = covers_in_order(ctx, in_order, only, {});
  // sets[0] holds the covers of all the roots, so the clear colour goes just where no known opaque
  // pixel will land. Each root is then given sets[i + 1], the covers of those after it, since its
  // own must not hide it.
  for (const SDL_Rect& r : sets[0].uncovered(area)) fill_pixels(ctx, r, kClearColor);
  for (std::size_t i = 0; i < in_order.size(); ++i) draw_object(ctx, *in_order[i], only, sets[i + 1]);
  for (const Dropdown* dropdown : open_dropdowns(scene)) {
    if (whole || damage_.touches(dropdown->object(), area)) draw_dropdown_list(ctx, *dropdown);
  }
}

void UiRenderer::end_frame() {
  // Queued copies may still use textures that the caches free below, so the queue has to run
  // first.
  SDL_RenderFlush(target_->renderer());  // runs the queued drawing
  textures_.end_frame();
  texts_.end_frame();
}

void UiRenderer::add_covers(DrawContext& ctx, const UiObject& obj, const SDL_Rect* only, CoverSet& covers) {
  // Small things hide little: they are not worth the look.
  constexpr std::int64_t kSmallest = 64 * 64;
  if (!obj.active_self()) return;
  const SDL_Rect subtree = damage_.subtree_bounds_of(obj);
  if (std::int64_t(subtree.w) * subtree.h < kSmallest || (only && !SDL_HasIntersection(&subtree, only))) return;
  add_opaque_covers(ctx, obj, covers);
  if (obj.get_component<RectMask>()) return;  // its children are clipped further
  // The look goes one level down and no deeper. A cover left out merely costs some drawing, while
  // one claimed wrongly would leave stale pixels on the target.
  for (std::size_t i = 0; i < obj.child_count(); ++i) {
    const UiObject& child = *obj.child(i);
    const SDL_Rect bounds = damage_.bounds_of(child);
    if (child.active_self() && std::int64_t(bounds.w) * bounds.h >= kSmallest) add_opaque_covers(ctx, child, covers);
  }
}

std::vector<CoverSet> UiRenderer::covers_in_order(DrawContext& ctx, const std::vector<const UiObject*>& objects,
                                                  const SDL_Rect* only, const CoverSet& later) {
  // With three objects there are four sets: sets[3] is `later`, sets[2] adds the last object, and
  // sets[0] has all three. Going backwards lets each set start as a copy of the one after it.
  std::vector<CoverSet> sets(objects.size() + 1, later);
  for (std::size_t i = objects.size(); i-- > 0;) {
    sets[i] = sets[i + 1];
    add_covers(ctx, *objects[i], only, sets[i]);
  }
  return sets;
}

namespace {

// Two shown siblings, the second drawn wholly over opaque pixels of the first, as one image.
FoldedImages fold_with_next(DrawContext& ctx, const UiObject& obj, const UiObject& next) {
  if (!obj.active_self() || !next.active_self()) return {};
  const ImageWidget* below = lone_image(obj);
  const ImageWidget* above = below ? lone_image(next) : nullptr;
  return above ? fold_images(ctx, *below, *above) : FoldedImages{};
}

}  // namespace

void UiRenderer::draw_object(DrawContext& ctx, const UiObject& obj, const SDL_Rect* only, const CoverSet& later,
                             const FoldedImages* folded) {
  if (!obj.active_self()) return;
  if (only && !damage_.subtree_touches(obj, *only)) return;
  const SDL_Rect subtree = damage_.subtree_bounds_of(obj);
  if (later.hides(subtree)) return;  // drawn over whole
  const RectMask* mask = obj.get_component<RectMask>();
  if (mask) ctx.clip.push(to_screen_pixels(mask->clip_rect(obj), ctx.screen_height));
  std::vector<const UiObject*> children;
  if (!ctx.clip.empty()) {
    children.resize(obj.child_count());
    for (std::size_t i = 0; i < children.size(); ++i) children[i] = obj.child(i);
  }
  // sets[i]: what the children from the i-th on cover, and what is drawn after them all.
  const std::vector<CoverSet> sets = covers_in_order(ctx, children, only, later.within(subtree));
  // The mask clips the children, not the object's own images and labels, so it comes off here and
  // goes on again before the children are drawn.
  if (mask) ctx.clip.pop();

  const bool own = !only || damage_.touches(obj, *only);
  auto draw_own = [&] {
    if (folded) {
      copy_texture(ctx, folded->quad, {nullptr, folded->runs});
    } else {
      draw_own_parts(ctx, obj);
    }
  };
  if (own && !sets[0].empty()) {
    // The covers cut the object's bounds into the pieces still visible, and its own parts are
    // drawn once for each piece, clipped to it. Each push needs its pop even when the clip turns
    // out empty.
    for (const SDL_Rect& piece : sets[0].uncovered(damage_.bounds_of(obj))) {
      ctx.clip.push(piece);
      if (!ctx.clip.empty()) draw_own();
      ctx.clip.pop();
    }
  } else if (own) {
    draw_own();
  }
  if (mask) ctx.clip.push(to_screen_pixels(mask->clip_rect(obj), ctx.screen_height));
  if (!ctx.clip.empty()) {
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (i + 1 < children.size()) {
        if (const FoldedImages both = fold_with_next(ctx, *children[i], *children[i + 1])) {
          // The pair is drawn as one, so it gets the covers after both: sets[i + 1] could include
          // the second image itself and cut it out of the folded picture. For i = 0 that is
          // sets[2], and the loop goes on at child 2.
          draw_object(ctx, *children[i], only, sets[i + 2], &both);  // and the next with it
          ++i;
          continue;
        }
      }
      draw_object(ctx, *children[i], only, sets[i + 1]);
    }
    if (own) draw_decorations(ctx, obj);
  }
  if (mask) ctx.clip.pop();
}

}  // namespace platform
