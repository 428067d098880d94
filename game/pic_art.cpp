/*
 * Puts a picture's full-size art on its stage object and takes it off again. The first show
 * creates one object per region; later ones only hand new images to the same objects, whose tints
 * release leaves alone.
 */
#include "game/pic_art.h"

#include "platform/ui/scene.h"

namespace colouring {

using platform::UiObject;
using platform::Vec2;

namespace {
constexpr float kRegionHitAlpha = 0.5f;

void set_picture(const platform::Ref<platform::ImageWidget>& widget, platform::PictureRef picture) {
  if (widget) widget->picture = std::move(picture);
}
}  // namespace

// A region sits where its pixels lie in the picture, as a share of the stage, so it follows the
// stage's size and zoom.
void Pic_Art::add_region(Pic& pic, const RegionArt& region, Vec2 picture_size) {
  const platform::Rect& r = region.rect;
  UiObject& obj = scene().create("r" + std::to_string(pic.sp_renderer.size() + 1), &object());
  // Taking the line drawing's index pushes the lines one place up, so each new region lands above
  // the earlier ones and still under the lines.
  obj.set_sibling_index(img_lines->object().sibling_index());
  platform::RectTransform& t = obj.rect_transform();
  // In a picture 1024 wide, a region at x = 256 with width 128 gets anchors 0.25 and 0.375. The
  // zero size_delta then makes the object exactly fill its anchors.
  t.anchor_min = {r.x / picture_size.x, r.y / picture_size.y};
  t.anchor_max = {(r.x + r.w) / picture_size.x, (r.y + r.h) / picture_size.y};
  t.size_delta = {0, 0};
  auto& image = obj.add_component<platform::ImageWidget>();
  image.alpha_hit_threshold = kRegionHitAlpha;
  obj.add_component<Item_Pic>();
  pic.sp_renderer.emplace_back(&image);
}

bool Pic_Art::show(Pic& pic, const PictureArt& art) {
  // Tested before anything is touched, because images are matched to the existing region objects
  // by index.
  if (!pic.sp_renderer.empty() && pic.sp_renderer.size() != art.regions.size()) return false;
  if (pic.sp_renderer.empty() && img_lines) {
    const Vec2 size{art.avatar->rect.w, art.avatar->rect.h};
    for (const RegionArt& region : art.regions) add_region(pic, region, size);
  }
  for (std::size_t i = 0; i < pic.sp_renderer.size(); ++i) {
    if (pic.sp_renderer[i]) pic.sp_renderer[i]->picture = art.regions[i].shape;
  }
  pic.sp_avatar = art.avatar;
  pic.sp_sketch = art.sketch;
  set_picture(img_whole, art.avatar);
  set_picture(img_lines, art.sketch);
  return true;
}

void Pic_Art::release(Pic& pic, platform::PictureRef thumbnail) {
  for (auto& region : pic.sp_renderer) {
    if (region) region->picture = nullptr;
  }
  pic.sp_avatar = std::move(thumbnail);
  pic.sp_sketch = nullptr;
  set_picture(img_whole, nullptr);
  set_picture(img_lines, nullptr);
}

}  // namespace colouring
