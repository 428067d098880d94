/*
 * Keeps a tree of uniquely owned nodes and tears it down in two stages. Moves go through
 * detach_from_parent, which lifts the owning pointer out so that it can be placed under a new
 * parent, among the scene's roots or in the scene's care for burial. destroy() first marks the
 * whole subtree gone, closing task runners and dropping registry ids, while the memory is left to
 * the scene, so code still running on these objects keeps valid pointers for the rest of the
 * frame.
 */
#include "platform/ui/ui_object.h"

#include <algorithm>

#include "platform/ui/scene.h"

namespace platform {

// The first 64 calls return distinct bits, 1, 2, 4 and so on; later calls return 0, so a kind may
// have no bit of its own.
std::uint64_t next_component_kind_bit() {
  static int given = 0;
  return given < 64 ? std::uint64_t(1) << given++ : 0;
}

Component::~Component() { ObjectRegistry::remove(id_.id); }

Scene& Component::scene() const { return owner_->scene(); }

void Component::bind(UiObject& owner) {
  owner_ = &owner;
  // The id maps to the owning object, not to the component. With a destroyed owner none is
  // registered, and tasks() then closes the runner it creates.
  if (!owner.destroyed()) id_.id = ObjectRegistry::add(&owner);
}

TaskRunner& Component::tasks() {
  if (!tasks_.runner) {
    tasks_.runner = std::make_unique<TaskRunner>(scene().scheduler());
    if (!ObjectRegistry::get(id_.id)) tasks_.runner->close();  // a gone component takes no tasks
  }
  return *tasks_.runner;
}

void Component::close_tasks() {
  if (tasks_.runner) tasks_.runner->close();
}

UiObject::UiObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  id_ = ObjectRegistry::add(this);
}

UiObject::~UiObject() {
  // Task frames may touch components: end them while everything is whole.
  tasks_.reset();
  for (auto& c : components_) c->close_tasks();
  // Children first, so nothing below can reach a half-torn parent.
  children_.clear();
  components_.clear();
  // Otherwise mark_destroyed() has already dropped the id.
  if (!destroyed_) ObjectRegistry::remove(id_);
}

bool UiObject::shown() const {
  for (const UiObject* o = this; o; o = o->parent_) {
    if (!o->active_ || o->destroyed_) return false;
  }
  return true;
}

UiObject* UiObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

std::vector<UiObject*> UiObject::children() const {
  std::vector<UiObject*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

// Leaves the object owned by `out` alone: the caller must place it again or bury it, or it is
// deleted when `out` goes.
void UiObject::detach_from_parent(std::unique_ptr<UiObject>& out) {
  if (!parent_) {
    scene_->release_root(this, out);
    return;
  }
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
  out = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
}

void UiObject::set_parent(UiObject* new_parent) {
  if (destroyed_ || new_parent == parent_) {
    if (!destroyed_) set_as_last_sibling();
    return;
  }
  // Moving under itself or a descendant would make a cycle that owns itself. These refusals come
  // before the detach, so a refused move changes nothing.
  if (new_parent && (new_parent == this || new_parent->is_descendant_of(*this))) return;
  if (new_parent && new_parent->destroyed_) return;
  std::unique_ptr<UiObject> self;
  detach_from_parent(self);
  if (!new_parent) {
    scene_->adopt_root(std::move(self));
    return;
  }
  parent_ = new_parent;
  new_parent->children_.push_back(std::move(self));
}

bool UiObject::is_descendant_of(const UiObject& ancestor) const {
  for (const UiObject* o = parent_; o; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

int UiObject::sibling_index() const {
  if (!parent_) {
    const auto roots = scene_->roots();
    return int(std::find(roots.begin(), roots.end(), this) - roots.begin());
  }
  const auto& s = parent_->children_;
  return int(std::find_if(s.begin(), s.end(), [&](const auto& c) { return c.get() == this; }) - s.begin());
}

// The index counts places after the object has been taken out: with A, B, C, moving A to 1 gives
// B, A, C, and 99 is clamped to 2, the end.
void UiObject::set_sibling_index(int index) {
  if (destroyed_) return;
  std::unique_ptr<UiObject> self;
  UiObject* p = parent_;
  detach_from_parent(self);
  if (!p) {
    scene_->adopt_root(std::move(self), index);
    return;
  }
  parent_ = p;
  auto& s = p->children_;
  const auto at = std::clamp(index, 0, int(s.size()));
  s.insert(s.begin() + at, std::move(self));
}

void UiObject::set_as_last_sibling() { set_sibling_index(1 << 30); }

// Descends one name per turn and takes the first match at each level without backtracking: with
// two children named "a", the path "a/b" looks only in the first. An empty path returns null.
UiObject* UiObject::find_child(std::string_view path) const {
  const UiObject* node = this;
  while (node && !path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const UiObject* next = nullptr;
    for (const auto& c : node->children_) {
      if (c->name_ == name) {
        next = c.get();
        break;
      }
    }
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return node == this ? nullptr : const_cast<UiObject*>(node);
}

// `destroying_` comes first: an on_destroy that destroys its own object again (or a child's, whose
// parent is walking its children) must find the destroy already under way.
void UiObject::mark_destroyed() {
  destroying_ = true;
  // Handlers run before the ids are dropped, so registry lookups of this object and its components
  // still succeed in them.
  for (auto& c : components_) c->on_destroy();
  for (auto& c : components_) c->close_tasks();
  if (tasks_) tasks_->close();
  destroyed_ = true;
  ObjectRegistry::remove(id_);
  for (auto& c : components_) ObjectRegistry::remove(c->id_.id);
  // Children stay attached and are freed with this object, so destroy() buries only the top one.
  for (auto& child : children_) child->mark_destroyed();
}

void UiObject::destroy() {
  if (destroyed_ || destroying_) return;
  std::unique_ptr<UiObject> self;
  detach_from_parent(self);
  mark_destroyed();
  scene_->bury(std::move(self));
}

Rect UiObject::world_rect() const {
  const Rect& r = layout_rect_;
  // All four corners are needed because a rotated rect can have its extremes at any of them: 10 x
  // 20 turned by 90 degrees has bounds of 20 x 10.
  const Vec2 corners[4] = {world_.apply({r.x, r.y}), world_.apply({r.x + r.w, r.y}),
                           world_.apply({r.x, r.y + r.h}), world_.apply({r.x + r.w, r.y + r.h})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void UiObject::compute_layout() {
  Rect parent_rect{0, 0, scene_->screen_size().x, scene_->screen_size().y};
  Affine parent_world;
  if (parent_) {
    // Ancestors first, up to a root laid out against the screen. Siblings and descendants are not
    // refreshed.
    parent_->compute_layout();
    parent_rect = parent_->layout_rect_;
    parent_world = parent_->world_;
  }
  layout_rect_ = rect_.local_rect(parent_rect.size());
  world_ = parent_world * rect_.local_matrix(rect_.pivot_in_parent(parent_rect));
}

// Taken out of the list first, so that its on_destroy, whatever it does (remove it again, destroy
// the object), finds it gone and it is torn down once.
bool UiObject::remove_component(Component& component) {
  if (destroyed_ || destroying_) return false;
  const auto it = std::find_if(components_.begin(), components_.end(),
                               [&](const auto& c) { return c.get() == &component; });
  if (it == components_.end()) return false;
  std::unique_ptr<Component> removed = std::move(*it);
  components_.erase(it);
  removed->on_destroy();
  removed->close_tasks();
  ObjectRegistry::remove(removed->id_.id);
  scene_->bury(std::move(removed));
  return true;
}

void UiObject::attach_component(std::unique_ptr<Component> c) {
  // Must come before the Ref below, which takes the component's id.
  c->bind(*this);
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (auto* b = component_cast<Behaviour>(raw)) scene_->behaviours_.push_back(Ref<Behaviour>(b));
}

TaskRunner& UiObject::tasks() {
  if (!tasks_) {
    tasks_ = std::make_unique<TaskRunner>(scene_->scheduler());
    // On a closed runner start() returns 0 and the task's frame is destroyed without running.
    if (destroyed_) tasks_->close();  // a gone object takes no tasks
  }
  return *tasks_;
}

}  // namespace platform
