/*
 * Draws filled rectangles, textures and polygons, through the SDL renderer or straight into the
 * frame's memory when there is one. fill_rect, draw_texture and fill_polygon take local
 * coordinates and bring them to the screen, while fill_pixels and copy_texture take screen pixels.
 * Direct writes skip SDL's queue and its clipping, so they flush the queue first and apply
 * ctx.clip themselves. While ctx.measured is set, the three local-space functions grow that
 * rectangle and draw nothing.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/draw_context.h"
#include "platform/sdl/frame_pixels.h"
#include "platform/sdl/screen_space.h"

namespace platform {

namespace {

SDL_Color sdl_color(Rgba32 c) { return {c.r, c.g, c.b, c.a}; }

// Two triangles over the quad; texture coordinates in 0..1 of the texture.
void draw_quad_geometry(DrawContext& ctx, const ScreenQuad& q, SDL_Texture* texture,
                        const SDL_FRect& uv, Rgba32 color) {
  const SDL_Color c = sdl_color(color);
  // Pairs the quad's corners with the picture's lower left, lower right, upper right and upper
  // left, in that order. Texture y grows downwards, so the lower edge is uv.y + uv.h.
  const SDL_FPoint tex[4] = {{uv.x, uv.y + uv.h}, {uv.x + uv.w, uv.y + uv.h}, {uv.x + uv.w, uv.y}, {uv.x, uv.y}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {q.corners[std::size_t(i)], c, tex[i]};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(ctx.renderer, texture, v, 4, indices, 6);
}

// A colour blended over an area of the frame in memory: SDL's software renderer blends a solid
// colour one pixel at a time through generic code, which over a whole screen (the backdrop of a
// window) is most of a frame.
void blend_fill(DrawContext& ctx, const SDL_Rect& area, Rgba32 color) {
  SDL_Rect r;
  // The renderer's clip does not hold for writes to memory, so the area is cut here; if nothing is
  // left, the flush is saved too.
  if (!SDL_IntersectRect(&area, &ctx.clip.current(), &r)) return;
  SDL_RenderFlush(ctx.renderer);  // what is queued lies below
  for (int y = r.y; y < r.y + r.h; ++y) blend_color(frame_row(ctx.frame, y) + r.x, r.w, color);
}

}  // namespace

// Replaces the pixels, alpha included, on both paths. Nothing is blended, so a translucent colour
// does not let the old content through.
void fill_pixels(DrawContext& ctx, const SDL_Rect& area, Rgba32 color) {
  if (!ctx.frame) {
    SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(ctx.renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(ctx.renderer, &area);
    return;
  }
  // SDL fills a surface with stores that bypass the cache, so the drawing that follows over the
  // frame would read it back from memory.
  SDL_Rect r;
  if (!SDL_IntersectRect(&area, &ctx.clip.current(), &r)) return;
  SDL_RenderFlush(ctx.renderer);  // what is queued lies below
  // Alpha goes in the top byte, then red, green and blue: opaque red packs to 0xffff0000.
  const std::uint32_t packed = std::uint32_t(color.a) << 24 | std::uint32_t(color.r) << 16 |
                               std::uint32_t(color.g) << 8 | color.b;
  for (int y = r.y; y < r.y + r.h; ++y) fill_row(frame_row(ctx.frame, y) + r.x, r.w, packed);
}

// True tells the caller to stop without drawing, even if the area lies outside the clip and added
// nothing. False means that no measuring is under way.
bool measure_only(DrawContext& ctx, const SDL_Rect& area) {
  if (!ctx.measured) return false;
  SDL_Rect visible;
  if (!SDL_IntersectRect(&area, &ctx.clip.current(), &visible)) return true;
  // An empty rectangle stands for nothing measured yet, so the first visible area replaces it.
  // Later ones widen it: {10, 10, 5, 5} joined with {20, 10, 5, 5} gives {10, 10, 15, 5}.
  if (ctx.measured->w <= 0 || ctx.measured->h <= 0) {
    *ctx.measured = visible;
  } else {
    SDL_UnionRect(ctx.measured, &visible, ctx.measured);
  }
  return true;
}

void fill_rect(DrawContext& ctx, const Affine& world, const Rect& local, Rgba32 color) {
  if (color.a == 0) return;
  const ScreenQuad q = to_screen(world, local, ctx.screen_height);
  // measure_only stands last because it changes ctx.measured; empty and clipped quads are gone by
  // then.
  if (q.empty() || !ctx.clip.visible(q.bounds()) || measure_only(ctx, q.bounds())) return;
  if (q.axis_aligned && color.a < 255 && ctx.frame) return blend_fill(ctx, q.pixels, color);
  // An opaque colour covers what is below exactly as blending it would, and far cheaper.
  if (q.axis_aligned && color.a == 255) return fill_pixels(ctx, q.pixels, color);
  if (q.axis_aligned) {
    SDL_SetRenderDrawBlendMode(ctx.renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(ctx.renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(ctx.renderer, &q.pixels);
    return;
  }
  // A turned quad is no SDL_Rect, so it goes out as two untextured triangles.
  draw_quad_geometry(ctx, q, nullptr, {0, 0, 0, 0}, color);
}

void draw_texture(DrawContext& ctx, const Affine& world, const Rect& local, SDL_Texture* texture,
                  const SDL_Rect& source, Rgba32 color, Sampling sampling) {
  if (!texture || color.a == 0 || source.w <= 0 || source.h <= 0) return;
  const ScreenQuad q = to_screen(world, local, ctx.screen_height);
  if (q.empty() || !ctx.clip.visible(q.bounds()) || measure_only(ctx, q.bounds())) return;
  // A texture keeps its colour and alpha modulation between draws, so both are set on each call,
  // even for plain white.
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  // Smooth filtering applies only if pixels do not map one to one: a 64 by 64 source drawn upright
  // on 64 by 64 pixels stays nearest and sharp, on 96 by 96 it becomes linear.
  const bool scaled = q.pixels.w != source.w || q.pixels.h != source.h || !q.axis_aligned;
  SDL_SetTextureScaleMode(texture, sampling == Sampling::Smooth && scaled ? SDL_ScaleModeLinear
                                                                         : SDL_ScaleModeNearest);
  if (q.axis_aligned) {
    const int flip = (q.mirror_x ? SDL_FLIP_HORIZONTAL : 0) | (q.mirror_y ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(ctx.renderer, texture, &source, &q.pixels, 0, nullptr, SDL_RendererFlip(flip));
    return;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  // Geometry takes the source as shares of the whole texture: x 32 and width 64 in a texture 128
  // wide become 0.25 and 0.5.
  const SDL_FRect uv{float(source.x) / float(tw), float(source.y) / float(th), float(source.w) / float(tw),
                     float(source.h) / float(th)};
  draw_quad_geometry(ctx, q, texture, uv, color);
}

// Shows a prepared picture whole. When it has pixels they win over the texture, are drawn at their
// own size from the quad's top left corner, and need a frame in memory; without one nothing is
// drawn.
void copy_texture(DrawContext& ctx, const ScreenQuad& q, const ShownTexture& shown) {
  if (shown.pixels) {
    if (!ctx.frame) return;
    SDL_RenderFlush(ctx.renderer);  // what is queued lies below
    shown.pixels->draw(ctx.frame, {q.pixels.x, q.pixels.y}, ctx.clip.current(), q.mirror_x, q.mirror_y);
    return;
  }
  SDL_Texture* texture = shown.texture;
  const int flip = (q.mirror_x ? SDL_FLIP_HORIZONTAL : 0) | (q.mirror_y ? SDL_FLIP_VERTICAL : 0);
  if (flip == 0) {
    SDL_RenderCopy(ctx.renderer, texture, nullptr, &q.pixels);
  } else {
    SDL_RenderCopyEx(ctx.renderer, texture, nullptr, &q.pixels, 0, nullptr, SDL_RendererFlip(flip));
  }
}

// The triangles fan out from point 0, so the outline must be convex, or at least wholly visible
// from that point. Five points give 0 1 2, 0 2 3 and 0 3 4.
void fill_polygon(DrawContext& ctx, const Affine& world, const Vec2* points, int count, Rgba32 color) {
  if (count < 3 || color.a == 0) return;
  const SDL_Color c = sdl_color(color);
  std::vector<SDL_Vertex> v;
  v.reserve(std::size_t(count));
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < count; ++i) {
    const Vec2 p = world.apply(points[i]);
    // World y grows upwards and screen y downwards: on a screen 600 high, y 100 lands at 500.
    v.push_back({{p.x, float(ctx.screen_height) - p.y}, c, {0, 0}});
    x0 = std::min(x0, v.back().position.x), x1 = std::max(x1, v.back().position.x);
    y0 = std::min(y0, v.back().position.y), y1 = std::max(y1, v.back().position.y);
  }
  // The bounds are rounded outwards so that partly touched pixels count: x from 10.2 to 19.5 gives
  // left 10 and width 10.
  const int left = int(std::floor(x0)), top = int(std::floor(y0));
  if (measure_only(ctx, {left, top, int(std::ceil(x1)) - left, int(std::ceil(y1)) - top})) return;
  std::vector<int> indices;
  for (int i = 1; i + 1 < count; ++i) indices.insert(indices.end(), {0, i, i + 1});
  SDL_RenderGeometry(ctx.renderer, nullptr, v.data(), count, indices.data(), int(indices.size()));
}

}  // namespace platform
