/*
 * Keeps a slider's value constrained. Changes from code, from a new bound or from the pointer all
 * pass through assign, which notifies only if the constrained value differs from the current one.
 */
#include "platform/widgets/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/pointer.h"
#include "platform/ui/ui_object.h"

namespace platform {

float Slider::constrain(float v) const {
  // std::clamp would hand NaN back unchanged, and NaN never equals the stored value.
  if (std::isnan(v)) v = min_;
  // The bounds are put in order because setting them one at a time can leave min above max, which
  // std::clamp does not allow.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return whole_ ? std::round(v) : v;
}

void Slider::assign(float v, bool notify) {
  const float c = constrain(v);
  if (c == value_) return;
  value_ = c;
  if (notify && on_value_changed) on_value_changed(value_);
}

void Slider::set_value(float v) { assign(v, true); }
void Slider::set_value_without_notify(float v) { assign(v, false); }

void Slider::set_min_value(float v) {
  min_ = v;
  // Applies the new bound to the current value: in 0..10 with value 2, a minimum of 5 moves the
  // value to 5 and notifies.
  assign(value_, true);
}

void Slider::set_max_value(float v) {
  max_ = v;
  assign(value_, true);
}

void Slider::set_whole_numbers(bool whole) {
  whole_ = whole;
  assign(value_, true);
}

float Slider::normalized_value() const {
  return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_);
}

void Slider::set_from_pointer(const PointerEvent& e) {
  if (!interactable) return;
  const auto local = screen_to_local(object(), e.position);
  const Rect& r = object().rect();
  if (!local || r.w <= 0) return;
  const float t = std::clamp((local->x - r.x) / r.w, 0.0f, 1.0f);
  set_value(min_ + t * (max_ - min_));
}

void Slider::on_pointer_down(const PointerEvent& e) {
  Selectable::on_pointer_down(e);
  set_from_pointer(e);
}

void Slider::on_drag(const PointerEvent& e) { set_from_pointer(e); }

}  // namespace platform
