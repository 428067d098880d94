#include "platform/sdl/ui_renderer.h"

#include <SDL.h>

#include "platform/ui/scene.h"
#include "platform/sdl/clip_stack.h"
#include "platform/sdl/draw_context.h"
#include "platform/sdl/dropdown_list.h"
#include "platform/sdl/screen_space.h"
#include "platform/sdl/widget_draw.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/input_field.h"
#include "platform/ui/rect_mask.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text_label.h"

namespace platform {

UiRenderer::UiRenderer(int width, int height, FontLibrary& fonts)
    : target_(width, height), textures_(target_.renderer()), texts_(target_.renderer(), fonts) {}

void UiRenderer::draw(Scene& scene) {
  if (!ok()) return;
  scene.layout();
  SDL_Renderer* renderer = target_.renderer();
  ClipStack clip(renderer, width(), height());
  DrawContext ctx{renderer, textures_, texts_, clip, scene, height()};
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
  SDL_RenderClear(renderer);
  for (const UiObject* root : scene.roots()) draw_object(ctx, *root);
  for (const Dropdown* dropdown : open_dropdowns(scene)) draw_dropdown_list(ctx, *dropdown);
  SDL_RenderPresent(renderer);
  textures_.end_frame();
  texts_.end_frame();
}

void UiRenderer::draw_object(DrawContext& ctx, const UiObject& obj) {
  if (!obj.active_self()) return;
  for (const auto& c : obj.components()) {
    if (const auto* image = dynamic_cast<const ImageWidget*>(c.get())) draw_image(ctx, *image);
    if (const auto* label = dynamic_cast<const TextLabel*>(c.get())) draw_label(ctx, *label);
  }
  const bool masked = obj.get_component<RectMask>() != nullptr;
  if (masked) ctx.clip.push(to_screen_pixels(obj.world_rect(), ctx.screen_height));
  if (!ctx.clip.empty()) {
    for (std::size_t i = 0; i < obj.child_count(); ++i) draw_object(ctx, *obj.child(i));
    for (const auto& c : obj.components()) {
      if (const auto* slider = dynamic_cast<const Slider*>(c.get())) draw_slider(ctx, *slider);
      if (const auto* field = dynamic_cast<const InputField*>(c.get())) draw_input_field(ctx, *field);
      if (const auto* dropdown = dynamic_cast<const Dropdown*>(c.get())) draw_dropdown_arrow(ctx, *dropdown);
    }
  }
  if (masked) ctx.clip.pop();
}

}  // namespace platform
