/*
 * Sends pointer events to the dispatcher unless a dropdown list is open. A press on an open list
 * sets taken_by_list_, which withholds the moves and the release that follow, so the dispatcher
 * never sees a release without its press.
 */
#include "platform/sdl/pointer_router.h"

#include "platform/ui/pointer.h"
#include "platform/ui/scene.h"
#include "platform/sdl/dropdown_list.h"
#include "platform/widgets/dropdown.h"

namespace platform {

void PointerRouter::press(Vec2 screen) {
  const std::vector<Dropdown*> open = open_dropdowns(scene_);
  if (open.empty()) {
    dispatcher_.press(screen);
    return;
  }
  taken_by_list_ = true;
  scene_.layout();  // the list hangs where its dropdown is now
  Dropdown* top = open.back();
  const int row = dropdown_list_layout(*top, scene_.screen_size()).row_at(screen);
  // A press off the rows chooses nothing and just closes the lists.
  if (row >= 0) top->choose(row);
  for (Dropdown* d : open) {
    if (d->expanded()) d->choose(d->value());  // closes without changing the value
  }
}

void PointerRouter::move(Vec2 screen) {
  if (!taken_by_list_) dispatcher_.move(screen);
}

void PointerRouter::release(Vec2 screen) {
  if (taken_by_list_) {
    taken_by_list_ = false;
    return;
  }
  dispatcher_.release(screen);
}

void PointerRouter::wheel(Vec2 screen, Vec2 scroll) {
  if (open_dropdowns(scene_).empty()) dispatcher_.wheel(screen, scroll);
}

}  // namespace platform
