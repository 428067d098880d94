#pragma once
#include <functional>

#include "platform/widgets/selectable.h"

namespace platform {

// A horizontal slider. Its value always lies in [min_value, max_value] and is whole when asked.
class Slider : public ComponentOf<Slider, Selectable> {
 public:
  std::function<void(float)> on_value_changed;

  float value() const { return value_; }
  float min_value() const { return min_; }
  float max_value() const { return max_; }
  bool whole_numbers() const { return whole_; }
  // 0..1 along the range (0 when the range is empty).
  float normalized_value() const;

  void set_value(float v);  // notifies when the value changes
  void set_value_without_notify(float v);
  void set_min_value(float v);
  void set_max_value(float v);
  void set_whole_numbers(bool whole);

  unsigned pointer_events() const override { return kPointerDown | kPointerUp | kPointerDrag; }
  void on_pointer_down(const PointerEvent& e) override;
  void on_drag(const PointerEvent& e) override;

 private:
  float constrain(float v) const;
  void set_from_pointer(const PointerEvent& e);
  void assign(float v, bool notify);

  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
};

}  // namespace platform
