#pragma once
#include <functional>
#include <vector>

#include "platform/widgets/selectable.h"

namespace platform {

// A button runs its press actions when tapped.
//
// An action either runs a plain callback or is bound to an object: bound actions receive that
// object when they run, and a clone of the button's subtree rebinds them to the copy. Templates use
// bindings ("this row's click()"), so every clone acts on itself.
class Button : public ComponentOf<Button, Selectable> {
 public:
  using Action = std::function<void()>;
  using BoundAction = std::function<void(UiObject& target)>;

  void add(Action action);
  void add(UiObject& target, BoundAction action);
  // Removes every action, authored ones too, and adds this one.
  void replace_all(Action action);
  void clear_actions() { actions_.clear(); }
  std::size_t action_count() const { return actions_.size(); }

  // Runs every action in order (also when not interactable: this is the programmatic click).
  void click();

  void visit_refs(RefVisitor& v) override;
  unsigned pointer_events() const override { return kPointerDown | kPointerUp | kPointerTap; }
  void on_tap(const PointerEvent&) override;

 private:
  struct Entry {
    Ref<UiObject> target;  // set for bound actions
    bool bound = false;
    BoundAction run;
  };
  std::vector<Entry> actions_;
};

}  // namespace platform
