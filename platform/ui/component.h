#pragma once
// Components give UI objects their behaviour and state: widgets, layouts and the framework's
// services are all components. A component lives exactly as long as its object.
//
// Write a component as
//   class Thing : public ComponentOf<Thing> {
//     Ref<UiObject> target;
//     void visit_refs(RefVisitor& v) override { v(target); }
//   };
// ComponentOf supplies clone() from the copy constructor; visit_refs must list every Ref field so a
// clone's references into the copied subtree point at the copies.
#include <memory>

#include "platform/ui/ref.h"
#include "platform/ui/task.h"

namespace platform {

class UiObject;
class Scene;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;

  UiObject& object() const { return *owner_; }
  Scene& scene() const;

  virtual std::unique_ptr<Component> clone() const = 0;
  virtual void visit_refs(RefVisitor&) {}
  // Called once when the object is destroyed, before it reads as absent.
  virtual void on_destroy() {}

  // Tasks owned by this component: they stop when its object is destroyed. A copy of the component
  // (a clone) starts with none.
  TaskRunner& tasks();

 protected:
  Component(const Component&) = default;
  Component& operator=(const Component&) = delete;

 private:
  friend class UiObject;
  friend class Scene;
  struct TaskSlot {
    TaskSlot() = default;
    TaskSlot(const TaskSlot&) {}
    TaskSlot& operator=(const TaskSlot&) { return *this; }
    std::unique_ptr<TaskRunner> runner;
  };
  void close_tasks();

  UiObject* owner_ = nullptr;
  TaskSlot tasks_;
};

template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

// A component with a per-frame life: start() before its first update, then update(dt) every frame
// while its object is shown.
class Behaviour : public Component {
 public:
  virtual void start() {}
  virtual void update(float dt) {}
  bool started() const { return started_; }

 private:
  friend class Scene;
  bool started_ = false;
};

}  // namespace platform
