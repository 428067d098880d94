#include "platform/sdl/clip_stack.h"

#include <SDL_render.h>

namespace platform {

ClipStack::ClipStack(SDL_Renderer* renderer, const SDL_Rect& base) : renderer_(renderer), stack_{base} { apply(); }

void ClipStack::push(const SDL_Rect& area) {
  SDL_Rect narrowed{0, 0, 0, 0};
  if (!SDL_IntersectRect(&current(), &area, &narrowed)) narrowed = {0, 0, 0, 0};
  stack_.push_back(narrowed);
  apply();
}

void ClipStack::pop() {
  if (stack_.size() <= 1) return;
  stack_.pop_back();
  apply();
}

bool ClipStack::visible(const SDL_Rect& area) const { return SDL_HasIntersection(&current(), &area); }

void ClipStack::apply() const {
  // An empty clip draws nothing; callers skip drawing then, so only real areas reach SDL.
  if (renderer_ && !empty()) SDL_RenderSetClipRect(renderer_, &current());
}

}  // namespace platform
