#pragma once
// Weak references to UI objects and their components. A Ref reads as absent (null) once its target's
// object is destroyed, or its target component is removed: the object and each of its components
// hold an id with a generation, and a gone one's slot moves to a new generation, so old ids stop
// matching. Refs never keep anything alive.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

class UiObject;
class Component;

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never issued: a default id is null
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

// The table of live objects, one for the process (everything runs on the frame thread).
class ObjectRegistry {
 public:
  static ObjectId add(UiObject* obj);
  static void remove(ObjectId id);
  static UiObject* get(ObjectId id);  // nullptr when destroyed
};

// The untyped part of a Ref, which the clone pass remaps without knowing the target's type.
class RefBase {
 public:
  ObjectId object_id() const { return id_; }
  const void* target_key() const { return target_; }  // the object or component pointed at
  bool alive() const { return target_ && ObjectRegistry::get(id_) != nullptr; }
  void reset() { id_ = {}; target_ = nullptr; }
  // Points this ref at another target of the same type (used by remapping).
  void retarget(ObjectId id, void* target) { id_ = id; target_ = target; }

 protected:
  ObjectId id_;
  void* target_ = nullptr;  // UiObject* or Component*
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { set(target); }

  T* get() const {
    if (!alive()) return nullptr;
    if constexpr (std::is_same_v<T, UiObject>) {
      return static_cast<UiObject*>(target_);
    } else {
      return static_cast<T*>(static_cast<Component*>(target_));
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  void set(T* target);
};

// Gives every Ref of a component to a visitor (used to remap references after a clone).
class RefVisitor {
 public:
  virtual ~RefVisitor() = default;
  virtual void visit(RefBase& ref) = 0;

  template <class T>
  void operator()(Ref<T>& ref) { visit(ref); }
  template <class T>
  void operator()(std::vector<Ref<T>>& refs) {
    for (auto& r : refs) visit(r);
  }
  // Several fields at once: v(a, b, list_c).
  template <class A, class B, class... Rest>
  void operator()(A& a, B& b, Rest&... rest) {
    (*this)(a);
    (*this)(b, rest...);
  }
};

}  // namespace platform
