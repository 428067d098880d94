/*
 * Computes where a dropdown's option list lies, converts between rows and positions in it, and
 * gathers the expanded dropdowns by walking the active part of the scene tree.
 */
#include "platform/sdl/dropdown_list.h"

#include <cmath>

#include "platform/ui/scene.h"
#include "platform/widgets/dropdown.h"

namespace platform {

Rect DropdownListLayout::row(int index) const {
  return {box.x, box.y + box.h - row_height * float(index + 1), box.w, row_height};
}

int DropdownListLayout::row_at(Vec2 point) const {
  if (!box.contains(point) || row_height <= 0) return -1;
  // Rows count down from the top edge: with the top at 300 and rows of 20, y 250 gives 2. An index
  // equal to rows, as on the exact bottom edge, becomes -1.
  const int index = int(std::floor((box.y + box.h - point.y) / row_height));
  return index >= 0 && index < rows ? index : -1;
}

DropdownListLayout dropdown_list_layout(const Dropdown& dropdown, Vec2 screen_size) {
  const Rect own = dropdown.object().world_rect();
  DropdownListLayout list;
  list.rows = int(dropdown.options.size());
  list.row_height = own.h;
  const float height = own.h * float(list.rows);
  const float room_below = own.y, room_above = screen_size.y - (own.y + own.h);
  // Too little room below is not enough: a list 200 high with 150 below and 100 above still opens
  // downwards.
  const bool upwards = height > room_below && room_above > room_below;
  list.box = {own.x, upwards ? own.y + own.h : own.y - height, own.w, height};
  return list;
}

namespace {
void collect_open(const UiObject& obj, std::vector<Dropdown*>& out) {
  // An inactive object hides its whole subtree.
  if (!obj.active_self()) return;
  for (Dropdown* d : obj.get_components<Dropdown>()) {
    if (d->expanded()) out.push_back(d);
  }
  for (std::size_t i = 0; i < obj.child_count(); ++i) collect_open(*obj.child(i), out);
}
}  // namespace

std::vector<Dropdown*> open_dropdowns(const Scene& scene) {
  std::vector<Dropdown*> out;
  for (const UiObject* root : scene.roots()) collect_open(*root, out);
  return out;
}

}  // namespace platform
