#include "platform/sdl/render_target.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/base/log.h"
#include "platform/sdl/sdl_library.h"

namespace platform {

RenderTarget::RenderTarget(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) {
    log_line("render: cannot create a " + std::to_string(width_) + "x" + std::to_string(height_) +
             " surface: " + sdl_error());
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) log_line("render: cannot create the software renderer: " + sdl_error());
}

RenderTarget::~RenderTarget() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

std::shared_ptr<Image> RenderTarget::read_image() const {
  if (!ok()) return nullptr;
  auto image = std::make_shared<Image>(width_, height_);
  Rgba32* out = image->mutable_pixels();
  const auto* pixels = static_cast<const std::uint8_t*>(surface_->pixels);
  const std::size_t row_bytes = std::size_t(width_) * sizeof(Rgba32);
  for (int row = 0; row < height_; ++row) {
    // Surface row 0 is the top of the screen; image row 0 is the bottom.
    Rgba32* line = out + std::size_t(height_ - 1 - row) * width_;
    std::memcpy(line, pixels + std::size_t(row) * surface_->pitch, row_bytes);
    // The screen is opaque; SDL's blending can leave the surface's alpha a step short of full.
    for (int x = 0; x < width_; ++x) line[x].a = 255;
  }
  image->apply();
  return image;
}

}  // namespace platform
