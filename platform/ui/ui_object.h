#pragma once
// A node of the UI tree.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ref.h"
#include "platform/ui/task.h"

namespace platform {

class Scene;

class UiObject {
 public:
  ~UiObject();
  UiObject(const UiObject&) = delete;
  UiObject& operator=(const UiObject&) = delete;

  ObjectId id() const { return id_; }
  Scene& scene() const { return *scene_; }
  bool destroyed() const { return destroyed_; }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // Active flag of the object itself; shown() is active with all parents (and still in the scene).
  bool active_self() const { return active_; }
  void set_active(bool active) { active_ = active; }
  bool shown() const;

  // --- hierarchy ---
  UiObject* parent() const { return parent_; }
  // Moves this object under another parent (nullptr: a scene root), last among its siblings.
  void set_parent(UiObject* new_parent);
  std::size_t child_count() const { return children_.size(); }
  UiObject* child(std::size_t index) const;
  // A snapshot, safe to iterate while children are destroyed or moved.
  std::vector<UiObject*> children() const;
  int sibling_index() const;
  void set_sibling_index(int index);  // clamped to the sibling range
  void set_as_first_sibling() { set_sibling_index(0); }
  void set_as_last_sibling();
  // A direct child by name, or a path of names "a/b/c"; inactive children are found too.
  UiObject* find_child(std::string_view name_or_path) const;
  bool is_descendant_of(const UiObject& ancestor) const;

  // Destroys this object and everything under it: at once absent, unfound, undrawn and unhit; its
  // tasks stop; memory is reclaimed at the end of the frame.
  void destroy();

  // --- transform and layout results ---
  RectTransform& rect_transform() { return rect_; }
  const RectTransform& rect_transform() const { return rect_; }
  // Layout results: own rect relative to the pivot, and local-to-screen transform. Kept current by
  // the layout pass; compute_layout() refreshes this object's results (and its parents') on demand.
  const Rect& rect() const { return layout_rect_; }
  const Affine& world_matrix() const { return world_; }
  Rect world_rect() const;  // bounding box of the rect on screen
  void compute_layout();

  // --- components ---
  template <class T, class... Args>
  T& add_component(Args&&... args);
  template <class T>
  T* get_component() const;
  template <class T>
  std::vector<T*> get_components() const;
  // This object first, then its descendants depth-first; hidden ones only when asked.
  template <class T>
  T* get_component_in_children(bool include_hidden = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Takes a component off this object: it is no longer found on it, its on_destroy runs, then refs
  // to it read null, its tasks stop and its updates end. Its memory stays until the end of the
  // frame, so a component may remove itself from its own update, handler or task. False when the
  // component is not on this object, or when the object is being destroyed (that takes it anyway).
  bool remove_component(Component& component);
  // Removes the first T of this object; false when it has none.
  template <class T>
  bool remove_component();

  TaskRunner& tasks();

 private:
  friend class Scene;
  friend class LayoutPass;
  UiObject(Scene& scene, std::string name);

  void attach_component(std::unique_ptr<Component> c);
  void detach_from_parent(std::unique_ptr<UiObject>& out);
  void mark_destroyed();
  template <class T>
  T* find_in_children(bool include_hidden) const;

  Scene* scene_;
  ObjectId id_;
  std::string name_;
  bool active_ = true;
  bool destroyed_ = false;
  bool destroying_ = false;  // on_destroy handlers are running
  UiObject* parent_ = nullptr;
  std::vector<std::unique_ptr<UiObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  RectTransform rect_;
  Rect layout_rect_;
  Affine world_;
  std::unique_ptr<TaskRunner> tasks_;
};

// --- templates ---

template <class T, class... Args>
T& UiObject::add_component(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  attach_component(std::move(c));
  return ref;
}

template <class T>
T* UiObject::get_component() const {
  for (const auto& c : components_) {
    if (auto* t = component_cast<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> UiObject::get_components() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = component_cast<T>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
bool UiObject::remove_component() {
  T* t = get_component<T>();
  return t && remove_component(*t);
}

template <class T>
T* UiObject::get_component_in_children(bool include_hidden) const {
  if (!include_hidden && !shown()) return nullptr;
  return find_in_children<T>(include_hidden);
}

template <class T>
T* UiObject::find_in_children(bool include_hidden) const {
  if (T* t = get_component<T>()) return t;
  for (const auto& child : children_) {
    if (!include_hidden && !child->active_self()) continue;
    if (T* t = child->find_in_children<T>(include_hidden)) return t;
  }
  return nullptr;
}

template <class T>
void Ref<T>::set(T* target) {
  if (!target) return;
  if constexpr (std::is_same_v<T, UiObject>) {
    id_ = target->id();
    target_ = target;
  } else {
    static_assert(std::is_base_of_v<Component, T>, "Ref<T> points at a UiObject or a Component");
    id_ = target->ref_id();
    target_ = static_cast<Component*>(target);
  }
}

// Authored templates are references to objects that get cloned.
using Template = Ref<UiObject>;

}  // namespace platform
