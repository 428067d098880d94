/*
 * Finds the regions of the picture that are still uncoloured, pulses outlines over them and, on
 * repeated presses, moves the view from one to the next. A press enters at btn_whats_left, which
 * asks the picture for the region indices, may call zoom_to_next, and hands the same list to
 * pulse. There the outline objects are built under obj_marks and recorded in marked_, and update
 * fades them frame by frame until clear_marks removes both. Between presses hinted_ and
 * last_zoomed_ hold the place in the round.
 */
#include "game/whats_left.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/hub/tolvek.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/localized.h"
#include "game/apps.h"
#include "game/done_msg.h"
#include "game/paint_manager.h"
#include "platform/ui/scene.h"

namespace colouring {

using platform::Image;
using platform::UiObject;

namespace {

constexpr float kRegionShareOfView = 0.6f;  // a region zoomed to fills this much of the stage
constexpr float kPulses = 1.5f;             // bright, faint, bright, ... ending faint
constexpr int kOutlineDivisor = 128;        // the band is 1/128 of the picture wide: 8 px at 1024

constexpr std::uint8_t kInside = 128;  // alpha from which a pixel belongs to the shape

// For each pixel of a row (or column) of `n` values, whether all within `r` of it are set.
void erode_line(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out, int n, int r,
                std::size_t start, std::size_t step) {
  int run = 0;  // set values ending at the current position
  std::vector<int> runs(static_cast<std::size_t>(n));
  // Example with n = 7, all set, r = 2: the runs are 1 to 7. Index 1 looks at runs[3] = 4, not
  // above 4, and is dropped; index 2 looks at runs[4] = 5 and is kept. Indices 2 to 4 survive.
  for (int i = 0; i < n; ++i) runs[std::size_t(i)] = run = in[start + std::size_t(i) * step] ? run + 1 : 0;
  // A pixel is kept when the run through i + r reaches back to i - r (edges count as outside).
  for (int i = 0; i < n; ++i) {
    const int ahead = i + r;
    out[start + std::size_t(i) * step] = ahead < n && runs[std::size_t(ahead)] > 2 * r;
  }
}

}  // namespace

std::shared_ptr<Image> region_outline(const platform::Picture& shape, int width) {
  const Image& src = *shape.image;
  const int w = int(shape.rect.w), h = int(shape.rect.h), sx = int(shape.rect.x), sy = int(shape.rect.y);
  auto out = std::make_shared<Image>(std::max(w, 1), std::max(h, 1));
  // An empty shape still yields a valid 1x1 image, so callers never get null.
  if (w <= 0 || h <= 0) return out;
  std::vector<std::uint8_t> inside(std::size_t(w) * std::size_t(h)), across(inside.size()), core(inside.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) inside[std::size_t(x + y * w)] = src.get_pixel32(sx + x, sy + y).a >= kInside;
  }
  // Eroding the rows and then the columns of that result equals eroding by a square of side 2 *
  // width + 1, at a cost that does not grow with width. The second pass must read `across`, not
  // `inside`.
  for (int y = 0; y < h; ++y) erode_line(inside, across, w, width, std::size_t(y) * std::size_t(w), 1);
  for (int x = 0; x < w; ++x) erode_line(across, core, h, width, std::size_t(x), std::size_t(w));
  platform::Rgba32* px = out->mutable_pixels();
  for (std::size_t i = 0; i < inside.size(); ++i) {
    // The band is the shape minus its eroded core. Transparent pixels stay white too, so blending
    // at the edge brings in no dark fringe.
    px[i] = inside[i] && !core[i] ? platform::Rgba32{255, 255, 255, 255} : platform::Rgba32{255, 255, 255, 0};
  }
  out->apply();
  return out;
}

bool Whats_Left::painting_shown() const { return paint && paint->app && paint->app->painting_shown(); }

void Whats_Left::btn_whats_left() {
  Paint_Manager* manager = paint.get();
  Pic* pic = manager ? manager->picture() : nullptr;
  if (!pic || pic->sp_renderer.empty()) return;
  tolvek::Tolvek* hub = manager->app ? manager->app->tolvek.get() : nullptr;
  if (hub) hub->play_sound_click();
  const std::vector<std::size_t> left = pic->uncoloured_regions();
  if (left.empty()) {
    clear_marks();
    if (hub) {
      show_done_msg(*hub, tolvek::localized(scene(), "game_all_coloured_title", "All coloured"),
                    tolvek::localized(scene(), "game_all_coloured", "Every part of this picture is coloured. Well done!"),
                    tolvek::Msg_Icon::Success);
    }
    return;
  }
  // The first press on a picture only pulses; zooming starts with the second. Resetting
  // last_zoomed_ makes that zoom begin at the lowest index.
  if (hinted_.get() == pic) {
    zoom_to_next(*pic, left);
  } else {
    hinted_ = pic;
    last_zoomed_ = SIZE_MAX;
  }
  pulse(*pic, left);
}

void Whats_Left::zoom_to_next(const Pic& pic, const std::vector<std::size_t>& left) {
  // The search needs `left` ascending and not empty. It looks for the next higher index, so it
  // works even when the last zoomed region has been coloured since: after 5, {2, 7, 9} gives 7,
  // and after 9 it wraps to 2.
  auto next = std::upper_bound(left.begin(), left.end(), last_zoomed_);
  if (last_zoomed_ == SIZE_MAX || next == left.end()) next = left.begin();
  last_zoomed_ = *next;
  const auto& place = pic.sp_renderer[last_zoomed_]->object().rect_transform();
  const platform::Vec2 lo = place.anchor_min, hi = place.anchor_max;
  const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-3f});
  // An extent of 0.2 gives zoom 3; 0.1 would give 6 and is held at most_zoom (4 by default); 0.8
  // would give 0.75 and is raised to 1. The floor of 1e-3 above keeps a region without size from
  // dividing by zero.
  const float scale = std::clamp(kRegionShareOfView / extent, 1.0f, most_zoom);
  // At zoom 1 the whole picture is in view: it stays in its place.
  const platform::Vec2 centre = scale > 1 ? platform::Vec2{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2} : platform::Vec2{0.5f, 0.5f};
  paint->show_area(centre, scale);
}

void Whats_Left::pulse(const Pic& pic, const std::vector<std::size_t>& left) {
  clear_marks();
  UiObject* marks = obj_marks.get();
  if (!marks || !pic.sp_sketch) return;
  // A sketch 200 pixels wide would give a band of 1, so 2 is the least.
  const int width = std::max(2, int(pic.sp_sketch->rect.w) / kOutlineDivisor);
  for (const std::size_t i : left) {
    const platform::ImageWidget& region = *pic.sp_renderer[i];
    if (!region.picture || !region.picture->image) continue;
    UiObject& mark = scene().create("mark_" + region.object().name(), marks);
    platform::RectTransform& t = mark.rect_transform();
    // With the region's own anchors and no extra size, the mark covers the region exactly and
    // follows the stage when it zooms.
    t.anchor_min = region.object().rect_transform().anchor_min;
    t.anchor_max = region.object().rect_transform().anchor_max;
    t.size_delta = {0, 0};
    auto& image = mark.add_component<platform::ImageWidget>();
    // Marks lie over the picture and must let presses through to it.
    image.raycast_target = false;
    image.picture = platform::make_picture(region_outline(*region.picture, width));
    image.color = color_mark;
    marked_.push_back(i);
  }
  marks->set_active(true);
  pulse_time_ = 0;
}

void Whats_Left::clear_marks() {
  marked_.clear();
  if (UiObject* marks = obj_marks.get()) {
    // Everything under obj_marks is destroyed, so nothing else may be kept there.
    for (UiObject* mark : marks->children()) mark->destroy();
    marks->set_active(false);
  }
}

void Whats_Left::update(float dt) {
  if (!painting_shown()) {
    // After leaving the painting screen, the next press counts as a first one again, even on the
    // same picture.
    hinted_ = nullptr;
    if (!marked_.empty()) clear_marks();
    return;
  }
  if (marked_.empty()) return;
  pulse_time_ += dt;
  if (pulse_time_ >= pulse_seconds) {
    clear_marks();
    return;
  }
  // The phase runs from 0 to 3 pi. With 1.6 seconds the alpha is full at 0, zero near 0.53, full
  // near 1.07 and zero at the end, so removing the marks causes no visible jump.
  const float phase = pulse_time_ / pulse_seconds * kPulses * 2 * std::numbers::pi_v<float>;
  platform::RgbaF c = color_mark;
  c.a *= 0.5f + 0.5f * std::cos(phase);
  if (UiObject* marks = obj_marks.get()) {
    for (UiObject* mark : marks->children()) mark->get_component<platform::ImageWidget>()->color = c;
  }
}

}  // namespace colouring
