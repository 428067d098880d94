#pragma once
// What the draw functions of the widget kinds share during one frame, and the primitives they
// draw with: a solid rect and a textured rect in an object's local space, a 1:1 copy, a polygon.
// With `measured` set, the same calls draw nothing and collect the screen pixels they would touch.
#include <SDL_rect.h>

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/sdl/clip_stack.h"
#include "platform/sdl/screen_space.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/texture_cache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace platform {

class Scene;

struct DrawContext {
  SDL_Renderer* renderer;
  TextureCache& textures;
  TextCache& texts;
  ClipStack& clip;
  Scene& scene;
  int screen_height;
  SDL_Rect* measured = nullptr;
  // The frame's pixels when they are in memory (the software renderer's), else null.
  SDL_Surface* frame = nullptr;
};

// While measuring: adds what of `area` the clip lets through to `measured` and answers true.
bool measure_only(DrawContext& ctx, const SDL_Rect& area);

enum class Sampling { Nearest, Smooth };

void fill_rect(DrawContext& ctx, const Affine& world, const Rect& local, Rgba32 color);
// An opaque colour over screen pixels (inside the clip).
void fill_pixels(DrawContext& ctx, const SDL_Rect& area, Rgba32 color);
// `source` is in texture pixels (top row first).
void draw_texture(DrawContext& ctx, const Affine& world, const Rect& local, SDL_Texture* texture,
                  const SDL_Rect& source, Rgba32 color, Sampling sampling = Sampling::Nearest);
// `shown` copied 1:1 onto the quad's pixels (mirrored as the quad is); the quad is axis aligned.
void copy_texture(DrawContext& ctx, const ScreenQuad& q, const ShownTexture& shown);
// A filled convex polygon given in local space (a circle, an arrow head).
void fill_polygon(DrawContext& ctx, const Affine& world, const Vec2* points, int count, Rgba32 color);

}  // namespace platform
