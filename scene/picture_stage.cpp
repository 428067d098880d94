/*
 * Builds an inactive object under the stage for each picture on the shelf, and registers it with
 * the shelf and with the apps object. The same helper serves pictures added later, through a
 * callback left on the apps object. A focus frame is added last, and only if the game controls
 * already exist.
 */
#include "scene/picture_stage.h"

#include "game/game_controls.h"
#include "game/pic.h"
#include "game/pic_art.h"
#include "scene/kit.h"
#include "scene/style.h"

namespace scene {

using namespace platform;

namespace {

// Layers refuse raycasts, so one lying over the regions does not swallow their taps.
ImageWidget& add_layer(Scene& scene, UiObject& parent, const char* name) {
  UiObject& obj = node(scene, name, parent, fill());
  auto& image = obj.add_component<ImageWidget>();
  image.raycast_target = false;
  return image;
}

colouring::Pic& add_picture(Scene& scene, UiObject& stage, const colouring::Picture_Shelf::Shelved& shelved,
                            std::size_t index, colouring::Picture_Shelf& shelf) {
  UiObject& obj = node(scene, "pic_" + std::to_string(index), stage, fill());
  auto& pic = obj.add_component<colouring::Pic>();
  auto& layers = obj.add_component<colouring::Pic_Art>();
  pic.type = shelved.entry.kind;
  pic.sp_avatar = shelved.thumbnail;
  // Only a pour picture gets separate paper and lines; other kinds use one image for the whole
  // picture.
  if (pic.type == colouring::pic_type::pour) {
    add_layer(scene, obj, "paper").color = style::kSurface;  // plain white under the regions
    layers.img_lines = &add_layer(scene, obj, "lines");
  } else {
    layers.img_whole = &add_layer(scene, obj, "avatar");
  }
  obj.set_active(false);
  shelf.place(index, pic);
  return pic;
}

}  // namespace

void build_picture_stage(Scene& scene, UiObject& stage, colouring::Picture_Shelf& shelf, colouring::Apps& apps,
                         SceneArt& art) {
  // Appending in shelf order keeps apps.pic[i] matched to shelf.pictures()[i], provided the list
  // starts empty.
  for (std::size_t i = 0; i < shelf.pictures().size(); ++i)
    apps.pic.emplace_back(&add_picture(scene, stage, shelf.pictures()[i], i, shelf));
  // A picture the player adds later gets its object the same way, in front of the focus frame.
  apps.make_picture_object = [&scene, stage_ref = Ref<UiObject>(&stage), &shelf](std::size_t index) -> colouring::Pic* {
    // The stage is held by a Ref and checked on each call, but the scene and shelf are plain
    // references and must outlive the callback. The shelf must hold the new picture first: with 3
    // pictures, index 2 works and 3 gives null.
    UiObject* on = stage_ref.get();
    if (!on || index >= shelf.pictures().size()) return nullptr;
    colouring::Pic& pic = add_picture(scene, *on, shelf.pictures()[index], index, shelf);
    // First among the siblings means drawn first, so the focus frame stays on top.
    pic.object().set_sibling_index(0);
    return &pic;
  };
  // The frame around the region a gamepad highlights; it moves into the picture shown.
  if (colouring::Game_Controls* controls = apps.controls.get()) {
    // Stretched anchors with a size of 20 make the frame 10 units larger than its parent on every
    // side: 300 by 200 gives 320 by 220.
    UiObject& frame = node(scene, "focus_region", stage, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20}});
    add_shape(frame, art, "ring", 16, to_rgbaf(style::kHighlight));
    frame.set_active(false);
    controls->obj_focus_region = &frame;
  }
}

}  // namespace scene
