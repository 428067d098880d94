#pragma once
// One picture of the catalogue and the components of the home screen's thumbnails and the
// picture's regions.
#include <functional>
#include <vector>

#include "platform/image/image.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/image_widget.h"

namespace colouring {

enum class pic_type { paint = 0, pour = 1 };

// A picture on the picture stage: its base image, its line drawing and its regions.
class Pic : public platform::ComponentOf<Pic> {
 public:
  platform::PictureRef sp_avatar;
  platform::PictureRef sp_sketch;
  std::vector<platform::Ref<platform::ImageWidget>> sp_renderer;
  pic_type type = pic_type::pour;

  // The tint of a region nobody has coloured yet: white.
  static constexpr platform::RgbaF kUncoloured{1, 1, 1, 1};

  // Every region back to white.
  void on_reset();
  // The regions still white, in region order.
  std::vector<std::size_t> uncoloured_regions() const;

  void visit_refs(platform::RefVisitor& v) override { v(sp_renderer); }
};

// A thumbnail button of the home screen.
class Thumb_Item : public platform::ComponentOf<Thumb_Item> {
 public:
  platform::Ref<platform::ImageWidget> img_avatar;
  platform::Ref<platform::UiObject> obj_done;    // the mark of a finished picture
  platform::Ref<platform::UiObject> obj_remove;  // the remove button of a picture the player added

  void click();
  void set_act(std::function<void()> act_new) { act = std::move(act_new); }
  // Shows the remove button, pressing which runs `act_remove`; hides it for null.
  void set_remove_act(std::function<void()> act_remove);
  void btn_remove();

  void visit_refs(platform::RefVisitor& v) override { v(img_avatar, obj_done, obj_remove); }

 private:
  std::function<void()> act;
  std::function<void()> remove_act;
};

// On each region of a pour picture: a press on the region's shape fills it with the current colour.
class Item_Pic : public platform::ComponentOf<Item_Pic>, public platform::PointerHandler {
 public:
  // Tints the region with the current colour and counts the tap.
  void fill();
  unsigned pointer_events() const override { return platform::kPointerDown; }
  void on_pointer_down(const platform::PointerEvent&) override;
};

}  // namespace colouring
