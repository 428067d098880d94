#pragma once
// The pixels the UI is drawn into, kept from frame to frame so a frame redraws only what changed.
// Offscreen (and in a window without an accelerated renderer): an RGBA surface in memory with
// SDL's software renderer on it; a window shows a copy of the surface, so the window and an
// offscreen capture hold the same pixels for the same tree. In a window with an accelerated
// renderer: a target texture of that renderer, copied to the window to present it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/image/image.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace platform {

// The pixel layout of the frame and of the textures drawn into it (SDL_PIXELFORMAT_ARGB8888): that
// of X11 windows, and the one SDL's software blending has its fast paths for.
std::uint32_t frame_pixel_format();

// Whether the machine has a graphics device for direct rendering (an entry in `dri`). Without
// one, any OpenGL is a software rasteriser, and asking for it costs tens of megabytes.
bool graphics_device_present(const std::filesystem::path& dri = "/dev/dri");

// Whether an OpenGL renderer string (GL_RENDERER) names one of Mesa's software rasterisers.
bool is_software_gl(std::string_view gl_renderer);

class RenderTarget {
 public:
  // In memory, drawn by the software renderer.
  RenderTarget(int width, int height);
  // On the window's accelerated renderer: SDL's choice (which SDL_RENDER_DRIVER can name) when
  // `driver` is -1, else that driver. ok() is false when it gives no accelerated renderer.
  explicit RenderTarget(SDL_Window* window, int driver = -1);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  bool accelerated() const { return frame_ != nullptr; }
  // An accelerated renderer whose OpenGL is a software rasteriser (Mesa's llvmpipe on a virtual
  // display): it draws on the processor like the software target, but slower and with far more
  // memory.
  bool drawn_on_processor() const { return drawn_on_processor_; }
  // The accelerated renderer's name, with its OpenGL renderer string when it has one.
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // The software target's pixels; null on an accelerated one.
  SDL_Surface* surface() const { return surface_; }

  // Accelerated: shows the frame in the window.
  void present();

  // The drawn pixels as an engine image (row 0 at the bottom, fully opaque); empty when the
  // target failed.
  std::shared_ptr<Image> read_image() const;

 private:
  int width_ = 1, height_ = 1;
  bool drawn_on_processor_ = false;
  std::string name_;
  SDL_Surface* surface_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace platform
