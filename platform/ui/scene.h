#pragma once
// The UI tree of one app: its root objects, game time, tasks, the selected element, and the end-of-
// frame reclaim of destroyed objects and removed components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/geometry.h"
#include "platform/ui/ref.h"
#include "platform/ui/services.h"
#include "platform/ui/task.h"
#include "platform/ui/ui_object.h"

namespace platform {

class Behaviour;

class Scene {
 public:
  explicit Scene(Vec2 screen_size = {1280, 720});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A new, active object under `parent` (nullptr: a new scene root), last among its siblings.
  UiObject& create(std::string name, UiObject* parent = nullptr);
  // The first shown object of that name, depth-first over the roots in order; nullptr when none.
  UiObject* find(std::string_view name) const;
  std::vector<UiObject*> roots() const;

  // Deep copy of `original` and everything under it, placed last under `parent` (nullptr: a root).
  // References into the copied subtree point at the copies; references outside stay as they were.
  // nullptr when the original is absent.
  UiObject* instantiate(const UiObject* original, UiObject* parent);
  UiObject* instantiate(const Template& original, UiObject* parent) {
    return instantiate(original.get(), parent);
  }

  // --- time ---
  double time() const { return clock_.now(); }
  std::uint64_t frame() const { return frame_; }
  const Clock& game_clock() const { return clock_; }
  TaskScheduler& scheduler() { return scheduler_; }

  // --- the platform the app runs on (set by the backend before the app starts) ---
  Services& services() { return services_; }
  const Services& services() const { return services_; }

  // --- screen and focus ---
  Vec2 screen_size() const { return screen_size_; }
  void set_screen_size(Vec2 size) { screen_size_ = size; }
  UiObject* selected() const { return selected_.get(); }
  void set_selected(UiObject* obj) { selected_ = obj; }

  // --- frame phases, called by the frame loop in this order ---
  void begin_frame(double dt);  // advances game time and the frame count
  void run_updates(float dt);   // start() then update() of behaviours on shown objects
  void layout();                // rects and world transforms of every object
  void reclaim();               // frees the objects destroyed and the components removed during the frame

 private:
  friend class UiObject;
  void adopt_root(std::unique_ptr<UiObject> obj, int index = -1);
  void release_root(UiObject* obj, std::unique_ptr<UiObject>& out);
  void bury(std::unique_ptr<UiObject> obj);
  void bury(std::unique_ptr<Component> component);
  void register_behaviours(UiObject& obj);

  Vec2 screen_size_;
  Services services_;
  ManualClock clock_;
  std::uint64_t frame_ = 0;
  TaskScheduler scheduler_;
  std::vector<std::unique_ptr<UiObject>> roots_;
  std::vector<std::unique_ptr<UiObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> removed_components_;
  std::vector<Ref<Behaviour>> behaviours_;
  Ref<UiObject> selected_;
};

}  // namespace platform
