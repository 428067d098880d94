/*
 * Moves nodes that both layouts share between two recorded places. place() stores them on the node
 * and applies one at once; follow() runs at start and on updates, and re-applies the canvas
 * reference, thumbnail margins and places when the layout changes.
 */
#include "scene/orientation_layout.h"

namespace scene {

using namespace platform;

void Layout_Places::apply(bool is_portrait) {
  const Place& p = is_portrait ? portrait : landscape;
  RectTransform& t = object().rect_transform();
  t.anchor_min = p.anchor_min;
  t.anchor_max = p.anchor_max;
  if (!keep_pivot) t.pivot = p.pivot;
  t.anchored_position = p.position;
  t.size_delta = p.size;
}

void Orientation_Layout::place(UiObject& obj, const Place& portrait, const Place& landscape, bool keep_pivot) {
  auto& places = obj.add_component<Layout_Places>();
  places.portrait = portrait;
  places.landscape = landscape;
  places.keep_pivot = keep_pivot;
  moved.emplace_back(&places);
  // Before the first apply() there is no current layout, so the screen's size decides: 720 x 1280
  // gives portrait.
  places.apply(applied_ == -1 ? portrait_screen(object().scene().screen_size()) : applied_ == 1);
}

void Orientation_Layout::place(UiObject& obj, const Place& portrait, bool keep_pivot) {
  const RectTransform& t = obj.rect_transform();
  // The transform as it stands becomes the landscape place, so finish adjusting the node before
  // this call; in portrait the call moves it at once.
  place(obj, portrait, {t.anchor_min, t.anchor_max, t.pivot, t.anchored_position, t.size_delta}, keep_pivot);
}

void Orientation_Layout::follow() {
  const bool portrait = watcher ? watcher->get_status_portrait() : portrait_screen(object().scene().screen_size());
  if (applied_ != int(portrait)) apply(portrait);
}

void Orientation_Layout::apply(bool portrait) {
  applied_ = int(portrait);
  if (scaler) {
    scaler->reference_resolution = portrait ? kPortraitReference : kLandscapeReference;
    scaler->apply();  // this frame's layout already has the canvas of the new reference
  }
  if (thumbs) thumbs->padding = portrait ? thumbs_portrait : thumbs_landscape;
  for (auto& places : moved) {
    if (places) places->apply(portrait);
  }
}

}  // namespace scene
