#include "platform/widgets/button.h"

#include "platform/ui/ui_object.h"

namespace platform {

void Button::add(Action action) {
  if (!action) return;
  actions_.push_back({{}, false, [a = std::move(action)](UiObject&) { a(); }});
}

void Button::add(UiObject& target, BoundAction action) {
  if (!action) return;
  actions_.push_back({Ref<UiObject>(&target), true, std::move(action)});
}

void Button::replace_all(Action action) {
  actions_.clear();
  add(std::move(action));
}

void Button::click() {
  // Actions may close the window this button is on, or change this button's actions: run a copy.
  // Objects are reclaimed only at the end of the frame, so `this` stays valid throughout.
  const std::vector<Entry> run = actions_;
  for (const Entry& e : run) {
    if (e.bound) {
      if (UiObject* target = e.target.get()) e.run(*target);
    } else {
      e.run(object());
    }
  }
}

void Button::visit_refs(RefVisitor& v) {
  Selectable::visit_refs(v);
  for (Entry& e : actions_) v(e.target);
}

void Button::on_tap(const PointerEvent&) {
  if (interactable && object().shown()) click();
}

}  // namespace platform
