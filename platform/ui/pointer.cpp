/*
 * Finds the object under a screen point and turns raw pointer input into calls on handlers. A
 * press hit-tests once and remembers the nearest takers of down, tap and drag, going upwards from
 * the hit object; move and release work with those remembered targets until release clears them.
 * The wheel needs no press and looks up its target each time. Positions are tested against the
 * last layout, so press, release and wheel lay the scene out first.
 */
#include "platform/ui/pointer.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/ui/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"

namespace platform {

std::optional<Vec2> screen_to_local(const UiObject& obj, Vec2 screen) {
  const auto inv = obj.world_matrix().inverse();
  if (!inv) return std::nullopt;
  return inv->apply(screen);
}

namespace {

bool graphic_hit(const UiObject& obj, Vec2 screen) {
  for (const auto& c : obj.components()) {
    const auto* g = component_cast<Graphic>(c.get());
    if (!g || !g->raycast_target) continue;
    const auto local = screen_to_local(obj, screen);
    if (local && g->hit(*local)) return true;
  }
  return false;
}

// Searches in reverse drawing order: the last child first, the object's own graphics after all its
// children. An inactive object, or a mask that stops the point, rules out the whole subtree, the
// object itself included.
UiObject* hit_below(UiObject& obj, Vec2 screen) {
  if (!obj.active_self()) return nullptr;
  if (const auto* mask = obj.get_component<RectMask>(); mask && !mask->lets_through(obj, screen)) return nullptr;
  for (std::size_t i = obj.child_count(); i-- > 0;) {
    if (UiObject* hit = hit_below(*obj.child(i), screen)) return hit;
  }
  return graphic_hit(obj, screen) ? &obj : nullptr;
}

PointerHandler* handler_for(UiObject& obj, PointerEventKind kind) {
  for (const auto& c : obj.components()) {
    auto* h = dynamic_cast<PointerHandler*>(c.get());
    if (h && (h->pointer_events() & kind)) return h;
  }
  return nullptr;
}

// Handlers may add or remove components or destroy the object: collect them first, and pass over
// one that is gone by its turn. A gone component's memory stays until the end of the frame.
template <class Fn>
void send(UiObject* obj, PointerEventKind kind, Fn fn) {
  if (!obj || obj->destroyed()) return;
  std::vector<std::pair<Ref<Component>, PointerHandler*>> takers;
  for (const auto& c : obj->components()) {
    auto* h = dynamic_cast<PointerHandler*>(c.get());
    if (h && (h->pointer_events() & kind)) takers.emplace_back(c.get(), h);
  }
  for (auto& [component, h] : takers) {
    if (component) fn(*h);
  }
}

}  // namespace

UiObject* hit_test(Scene& scene, Vec2 screen) {
  const auto roots = scene.roots();
  for (std::size_t i = roots.size(); i-- > 0;) {
    if (UiObject* hit = hit_below(*roots[i], screen)) return hit;
  }
  return nullptr;
}

namespace {
// Climbs from the topmost hit to its ancestors, so a hit on a child counts as reaching the object
// around it.
bool reaches(Scene& scene, const UiObject& obj, Vec2 screen) {
  for (const UiObject* hit = hit_test(scene, screen); hit; hit = hit->parent()) {
    if (hit == &obj) return true;
  }
  return false;
}
}  // namespace

std::optional<Vec2> reachable_point(Scene& scene, const UiObject& obj) {
  constexpr int kSteps = 48;
  // Only the part on the screen: a pointer cannot press beyond its edges.
  const Vec2 screen = scene.screen_size();
  const Rect box = intersection(obj.world_rect(), Rect{0, 0, screen.x, screen.y});
  if (box.empty()) return std::nullopt;
  const Vec2 centre{box.x + box.w / 2, box.y + box.h / 2};
  if (reaches(scene, obj, centre)) return centre;
  std::optional<Vec2> best;
  int best_run = 0;
  for (int row = 0; row < kSteps; ++row) {
    const float y = box.y + box.h * (float(row) + 0.5f) / kSteps;
    int run = 0;
    // The extra column past the grid probes nothing; it only closes a run that touches the right
    // edge.
    for (int col = 0; col <= kSteps; ++col) {
      const float x = box.x + box.w * (float(col) + 0.5f) / kSteps;
      if (col < kSteps && reaches(scene, obj, {x, y})) {
        ++run;
        continue;
      }
      // A strict comparison keeps the first, uppermost run among equally long ones.
      if (run > best_run) {
        best_run = run;
        // col is one past the run. If columns 10 to 13 are hit, col is 14 and run is 4, so x lies
        // 12/48 of the way across the box.
        best = Vec2{box.x + box.w * (float(col - run) + float(run) / 2) / kSteps, y};
      }
      run = 0;
    }
  }
  return best;
}

UiObject* event_target(UiObject* obj, PointerEventKind kind) {
  for (; obj; obj = obj->parent()) {
    if (handler_for(*obj, kind)) return obj;
  }
  return nullptr;
}

void PointerDispatcher::press(Vec2 screen) {
  scene_.layout();  // hit what is on screen now
  pressed_ = true;
  dragging_ = false;
  press_pos_ = last_pos_ = screen;
  UiObject* hit = hit_test(scene_, screen);
  // The three searches start from the same hit but may end on different objects, such as a button
  // for the tap and the list around it for the drag.
  down_target_ = event_target(hit, kPointerDown);
  tap_target_ = event_target(hit, kPointerTap);
  drag_target_ = event_target(hit, kPointerDrag);
  const PointerEvent e{screen, press_pos_, {0, 0}, {0, 0}};
  send(down_target_.get(), kPointerDown, [&](PointerHandler& h) { h.on_pointer_down(e); });
}

void PointerDispatcher::move(Vec2 screen) {
  if (!pressed_) return;
  const PointerEvent e{screen, press_pos_, screen - last_pos_, {0, 0}};
  last_pos_ = screen;
  if (!dragging_) {
    const Vec2 d = screen - press_pos_;
    // Distance is measured from the press, not from the last move, so slow movement adds up. With
    // the default of 5, moving by (3, 4) starts a drag and by (3, 3) does not.
    if (std::hypot(d.x, d.y) < drag_threshold) return;
    dragging_ = true;
    // A drag taken by another object than the tap's cancels the tap (a list scrolled by dragging
    // over one of its buttons does not press that button).
    if (drag_target_.get() != tap_target_.get()) tap_target_ = nullptr;
    // The move that crosses the threshold sends both the begin and the first drag, with the same
    // event.
    send(drag_target_.get(), kPointerDrag, [&](PointerHandler& h) { h.on_begin_drag(e); });
  }
  send(drag_target_.get(), kPointerDrag, [&](PointerHandler& h) { h.on_drag(e); });
}

void PointerDispatcher::release(Vec2 screen) {
  if (!pressed_) return;
  scene_.layout();
  // Cleared before the handlers run, so a move or release made from inside one returns at once.
  pressed_ = false;
  const PointerEvent e{screen, press_pos_, screen - last_pos_, {0, 0}};
  // Goes to the object that took the press, wherever the pointer is now.
  send(down_target_.get(), kPointerUp, [&](PointerHandler& h) { h.on_pointer_up(e); });
  if (dragging_) send(drag_target_.get(), kPointerDrag, [&](PointerHandler& h) { h.on_end_drag(e); });
  UiObject* release_tap = event_target(hit_test(scene_, screen), kPointerTap);
  // A tap needs the release to find the same taker as the press. The remembered target is empty if
  // a drag cancelled it.
  if (release_tap && release_tap == tap_target_.get()) {
    send(release_tap, kPointerTap, [&](PointerHandler& h) { h.on_tap(e); });
  }
  dragging_ = false;
  down_target_ = tap_target_ = drag_target_ = nullptr;
}

void PointerDispatcher::wheel(Vec2 screen, Vec2 scroll) {
  scene_.layout();
  UiObject* target = event_target(hit_test(scene_, screen), kPointerScroll);
  const PointerEvent e{screen, screen, {0, 0}, scroll};
  send(target, kPointerScroll, [&](PointerHandler& h) { h.on_scroll(e); });
}

}  // namespace platform
