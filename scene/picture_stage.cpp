#include "scene/picture_stage.h"

#include "game/game_controls.h"
#include "game/pic.h"
#include "scene/kit.h"
#include "scene/style.h"

namespace scene {

using namespace platform;
using colouring::PictureArt;

namespace {

constexpr float kRegionHitAlpha = 0.5f;

ImageWidget& add_layer(Scene& scene, UiObject& parent, const char* name, PictureRef picture) {
  UiObject& obj = node(scene, name, parent, fill());
  auto& image = obj.add_component<ImageWidget>();
  image.picture = std::move(picture);
  image.raycast_target = false;
  return image;
}

// A region sits where its pixels lie in the picture, as a share of the stage, so it follows the
// stage's size and zoom.
void add_region(Scene& scene, UiObject& pic_obj, const colouring::RegionArt& region, Vec2 picture_size,
                colouring::Pic& pic, std::size_t index) {
  const Rect& r = region.rect;
  const Vec2 lo{r.x / picture_size.x, r.y / picture_size.y};
  const Vec2 hi{(r.x + r.w) / picture_size.x, (r.y + r.h) / picture_size.y};
  UiObject& obj = node(scene, "r" + std::to_string(index + 1), pic_obj, {lo, hi, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto& image = obj.add_component<ImageWidget>();
  image.picture = region.shape;
  image.alpha_hit_threshold = kRegionHitAlpha;
  obj.add_component<colouring::Item_Pic>();
  pic.sp_renderer.emplace_back(&image);
}

void add_picture(Scene& scene, UiObject& stage, const PictureArt& art, std::size_t index, colouring::Apps& apps) {
  UiObject& obj = node(scene, "pic_" + std::to_string(index), stage, fill());
  auto& pic = obj.add_component<colouring::Pic>();
  pic.type = art.kind;
  pic.sp_avatar = art.avatar;
  pic.sp_sketch = art.sketch;
  const Rect& size = art.avatar->rect;
  if (art.kind == colouring::pic_type::pour) {
    add_layer(scene, obj, "paper", nullptr).color = style::kSurface;  // plain white under the regions
    for (std::size_t r = 0; r < art.regions.size(); ++r) add_region(scene, obj, art.regions[r], {size.w, size.h}, pic, r);
    add_layer(scene, obj, "lines", art.sketch);
  } else {
    add_layer(scene, obj, "avatar", art.avatar);
  }
  obj.set_active(false);
  apps.pic.emplace_back(&pic);
}

}  // namespace

void build_picture_stage(Scene& scene, UiObject& stage, const std::vector<PictureArt>& pictures, colouring::Apps& apps,
                         SceneArt& art) {
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (pictures[i].avatar) add_picture(scene, stage, pictures[i], i, apps);
  }
  // The frame around the region a gamepad highlights; it moves into the picture shown.
  if (colouring::Game_Controls* controls = apps.controls.get()) {
    UiObject& frame = node(scene, "focus_region", stage, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20}});
    add_shape(frame, art, "ring", 16, to_rgbaf(style::kHighlight));
    frame.set_active(false);
    controls->obj_focus_region = &frame;
  }
}

}  // namespace scene
