#pragma once
// The pixels the UI is drawn into: an RGBA surface in memory with SDL's software renderer on it.
// A window shows a copy of this surface, so the window and an offscreen capture hold the same
// pixels for the same tree.
#include <memory>

#include "platform/image/image.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace platform {

class RenderTarget {
 public:
  RenderTarget(int width, int height);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Surface* surface() const { return surface_; }

  // The drawn pixels as an engine image (row 0 at the bottom, fully opaque); empty when the
  // target failed.
  std::shared_ptr<Image> read_image() const;

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace platform
