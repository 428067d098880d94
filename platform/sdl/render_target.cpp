/*
 * Sets up one SDL renderer with something to draw on, then shows or reads back the result. The
 * memory constructor fills surface_ and leaves frame_ null, the window constructor does the
 * reverse, and present() and read_image() choose their path by which of the two is set. A
 * constructor that fails leaves renderer_ null, so ok() must be checked before drawing. On a
 * window, frame_ stays the current render target between calls, and both drawing and reading back
 * rely on that.
 */
#include "platform/sdl/render_target.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/sdl/sdl_library.h"

namespace platform {

std::uint32_t frame_pixel_format() { return SDL_PIXELFORMAT_ARGB8888; }

bool graphics_device_present(const std::filesystem::path& dri) {
  std::error_code error;
  // The error is read after is_empty() has set it: a missing or unreadable directory makes
  // is_empty() return false, and the second test turns that into "no device".
  return !std::filesystem::is_empty(dri, error) && !error;
}

bool is_software_gl(std::string_view gl_renderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    // The name may stand anywhere in the string, and case matters. An empty string, as a renderer
    // without OpenGL gives, matches none.
    if (gl_renderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}

namespace {

// The GL_RENDERER string of the OpenGL context an OpenGL renderer made current; empty for other
// renderers.
std::string gl_renderer_name(const SDL_RendererInfo& info) {
  // A prefix test, so "opengl" and "opengles2" both pass.
  if (std::string_view(info.name).rfind("opengl", 0) != 0) return "";
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get_string ? get_string(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

RenderTarget::RenderTarget(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, frame_pixel_format());
  if (!surface_) {
    log_line("render: cannot create a " + std::to_string(width_) + "x" + std::to_string(height_) +
             " surface: " + sdl_error());
    return;
  }
  // The renderer draws straight into surface_, which must therefore outlive it.
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) log_line("render: cannot create the software renderer: " + sdl_error());
}

RenderTarget::RenderTarget(SDL_Window* window, int driver) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, driver, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  SDL_RendererInfo info{};
  // The flags passed above are only a request, so the renderer that was really created is asked
  // what it can do. No member has been set yet, so returning here leaves ok() false.
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED) ||
      !(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
    if (renderer) SDL_DestroyRenderer(renderer);
    return;
  }
  // The window's pixels, which on a HiDPI display are more than its units.
  SDL_GetRendererOutputSize(renderer, &width_, &height_);
  width_ = std::max(1, width_), height_ = std::max(1, height_);
  frame_ = SDL_CreateTexture(renderer, frame_pixel_format(), SDL_TEXTUREACCESS_TARGET, width_, height_);
  if (!frame_ || SDL_SetRenderTarget(renderer, frame_) != 0) {
    log_line(std::string("render: cannot draw into a texture of the ") + info.name + " renderer: " + sdl_error());
    if (frame_) SDL_DestroyTexture(frame_);
    // Cleared so that the destructor does not destroy the texture again and accelerated() reports
    // false.
    frame_ = nullptr;
    SDL_DestroyRenderer(renderer);
    return;
  }
  // Presenting must replace the window's pixels; with blending, a frame alpha just short of full
  // would let old ones through.
  SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  renderer_ = renderer;
  name_ = info.name;
  const std::string gl = gl_renderer_name(info);
  if (!gl.empty()) name_ += " (" + gl + ")";
  drawn_on_processor_ = is_software_gl(gl);
}

RenderTarget::~RenderTarget() {
  // The texture belongs to the renderer, and the software renderer draws into the surface, so they
  // go in this order.
  if (frame_) SDL_DestroyTexture(frame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void RenderTarget::present() {
  if (!frame_) return;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  // Back to the texture, so that the next frame adds to the kept pixels; the window's own buffer
  // cannot be relied on after presenting.
  SDL_SetRenderTarget(renderer_, frame_);
}

std::shared_ptr<Image> RenderTarget::read_image() const {
  if (!ok()) return nullptr;
  auto image = std::make_shared<Image>(width_, height_);
  Rgba32* out = image->mutable_pixels();
  const int pitch = width_ * int(sizeof(Rgba32));
  std::vector<std::uint8_t> read(std::size_t(pitch) * std::size_t(height_));
  const std::uint8_t* pixels = read.data();
  if (surface_) {
    SDL_ConvertPixels(width_, height_, surface_->format->format, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_RGBA32, read.data(), pitch);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Reads the current target, which is frame_ because the constructor and present() leave it
    // set. A failure is only logged, and an image is still returned.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, read.data(), pitch) != 0) {
      log_line("render: cannot read the frame back: " + sdl_error());
    }
  }
  const std::size_t row_bytes = std::size_t(width_) * sizeof(Rgba32);
  for (int row = 0; row < height_; ++row) {
    // Target row 0 is the top of the screen; image row 0 is the bottom.
    Rgba32* line = out + std::size_t(height_ - 1 - row) * width_;
    std::memcpy(line, pixels + std::size_t(row) * std::size_t(pitch), row_bytes);
    // The screen is opaque; blending can leave the target's alpha a step short of full.
    for (int x = 0; x < width_; ++x) line[x].a = 255;
  }
  image->apply();
  return image;
}

}  // namespace platform
