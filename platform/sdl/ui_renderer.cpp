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
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
  SDL_RenderFillRect(renderer, &area);
  const SDL_Rect* only = whole ? nullptr : &area;
  for (const UiObject* root : scene.roots()) draw_object(ctx, *root, only);
  for (const Dropdown* dropdown : open_dropdowns(scene)) {
    if (whole || damage_.touches(dropdown->object(), area)) draw_dropdown_list(ctx, *dropdown);
  }
}

void UiRenderer::end_frame() {
  SDL_RenderFlush(target_->renderer());  // runs the queued drawing
  textures_.end_frame();
  texts_.end_frame();
}

void UiRenderer::draw_object(DrawContext& ctx, const UiObject& obj, const SDL_Rect* only) {
  if (!obj.active_self()) return;
  if (only && !damage_.subtree_touches(obj, *only)) return;
  const bool own = !only || damage_.touches(obj, *only);
  if (own) draw_own_parts(ctx, obj);
  const bool masked = obj.get_component<RectMask>() != nullptr;
  if (masked) ctx.clip.push(to_screen_pixels(obj.world_rect(), ctx.screen_height));
  if (!ctx.clip.empty()) {
    for (std::size_t i = 0; i < obj.child_count(); ++i) draw_object(ctx, *obj.child(i), only);
    if (own) draw_decorations(ctx, obj);
  }
  if (masked) ctx.clip.pop();
}

}  // namespace platform
