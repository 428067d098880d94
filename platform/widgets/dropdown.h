#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/widgets/selectable.h"
#include "platform/widgets/text_label.h"

namespace platform {

// A choice among text options; a tap opens its option list, choosing an option closes it.
class Dropdown : public ComponentOf<Dropdown, Selectable> {
 public:
  static constexpr int kNone = -1;  // the value while no option is chosen

  std::vector<std::string> options;
  Ref<TextLabel> caption_text;  // shows the chosen option
  std::function<void(int)> on_value_changed;

  int value() const { return value_; }
  void set_value(int v);  // clamped to the options, kNone (or below) choosing none; notifies on change
  void set_value_without_notify(int v);
  // Shows the chosen option's text in the caption (after options changed).
  void refresh_shown_value();

  bool expanded() const { return expanded_; }
  void choose(int index);  // an option of the open list was picked

  void visit_refs(RefVisitor& v) override;
  unsigned pointer_events() const override { return kPointerDown | kPointerUp | kPointerTap; }
  void on_tap(const PointerEvent&) override;

 private:
  void assign(int v, bool notify);
  int value_ = 0;
  bool expanded_ = false;
};

}  // namespace platform
