#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/graphic_tint.h"
#include "platform/sdl/screen_space.h"
#include "platform/sdl/text_layout.h"
#include "platform/sdl/widget_draw.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/image_widget.h"

namespace platform {

namespace {

// Borders at the UI's reference density: a picture of 100 pixels per unit shows one image pixel
// per UI unit.
constexpr float kReferencePixelsPerUnit = 100.0f;

// A rect of the image (pixels, y up) as a texture rect (y down).
SDL_Rect texture_rect(const Image& image, float x0, float y0, float x1, float y1) {
  const int left = int(std::lround(x0)), right = int(std::lround(x1));
  const int bottom = int(std::lround(y0)), top = int(std::lround(y1));
  return {left, image.height() - top, right - left, top - bottom};
}

// Edges of the three bands along one axis: outer start, inner start, inner end, outer end.
struct Bands {
  float edge[4];
};

// Screen pixels a border pixel takes.
float border_scale(const Picture& picture) {
  return picture.pixels_per_unit > 0 ? kReferencePixelsPerUnit / picture.pixels_per_unit : 1.0f;
}

Bands dest_bands(float start, float size, float lead, float trail) {
  const float both = lead + trail;
  if (both > size && both > 0) {  // too small for its borders: they shrink together
    lead *= size / both;
    trail *= size / both;
  }
  return {{start, start + lead, start + size - trail, start + size}};
}

void draw_sliced(DrawContext& ctx, const Affine& world, const Rect& rect, const Picture& picture,
                 SDL_Texture* texture, Rgba32 color) {
  const Border& b = picture.border;
  const Rect& pr = picture.rect;
  const float scale = border_scale(picture);
  const Bands dx = dest_bands(rect.x, rect.w, b.left * scale, b.right * scale);
  const Bands dy = dest_bands(rect.y, rect.h, b.bottom * scale, b.top * scale);
  const Bands sx{{pr.x, pr.x + b.left, pr.x + pr.w - b.right, pr.x + pr.w}};
  const Bands sy{{pr.y, pr.y + b.bottom, pr.y + pr.h - b.top, pr.y + pr.h}};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const Rect piece{dx.edge[col], dy.edge[row], dx.edge[col + 1] - dx.edge[col],
                       dy.edge[row + 1] - dy.edge[row]};
      if (piece.w <= 0 || piece.h <= 0) continue;
      const SDL_Rect source =
          texture_rect(*picture.image, sx.edge[col], sy.edge[row], sx.edge[col + 1], sy.edge[row + 1]);
      draw_texture(ctx, world, piece, texture, source, color);
    }
  }
}

// The picture as the quad shows it (the quad mirrors it when the copy is drawn).
// The part of a quad's shown area the clip lets through, in the area's pixels (top row first).
SDL_Rect needed_part(const DrawContext& ctx, const ScreenQuad& q) {
  if (q.mirror_x || q.mirror_y) return {0, 0, q.pixels.w, q.pixels.h};
  SDL_Rect visible;
  if (!SDL_IntersectRect(&ctx.clip.current(), &q.pixels, &visible)) return {0, 0, 0, 0};
  return {visible.x - q.pixels.x, visible.y - q.pixels.y, visible.w, visible.h};
}

ShownArea shown_area(const ImageWidget& image, const Picture& picture, const ScreenQuad& q) {
  ShownArea area{picture.rect, q.pixels.w, q.pixels.h, {}, {}};
  if (image.type != ImageWidget::Type::Sliced || !picture.border.any()) return area;
  const Vec2 px = pixel_scale(image.object().world_matrix()) * border_scale(picture);
  const Border& b = picture.border;
  area.border = b;
  area.target_border = {b.left * px.x, b.bottom * px.y, b.right * px.x, b.top * px.y};
  return area;
}

// Drawn from the image at its own size: turned, or too large to keep at its shown size.
void draw_from_whole(DrawContext& ctx, const ImageWidget& image, const Picture& picture, Rgba32 color) {
  const UiObject& obj = image.object();
  SDL_Texture* texture = ctx.textures.whole(image);
  if (!texture) return;
  if (image.type == ImageWidget::Type::Sliced && picture.border.any()) {
    draw_sliced(ctx, obj.world_matrix(), obj.rect(), picture, texture, color);
    return;
  }
  const Rect& pr = picture.rect;
  draw_texture(ctx, obj.world_matrix(), obj.rect(), texture,
               texture_rect(*picture.image, pr.x, pr.y, pr.x + pr.w, pr.y + pr.h), color, Sampling::Smooth);
}

}  // namespace

std::array<SDL_Rect, 2> opaque_covers(DrawContext& ctx, const ImageWidget& image) {
  std::array<SDL_Rect, 2> covers{};
  if (!ctx.frame || to_rgba32(drawn_color(image)).a != 255) return covers;
  const UiObject& obj = image.object();
  const ScreenQuad q = to_screen(obj.world_matrix(), obj.rect(), ctx.screen_height);
  if (q.empty() || !q.axis_aligned) return covers;
  covers[0] = q.pixels;
  const Picture* picture = image.picture.get();
  if (picture && picture->image) {
    const SDL_Rect needed = needed_part(ctx, q);
    const ShownTexture shown =
        ctx.textures.shown(image, shown_area(image, *picture, q), to_rgba32(drawn_color(image)), &needed);
    if (!shown.pixels) return {};
    const std::array<SDL_Rect, 2> inside = shown.pixels->opaque_areas();
    for (std::size_t i = 0; i < covers.size(); ++i) {
      const SDL_Rect& r = inside[i];
      covers[i] = {q.pixels.x + (q.mirror_x ? q.pixels.w - r.x - r.w : r.x),
                   q.pixels.y + (q.mirror_y ? q.pixels.h - r.y - r.h : r.y), r.w, r.h};
    }
  }
  for (SDL_Rect& r : covers) {
    SDL_Rect visible;
    r = r.w > 0 && r.h > 0 && SDL_IntersectRect(&r, &ctx.clip.current(), &visible) ? visible : SDL_Rect{0, 0, 0, 0};
  }
  return covers;
}

FoldedImages fold_images(DrawContext& ctx, const ImageWidget& below, const ImageWidget& above) {
  if (!ctx.frame) return {};
  // The image's runs as drawn now, when it is drawn 1:1 from runs in memory, unmirrored.
  auto shown_runs = [&ctx](const ImageWidget& image, ScreenQuad& q) -> const RunImage* {
    const Rgba32 color = to_rgba32(drawn_color(image));
    const Picture* picture = image.picture.get();
    if (color.a == 0 || !picture || !picture->image) return nullptr;
    const UiObject& obj = image.object();
    q = to_screen(obj.world_matrix(), obj.rect(), ctx.screen_height);
    // Nothing is made for an image the clip hides: drawing would not make it either.
    if (q.empty() || !q.axis_aligned || q.mirror_x || q.mirror_y || !ctx.clip.visible(q.bounds())) return nullptr;
    const SDL_Rect needed = needed_part(ctx, q);
    return ctx.textures.shown(image, shown_area(image, *picture, q), color, &needed).pixels;
  };
  FoldedImages folded;
  ScreenQuad top;
  const RunImage* lower = shown_runs(below, folded.quad);
  const RunImage* upper = lower ? shown_runs(above, top) : nullptr;
  if (!upper) return {};
  const SDL_Point offset{top.pixels.x - folded.quad.pixels.x, top.pixels.y - folded.quad.pixels.y};
  folded.runs = ctx.textures.folded(below, *upper, offset);
  return folded;
}

void draw_image(DrawContext& ctx, const ImageWidget& image) {
  const UiObject& obj = image.object();
  const Rgba32 color = to_rgba32(drawn_color(image));
  if (color.a == 0) return;
  const Picture* picture = image.picture.get();
  if (!picture || !picture->image) {
    fill_rect(ctx, obj.world_matrix(), obj.rect(), color);  // an image without a picture is a plain panel
    return;
  }
  const ScreenQuad q = to_screen(obj.world_matrix(), obj.rect(), ctx.screen_height);
  if (q.empty() || !ctx.clip.visible(q.bounds()) || measure_only(ctx, q.bounds())) return;
  if (q.axis_aligned) {
    const SDL_Rect needed = needed_part(ctx, q);
    if (const ShownTexture texture = ctx.textures.shown(image, shown_area(image, *picture, q), color, &needed)) {
      copy_texture(ctx, q, texture);
      return;
    }
  }
  draw_from_whole(ctx, image, *picture, color);
}

}  // namespace platform
