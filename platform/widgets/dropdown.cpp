/*
 * Keeps a dropdown's index, caption and open flag together. Both setters go through assign, which
 * clamps the index, rewrites the caption and then notifies, so a callback already sees the new
 * state.
 */
#include "platform/widgets/dropdown.h"

#include <algorithm>

#include "platform/ui/ui_object.h"

namespace platform {

void Dropdown::assign(int v, bool notify) {
  // With three options, 7 becomes 2 and -4 becomes kNone. With no options, 5 becomes 0 and the
  // caption is empty.
  const int c = v < 0 ? kNone : options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
  const bool changed = c != value_;
  value_ = c;
  refresh_shown_value();
  if (changed && notify && on_value_changed) on_value_changed(value_);
}

void Dropdown::set_value(int v) { assign(v, true); }
void Dropdown::set_value_without_notify(int v) { assign(v, false); }

void Dropdown::refresh_shown_value() {
  if (TextLabel* caption = caption_text.get()) {
    caption->text = value_ >= 0 && value_ < int(options.size()) ? options[std::size_t(value_)] : std::string();
  }
}

void Dropdown::choose(int index) {
  expanded_ = false;
  set_value(index);
}

void Dropdown::visit_refs(RefVisitor& v) {
  Selectable::visit_refs(v);
  v(caption_text);
}

void Dropdown::on_tap(const PointerEvent&) {
  if (interactable && object().shown()) expanded_ = !expanded_;
}

}  // namespace platform
