#include "game/draw_on_image.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/picture_history.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_mask.h"

namespace colouring {

using platform::Image;
using platform::IntRect;
using platform::Vec2;

namespace {

Vec2 lower_clamped(Vec2 p) { return {std::max(p.x, 0.0f), std::max(p.y, 0.0f)}; }

// Cuts the segment p-q (both at or right of and above the origin) to the part left of x = w and
// below y = h; false when nothing of it is.
bool clip_to_upper_edges(Vec2& p, Vec2& q, float w, float h) {
  float t0 = 0, t1 = 1;
  const Vec2 d = q - p;
  auto keep_below = [&](float start, float delta, float limit) {
    if (delta == 0) return start <= limit;
    const float t = (limit - start) / delta;
    if (delta > 0) {
      t1 = std::min(t1, t);
    } else {
      t0 = std::max(t0, t);
    }
    return t0 <= t1;
  };
  if (!keep_below(p.x, d.x, w) || !keep_below(p.y, d.y, h)) return false;
  const Vec2 a = p + d * t0, b = p + d * t1;
  p = a;
  q = b;
  return true;
}

// Cuts the segment p-q to the box; false when nothing of it lies inside.
bool clip_to_box(Vec2& p, Vec2& q, Vec2 low, Vec2 high) {
  float t0 = 0, t1 = 1;
  const Vec2 d = q - p;
  auto keep = [&](float start, float delta, float lo, float hi) {
    if (delta == 0) return start >= lo && start <= hi;
    float a = (lo - start) / delta, b = (hi - start) / delta;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
  };
  if (!keep(p.x, d.x, low.x, high.x) || !keep(p.y, d.y, low.y, high.y)) return false;
  const Vec2 a = p + d * t0, b = p + d * t1;
  p = a;
  q = b;
  return true;
}

}  // namespace

// A zoomed canvas is larger than the masks it is shown through: the part of the texture they let
// through, as texture pixels. A side that lies at or beyond the texture's own edge is left open,
// so the edge rules of `paint_segment` still hold there.
void DrawOnImage::visible_box(Vec2& low, Vec2& high) const {
  constexpr float kOpen = 1e30f;
  low = {-kOpen, -kOpen};
  high = {kOpen, kOpen};
  const platform::Rect& rect = img->object().rect();
  const float W = float(tex2D->width()), H = float(tex2D->height());
  auto to_texture = [&](Vec2 screen) -> std::optional<Vec2> {
    const auto local = platform::screen_to_local(img->object(), screen);
    if (!local) return std::nullopt;
    return Vec2{(local->x - rect.x) * W / rect.w, (local->y - rect.y) * H / rect.h};
  };
  for (const platform::UiObject* o = &img->object(); o; o = o->parent()) {
    const auto* mask = o->get_component<platform::RectMask>();
    if (!mask) continue;
    const platform::Rect clip = mask->clip_rect(*o);
    const auto a = to_texture({clip.x, clip.y}), b = to_texture({clip.x + clip.w, clip.y + clip.h});
    if (!a || !b) continue;
    const Vec2 lo{std::min(a->x, b->x), std::min(a->y, b->y)}, hi{std::max(a->x, b->x), std::max(a->y, b->y)};
    if (lo.x > 0) low.x = std::max(low.x, lo.x);
    if (lo.y > 0) low.y = std::max(low.y, lo.y);
    if (hi.x < W) high.x = std::min(high.x, hi.x);
    if (hi.y < H) high.y = std::min(high.y, hi.y);
  }
}

void DrawOnImage::show_texture(const platform::Picture& previous) {
  // The new picture covers the whole canvas texture: the old picture's size and pivot, placed at
  // the texture's origin (the old rect's offset belonged to its own source image).
  const platform::Rect rect{0, 0, previous.rect.w, previous.rect.h};
  img->picture = platform::make_picture(tex2D, rect, previous.pivot, previous.pixels_per_unit);
}

void DrawOnImage::on_reset() {
  last_.reset();
  if (!img || !img->picture || !img->picture->image) return;
  const platform::PictureRef current = img->picture;
  const platform::Rect& r = current->rect;
  const int w = int(r.w), h = int(r.h);
  tex2D = std::make_shared<Image>(w, h);
  const auto pixels = current->image->get_pixels32({int(r.x), int(r.y), w, h});
  tex2D->set_pixels32({0, 0, w, h}, pixels);
  tex2D->apply();
  show_texture(*current);
}

void DrawOnImage::Draw(const platform::PointerEvent& eventData) {
  if (!img || !tex2D || !img->picture) return;
  const auto local = platform::screen_to_local(img->object(), eventData.position);
  if (!local) return;
  const platform::Rect& rect = img->object().rect();
  if (rect.w == 0 || rect.h == 0) return;
  const float W = float(tex2D->width()), H = float(tex2D->height());
  const Vec2 to{(local->x - rect.x) * W / rect.w, (local->y - rect.y) * H / rect.h};
  if (!std::isfinite(to.x) || !std::isfinite(to.y)) return;
  const std::optional<Vec2> from = std::exchange(last_, to);
  const bool joined = from && std::isfinite(to.x - from->x) && std::isfinite(to.y - from->y);
  // What the player cannot see is not painted: a drag that leaves the frame of a zoomed picture
  // paints up to the frame, and again from where it comes back in.
  Vec2 p = joined ? *from : to, q = to, low, high;
  visible_box(low, high);
  const Vec2 start = p;
  if (!clip_to_box(p, q, low, high)) return;
  paint_segment(p, q, joined && p == start);
}

// Left of and below the texture a position paints at its edge, right of and above it nothing: the
// segment is split where it crosses x = 0 or y = 0, so that each piece, clamped, stays straight.
void DrawOnImage::paint_segment(Vec2 from, Vec2 to, bool from_painted) {
  const float W = float(tex2D->width()), H = float(tex2D->height());
  const Vec2 d = to - from;
  float cuts[4] = {0, 1, 1, 1};
  int n = 2;
  if ((from.x < 0) != (to.x < 0)) cuts[n++] = from.x / (from.x - to.x);
  if ((from.y < 0) != (to.y < 0)) cuts[n++] = from.y / (from.y - to.y);
  std::sort(cuts, cuts + n);
  const float spacing = std::max(1, BrushSize) / 2.0f;
  const Vec2 start = lower_clamped(from);
  if (history) history->before_paint();
  IntRect changed{};
  for (int i = 0; i + 1 < n; ++i) {
    Vec2 p = lower_clamped(from + d * cuts[i]), q = lower_clamped(from + d * cuts[i + 1]);
    if (!clip_to_upper_edges(p, q, W, H)) continue;
    const int steps = int(std::ceil(std::hypot(q.x - p.x, q.y - p.y) / spacing));
    // The stroke's last dab is on the canvas already.
    const int first = from_painted && p == start ? 1 : 0;
    for (int k = first; k <= steps; ++k) {
      const float f = steps == 0 ? 0.0f : float(k) / float(steps);
      changed = changed.united(dab(p + (q - p) * f));
    }
  }
  if (changed.empty()) return;
  show_changes();
  if (history) history->painted(changed);
}

IntRect DrawOnImage::dab(Vec2 at) {
  const int W = tex2D->width(), H = tex2D->height();
  const int px = int(at.x), py = int(at.y);
  if (px < 0 || py < 0 || px >= W || py >= H) return {};
  if (BrushSize < 2) {
    tex2D->set_pixel32(px, py, clr);
    return {px, py, 1, 1};
  }
  const int s = BrushSize, half = s / 2;
  const int x0 = std::clamp(px - half, 0, W), y0 = std::clamp(py - half, 0, H);
  const IntRect block{x0, y0, std::clamp(s + 1, 0, W - x0), std::clamp(s + 1, 0, H - y0)};
  tex2D->fill(block, clr);
  return block;
}

void DrawOnImage::show_changes() {
  if (!img || !tex2D || !img->picture) return;
  tex2D->apply();
  show_texture(*img->picture);
}

void DrawOnImage::end_stroke() {
  last_.reset();
  if (history) history->release_stroke();
}

}  // namespace colouring
