#include <cmath>
#include <vector>

#include "platform/sdl/widget_draw.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/slider.h"

namespace platform {

namespace {

// The slider's own look: a thin track (unless its object has an image of its own as the track),
// the filled part up to the value, and a round handle at the value.
constexpr RgbaF kTrackColor{0.80f, 0.82f, 0.86f, 1};
constexpr RgbaF kFillColor{0.16f, 0.50f, 0.92f, 1};
constexpr RgbaF kHandleRimColor{0.45f, 0.48f, 0.54f, 1};
constexpr RgbaF kHandleColor{1, 1, 1, 1};
constexpr float kTrackThickness = 0.3f;  // of the slider's height
constexpr int kCircleSegments = 24;

void fill_circle(DrawContext& ctx, const Affine& world, Vec2 centre, float radius, Rgba32 color) {
  std::vector<Vec2> points;
  for (int i = 0; i < kCircleSegments; ++i) {
    const float angle = float(i) * 2.0f * 3.14159265f / float(kCircleSegments);
    points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  fill_polygon(ctx, world, points.data(), int(points.size()), color);
}

}  // namespace

void draw_slider(DrawContext& ctx, const Slider& slider) {
  const UiObject& obj = slider.object();
  const Rect& r = obj.rect();
  const Affine& world = obj.world_matrix();
  const RgbaF state = slider.state_color();
  auto tinted = [&](RgbaF c) { return to_rgba32(multiply(c, state)); };

  const float thickness = r.h * kTrackThickness;
  const Rect track{r.x, r.y + (r.h - thickness) / 2, r.w, thickness};
  if (!obj.get_component<ImageWidget>()) fill_rect(ctx, world, track, tinted(kTrackColor));
  const float t = slider.normalized_value();
  fill_rect(ctx, world, {track.x, track.y, track.w * t, track.h}, tinted(kFillColor));

  const Vec2 centre{r.x + r.w * t, r.y + r.h / 2};
  const float radius = r.h / 2;
  fill_circle(ctx, world, centre, radius, tinted(kHandleRimColor));
  fill_circle(ctx, world, centre, radius * 0.8f, tinted(kHandleColor));
}

}  // namespace platform
