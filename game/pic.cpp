/*
 * A region's tint is also the record of progress: resetting makes each region white, and a region
 * counts as uncoloured while its tint equals that white. A press on a region goes through fill()
 * to the Paint_Manager on the scene object named App, which does the colouring.
 */
#include "game/pic.h"

#include "game/paint_manager.h"
#include "platform/ui/scene.h"

namespace colouring {

void Pic::on_reset() {
  for (auto& region : sp_renderer) {
    if (region) region->color = kUncoloured;
  }
}

std::vector<std::size_t> Pic::uncoloured_regions() const {
  std::vector<std::size_t> left;
  for (std::size_t i = 0; i < sp_renderer.size(); ++i) {
    // A null entry is skipped but keeps its index, so the results index sp_renderer directly.
    if (sp_renderer[i] && sp_renderer[i]->color == kUncoloured) left.push_back(i);
  }
  return left;
}

void Thumb_Item::set_remove_act(std::function<void()> act_remove) {
  remove_act = std::move(act_remove);
  if (obj_remove) obj_remove->set_active(bool(remove_act));
}

void Thumb_Item::btn_remove() {
  if (remove_act) remove_act();
}

void Thumb_Item::click() {
  if (act) act();
}

void Item_Pic::on_pointer_down(const platform::PointerEvent&) { fill(); }

void Item_Pic::fill() {
  platform::UiObject* app = scene().find("App");
  Paint_Manager* paint = app ? app->get_component<Paint_Manager>() : nullptr;
  auto* region = object().get_component<platform::ImageWidget>();
  if (!paint || !region) return;
  paint->fill_region(*region);
}

}  // namespace colouring
