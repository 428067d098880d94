#pragma once
// The photo editor: one photo and five tools (brightness, saturation, a red, a green and a blue
// tint). Picking a tool takes a Cancel point and shows its slider; moving the slider redraws a
// copy of the photo no larger than the view, so a large photo answers within a frame; Save
// computes the full-size result once, hands it to whoever opened the editor and writes it to a file.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/hub/tolvek_ui.h"
#include "platform/image/image.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/slider.h"

namespace tolvek {

class Tolvek_Window_Photoshop : public platform::ComponentOf<Tolvek_Window_Photoshop> {
 public:
  static constexpr int kToolCount = 5;
  // The longest side of the copy the slider redraws.
  static constexpr int kPreviewSide = 800;

  platform::Ref<Tolvek_UI> UI;
  platform::Ref<platform::UiObject> panel_edit_photo_tool_menu;
  platform::Ref<platform::UiObject> panel_edit_photo_tool_val;
  platform::Ref<platform::ImageWidget> photo_view;
  // The box, in layout units, that photo_view fits the photo into.
  platform::Vec2 photo_view_area{640, 400};
  platform::Ref<platform::Slider> slider_edit_photo;
  std::shared_ptr<platform::Image> tex_original_photo;
  std::shared_ptr<platform::Image> tex_original_view;
  std::vector<platform::PictureRef> icon_func_photo_tool;
  platform::Ref<platform::ImageWidget> img_icon_tool_photo;
  // "Colour this photo": shown only when the app gave an action for it.
  platform::Ref<platform::UiObject> obj_btn_colour_photo;
  int index_photo_edit = 0;
  int sel_tool_edit_photo = 0;

  void show(const platform::Image& photo_Texture);
  // Receives the photo each Save keeps (the photo list puts it in place of the one opened).
  void set_act_after_save(std::function<void(const platform::Image& photo)> act) { act_after_save = std::move(act); }
  // Offers the photo as it is (its last Save included) to `act`, from the "Colour this photo"
  // button; null hides the button.
  void set_act_colour_photo(std::function<void(const platform::Image& photo)> act);
  void btn_colour_photo();
  void btn_sel_tool_photo(int index_tool);
  void change_val_tool_edit();
  void btn_save_tool_photo();
  void btn_cancel_tool_photo();
  void close();

  // The image photo_view shows.
  std::shared_ptr<platform::Image> shown_photo() const;
  // The tool `index_tool` with slider value `value` on `photo`; null for an unknown tool.
  static std::shared_ptr<platform::Image> apply_tool(const platform::Image& photo, int index_tool, float value);

  void visit_refs(platform::RefVisitor& v) override {
    v(UI, panel_edit_photo_tool_menu, panel_edit_photo_tool_val, photo_view, slider_edit_photo, img_icon_tool_photo,
      obj_btn_colour_photo);
  }

 private:
  void show_image(std::shared_ptr<platform::Image> image);
  void show_tool_row(bool tool_row);
  void take_preview_source();

  std::function<void(const platform::Image& photo)> act_after_save;
  std::function<void(const platform::Image& photo)> act_colour_photo;
  // tex_original_photo, or a copy scaled down to kPreviewSide.
  std::shared_ptr<platform::Image> preview_source;
  // The slider value of the preview shown, when one is shown.
  std::optional<float> preview_value;
};

}  // namespace tolvek
