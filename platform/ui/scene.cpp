/*
 * Holds the object tree, the table behind weak references, and the frame phases that work on them.
 * The registry hands out ids made of a slot and a generation, which is how a Ref notices that its
 * target has gone. Objects are owned by their parent or by roots_; buried ones stay in memory
 * until reclaim(), so pointers to them hold until then. instantiate() copies a subtree, remaps its
 * references and queues its behaviours, which run_updates() later starts and updates.
 */
#include "platform/ui/scene.h"

#include <algorithm>
#include <unordered_map>

#include "platform/ui/layout.h"

namespace platform {

// --- object registry ----------------------------------------------------------------------------

namespace {
struct Slot {
  UiObject* object = nullptr;
  // Starts at 1 because generation 0 marks the null id.
  std::uint32_t generation = 1;
};
// Built on first use, so an object created during static initialisation finds the table ready.
std::vector<Slot>& slots() {
  static std::vector<Slot> s;
  return s;
}
std::vector<std::uint32_t>& free_slots() {
  static std::vector<std::uint32_t> f;
  return f;
}
}  // namespace

ObjectId ObjectRegistry::add(UiObject* obj) {
  auto& s = slots();
  std::uint32_t index;
  // Freed slots are reused before the table grows; their raised generation keeps old ids from
  // matching the new object.
  if (!free_slots().empty()) {
    index = free_slots().back();
    free_slots().pop_back();
  } else {
    index = std::uint32_t(s.size());
    s.push_back({});
  }
  s[index].object = obj;
  return {index, s[index].generation};
}

void ObjectRegistry::remove(ObjectId id) {
  auto& s = slots();
  // A null or outdated id is ignored, so removing the same id twice cannot put its slot on the
  // free list twice.
  if (!id || id.index >= s.size() || s[id.index].generation != id.generation) return;
  s[id.index].object = nullptr;
  // A slot 3 at generation 1 moves to 2, so the id {3, 1} stops matching. On wrap-around 0 is
  // skipped, being the null id.
  if (++s[id.index].generation == 0) s[id.index].generation = 1;
  free_slots().push_back(id.index);
}

UiObject* ObjectRegistry::get(ObjectId id) {
  const auto& s = slots();
  if (!id || id.index >= s.size() || s[id.index].generation != id.generation) return nullptr;
  return s[id.index].object;
}

// --- scene ------------------------------------------------------------------------------------

Scene::Scene(Vec2 screen_size) : screen_size_(screen_size) {}

// Removed components first: their objects may be among the dead.
Scene::~Scene() {
  removed_components_.clear();
  roots_.clear();
  graveyard_.clear();
}

UiObject& Scene::create(std::string name, UiObject* parent) {
  std::unique_ptr<UiObject> obj(new UiObject(*this, std::move(name)));
  UiObject& ref = *obj;
  // With a destroyed parent the new object becomes a root.
  if (parent && !parent->destroyed()) {
    obj->parent_ = parent;
    parent->children_.push_back(std::move(obj));
  } else {
    adopt_root(std::move(obj));
  }
  return ref;
}

std::vector<UiObject*> Scene::roots() const {
  // A copy of the list, so adding or removing roots does not disturb a caller's loop over it.
  std::vector<UiObject*> out;
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

namespace {
UiObject* find_shown(const UiObject& node, std::string_view name) {
  // A hidden object takes its whole subtree out of the search.
  if (!node.active_self()) return nullptr;
  if (node.name() == name) return const_cast<UiObject*>(&node);
  for (std::size_t i = 0; i < node.child_count(); ++i) {
    if (UiObject* hit = find_shown(*node.child(i), name)) return hit;
  }
  return nullptr;
}
}  // namespace

UiObject* Scene::find(std::string_view name) const {
  for (const auto& r : roots_) {
    if (UiObject* hit = find_shown(*r, name)) return hit;
  }
  return nullptr;
}

void Scene::adopt_root(std::unique_ptr<UiObject> obj, int index) {
  obj->parent_ = nullptr;
  // A negative index appends and one too large is clamped: with 3 roots, both -1 and 7 give 3.
  const int at = index < 0 ? int(roots_.size()) : std::min(index, int(roots_.size()));
  roots_.insert(roots_.begin() + at, std::move(obj));
}

void Scene::release_root(UiObject* obj, std::unique_ptr<UiObject>& out) {
  // Precondition: obj is one of the roots.
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == obj; });
  out = std::move(*it);
  roots_.erase(it);
}

void Scene::bury(std::unique_ptr<UiObject> obj) { graveyard_.push_back(std::move(obj)); }

void Scene::bury(std::unique_ptr<Component> component) { removed_components_.push_back(std::move(component)); }

void Scene::reclaim() {
  removed_components_.clear();
  graveyard_.clear();
}

// --- clone ------------------------------------------------------------------------------------

namespace {

// Old object or component -> its copy.
struct CloneMap {
  std::unordered_map<const void*, std::pair<ObjectId, void*>> targets;
};

class RemapVisitor final : public RefVisitor {
 public:
  explicit RemapVisitor(const CloneMap& map) : map_(map) {}
  void visit(RefBase& ref) override {
    // Null refs and targets outside the copied subtree are not in the map, so those refs stay
    // unchanged.
    auto it = map_.targets.find(ref.target_key());
    if (it != map_.targets.end()) ref.retarget(it->second.first, it->second.second);
  }

 private:
  const CloneMap& map_;
};

}  // namespace

UiObject* Scene::instantiate(const UiObject* original, UiObject* parent) {
  if (!original || original->destroyed()) return nullptr;
  // Unlike create(), a destroyed parent yields no object here rather than a root.
  if (parent && parent->destroyed()) return nullptr;

  // Pass 1: copy the structure, recording old -> new for objects and components.
  CloneMap map;
  std::vector<UiObject*> copies;
  auto copy = [&](auto& self, const UiObject& src) -> std::unique_ptr<UiObject> {
    std::unique_ptr<UiObject> dst(new UiObject(*this, src.name_));
    dst->active_ = src.active_;
    dst->rect_ = src.rect_;
    map.targets[&src] = {dst->id_, dst.get()};
    for (const auto& c : src.components_) {
      auto cc = c->clone();
      cc->bind(*dst);
      // Keyed by the Component pointer, the form in which a Ref stores its target; with several
      // bases another pointer type could hold a different address.
      map.targets[static_cast<const Component*>(c.get())] = {cc->ref_id(), cc.get()};
      dst->components_.push_back(std::move(cc));
    }
    for (const auto& child : src.children_) {
      auto cc = self(self, *child);
      cc->parent_ = dst.get();
      dst->children_.push_back(std::move(cc));
    }
    // Added after its children, so the later passes visit children before their parent.
    copies.push_back(dst.get());
    return dst;
  };
  std::unique_ptr<UiObject> root = copy(copy, *original);

  // Pass 2: every reference into the copied subtree now points at the copy.
  RemapVisitor remap(map);
  // Waits for the whole subtree, since a component may refer to an object copied after it.
  for (UiObject* obj : copies) {
    for (auto& c : obj->components_) c->visit_refs(remap);
  }

  // Pass 3: the copies' behaviours start like new ones.
  for (UiObject* obj : copies) register_behaviours(*obj);

  UiObject* result = root.get();
  // Attached only once the copying is done, so a parent inside the original does not get the clone
  // copied into itself.
  if (parent) {
    root->parent_ = parent;
    parent->children_.push_back(std::move(root));
  } else {
    adopt_root(std::move(root));
  }
  return result;
}

void Scene::register_behaviours(UiObject& obj) {
  for (auto& c : obj.components_) {
    if (auto* b = component_cast<Behaviour>(c.get())) {
      // Cleared so that start() runs for a copy even if its original had already started.
      b->started_ = false;
      behaviours_.push_back(Ref<Behaviour>(b));
    }
  }
}

// --- frame phases -----------------------------------------------------------------------------

void Scene::begin_frame(double dt) {
  clock_.advance(dt);
  ++frame_;
  scheduler_.begin_frame(clock_.now(), frame_);
}

void Scene::run_updates(float dt) {
  // Behaviours added during this loop wait for the next frame.
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Fetched by index each round: start() and update() may add behaviours, which can move the
    // vector's storage.
    Behaviour* b = behaviours_[i].get();
    // A hidden behaviour stays in the list, so its start() waits until its object is first shown.
    if (!b || !b->object().shown()) continue;
    if (!b->started_) {
      b->started_ = true;
      b->start();
      // start() may have removed this behaviour or hidden its object; then update() is skipped.
      if (!behaviours_[i] || !b->object().shown()) continue;
    }
    b->update(dt);
  }
  // Dead entries go only after the loop, which keeps the indexes and count valid during it.
  std::erase_if(behaviours_, [](const Ref<Behaviour>& r) { return !r.alive(); });
}

void Scene::layout() { LayoutPass(*this).run(); }

}  // namespace platform
