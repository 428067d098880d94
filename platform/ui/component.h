#pragma once
// Components give UI objects their behaviour and state: widgets, layouts and the framework's
// services are all components. A component lives as long as its object, or until it is removed
// from it (UiObject::remove_component).
//
// Write a component as
//   class Thing : public ComponentOf<Thing> {
//     Ref<UiObject> target;
//     void visit_refs(RefVisitor& v) override { v(target); }
//   };
// ComponentOf supplies clone() from the copy constructor; visit_refs must list every Ref field so a
// clone's references into the copied subtree point at the copies.
//
// Each component carries one bit for every component class it is (ComponentOf marks its class; an
// abstract base marks itself in its constructor), so component_cast<T> and get_component<T> test
// a bit where a dynamic_cast would compare type names: the renderer and the layout ask every shown
// object for its widgets every frame.
#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/ui/ref.h"
#include "platform/ui/task.h"

namespace platform {

class UiObject;
class Scene;

// The bit of one component class, handed out on first use; 0 once all 64 are taken (that class is
// then looked up by dynamic_cast).
std::uint64_t next_component_kind_bit();
template <class T>
std::uint64_t component_kind_bit() {
  static const std::uint64_t bit = next_component_kind_bit();
  return bit;
}

class Component {
 public:
  Component() = default;
  virtual ~Component();

  UiObject& object() const { return *owner_; }
  Scene& scene() const;
  // The id that refs to this component carry. It names the component's object in the registry and
  // stops matching when the object is destroyed or the component removed, so those refs read as
  // absent the way refs to a destroyed object do.
  ObjectId ref_id() const { return id_.id; }

  virtual std::unique_ptr<Component> clone() const = 0;
  virtual void visit_refs(RefVisitor&) {}
  // Called once when the object is destroyed or the component removed, before it reads as absent.
  virtual void on_destroy() {}

  // Tasks owned by this component: they stop when its object is destroyed or it is removed. A copy
  // of the component (a clone) starts with none.
  TaskRunner& tasks();

  // Whether this component is a T (or derives from one), for the T that mark themselves.
  template <class T>
  bool is_kind() const {
    const std::uint64_t bit = component_kind_bit<T>();
    return bit != 0 && (kinds_ & bit) != 0;
  }

 protected:
  Component(const Component&) = default;
  Component& operator=(const Component&) = delete;
  // Called by the constructor of T, which then declares `using marked_kind = T;`.
  template <class T>
  void mark_kind() {
    kinds_ |= component_kind_bit<T>();
  }

 private:
  friend class UiObject;
  friend class Scene;
  struct TaskSlot {
    TaskSlot() = default;
    TaskSlot(const TaskSlot&) {}
    TaskSlot& operator=(const TaskSlot&) { return *this; }
    std::unique_ptr<TaskRunner> runner;
  };
  // A copy (a clone) gets an id of its own when it is put on its object.
  struct IdSlot {
    IdSlot() = default;
    IdSlot(const IdSlot&) {}
    IdSlot& operator=(const IdSlot&) { return *this; }
    ObjectId id;
  };
  // Puts the component on `owner`; a destroyed object gives it no live id.
  void bind(UiObject& owner);
  void close_tasks();

  UiObject* owner_ = nullptr;
  IdSlot id_;
  TaskSlot tasks_;
  std::uint64_t kinds_ = 0;
};

template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using marked_kind = Derived;
  ComponentOf() { this->template mark_kind<Derived>(); }
  ComponentOf(const ComponentOf&) = default;

  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

// The component as a T, or nullptr: a bit test for the classes that mark themselves (a class that
// inherits its base's mark without one of its own is looked up by dynamic_cast).
template <class T, class C>
  requires std::is_same_v<std::remove_const_t<C>, Component>
auto component_cast(C* c) -> std::conditional_t<std::is_const_v<C>, const T*, T*> {
  using Result = std::conditional_t<std::is_const_v<C>, const T*, T*>;
  if constexpr (requires { typename T::marked_kind; }) {
    if constexpr (std::is_same_v<typename T::marked_kind, T>) {
      if (component_kind_bit<T>() != 0) return c && c->template is_kind<T>() ? static_cast<Result>(c) : nullptr;
    }
  }
  return dynamic_cast<Result>(c);
}

// A component with a per-frame life: start() before its first update, then update(dt) every frame
// while its object is shown.
class Behaviour : public Component {
 public:
  using marked_kind = Behaviour;
  Behaviour() { mark_kind<Behaviour>(); }
  Behaviour(const Behaviour&) = default;

  virtual void start() {}
  virtual void update(float dt) {}
  bool started() const { return started_; }

 private:
  friend class Scene;
  bool started_ = false;
};

}  // namespace platform
