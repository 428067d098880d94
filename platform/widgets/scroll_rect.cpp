/*
 * Scrolls by moving the content's anchored position. No offset is stored: span() measures content
 * and viewport afresh for each question, so changes of layout are taken into account. Drags and
 * wheel turns both go through scroll_by(), which leaves the clamping to
 * set_vertical_normalized_position().
 */
#include "platform/widgets/scroll_rect.h"

#include <algorithm>

#include "platform/ui/ui_object.h"

namespace platform {

// The content's vertical extent in the viewport's local space, from current layout results.
bool ScrollRect::span(Span& out) const {
  UiObject* c = content.get();
  UiObject* v = viewport ? viewport.get() : &object();
  if (!c || !v) return false;
  v->compute_layout();
  c->compute_layout();
  const auto inv = v->world_matrix().inverse();
  // A viewport scaled to nothing has no inverse; callers then do nothing or report 0.
  if (!inv) return false;
  const Rect cr = c->rect();
  const Affine to_view = *inv * c->world_matrix();
  const float y0 = to_view.apply({cr.x, cr.y}).y, y1 = to_view.apply({cr.x, cr.y + cr.h}).y;
  out = {std::min(y0, y1), std::abs(y1 - y0), v->rect().y, v->rect().h};
  return true;
}

float ScrollRect::vertical_normalized_position() const {
  Span s;
  if (!span(s)) return 0;
  const float hidden = s.content_height - s.view_height;
  if (hidden <= 0) return s.view_min > s.content_min ? 1.0f : 0.0f;
  // Content 500 high in a view of 200 hides 300; when its lower edge lies 300 below the view's,
  // the position is 1 and the tops meet.
  return (s.view_min - s.content_min) / hidden;
}

void ScrollRect::set_vertical_normalized_position(float p) {
  Span s;
  UiObject* c = content.get();
  if (!c || !span(s)) return;
  const float hidden = s.content_height - s.view_height;
  // Content that fits the view has one place, its top at the view's top, whatever `p` says.
  const float wanted_min = hidden <= 0 ? s.view_min - hidden : s.view_min - std::clamp(p, 0.0f, 1.0f) * hidden;
  c->rect_transform().anchored_position.y += wanted_min - s.content_min;
  c->compute_layout();
}

void ScrollRect::scroll_by(float dy) {
  Span s;
  if (!vertical || !span(s)) return;
  const float hidden = s.content_height - s.view_height;
  if (hidden <= 0) return;
  // Turns layout units into a share of the hidden height: with 300 hidden, a dy of 30 lowers the
  // position by 0.1, which raises the content by 30.
  set_vertical_normalized_position(vertical_normalized_position() - dy / hidden);
}

void ScrollRect::on_drag(const PointerEvent& e) { scroll_by(e.delta.y); }

void ScrollRect::on_scroll(const PointerEvent& e) { scroll_by(-e.scroll.y * wheel_step); }

}  // namespace platform
