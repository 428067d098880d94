#pragma once
// The clipping of masked subtrees: each mask narrows the clip to its screen rect, nested masks to
// the overlap, and leaving a mask restores the clip it found. The outermost clip is the part of
// the screen being drawn. Without a renderer it only follows the areas (to measure a frame).
#include <SDL_rect.h>

#include <vector>

struct SDL_Renderer;

namespace platform {

class ClipStack {
 public:
  ClipStack(SDL_Renderer* renderer, const SDL_Rect& base);

  void push(const SDL_Rect& area);
  void pop();
  // The pixels drawing may touch now.
  const SDL_Rect& current() const { return stack_.back(); }
  bool empty() const { return current().w <= 0 || current().h <= 0; }
  bool visible(const SDL_Rect& area) const;

 private:
  void apply() const;
  SDL_Renderer* renderer_;
  std::vector<SDL_Rect> stack_;
};

}  // namespace platform
