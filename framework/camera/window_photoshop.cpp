/*
 * Edits one photo with a choice of tools, each driven by the same slider. Choosing a tool
 * remembers the photo for Cancel and sets up the slider; each slider change applies the tool to a
 * preview source, which is a smaller copy when the photo is large. Save applies the last previewed
 * value to the full photo, makes the result the base for the next tool, passes it to the save
 * action and writes it as a PNG. show() has to come first, because the tools do nothing without a
 * photo.
 */
#include "framework/camera/window_photoshop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/camera/photo_filters.h"
#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/tolvek.h"
#include "framework/net/resample.h"
#include "platform/base/log.h"
#include "platform/image/png_codec.h"

namespace tolvek {

namespace {

// Tools 2, 3 and 4 use entries 0, 1 and 2, so a new tint needs an entry here, a case in apply_tool
// and a slider row.
constexpr platform::RgbaF kTintColors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

// The starting value matters as much as the range. Brightness starts at 43, which gives (43 * 51)
// / 10 - 255 = 219 - 255 = -36, a slight darkening, while a tint starts at 0, which blends nothing
// in.
struct SliderSetup {
  float min, max;
  bool whole;
  float value;
};
// Brightness, saturation, then the three tints, which blend from none to full.
constexpr SliderSetup kSliders[Tolvek_Window_Photoshop::kToolCount] = {
    {30, 60, true, 43}, {0, 1, false, 0.5f}, {0, 1, false, 0}, {0, 1, false, 0}, {0, 1, false, 0}};

}  // namespace

// Preview and save both come through here, so they treat a value alike. The result is a new image,
// or null for an unknown tool or a failed filter, and callers then keep what they have.
std::shared_ptr<platform::Image> Tolvek_Window_Photoshop::apply_tool(const platform::Image& photo, int index_tool,
                                                                     float value) {
  switch (index_tool) {
    case 0:
      // AdjustBrightness accepts only a whole number as text, so the value is rounded first: 42.6
      // becomes "43".
      return AdjustBrightness(photo, std::to_string(int(std::lround(value))));
    case 1:
      return Saturation(photo, value);
    case 2:
    case 3:
    case 4:
      return color_text(photo, value, kTintColors[index_tool - 2]);
    default:
      return nullptr;
  }
}

void Tolvek_Window_Photoshop::show(const platform::Image& photo_Texture) {
  if (slider_edit_photo) {
    // The slider drives the preview of the window it belongs to, clone or not.
    platform::Ref<Tolvek_Window_Photoshop> self(this);
    slider_edit_photo->on_value_changed = [self](float) {
      if (self) self->change_val_tool_edit();
    };
  }
  // Works on its own copy, so the caller's image need not outlive this call. The preview source is
  // taken from it next and must follow each change of the photo.
  tex_original_photo = std::make_shared<platform::Image>(photo_Texture);
  take_preview_source();
  show_image(tex_original_photo);
  show_tool_row(true);
}

void Tolvek_Window_Photoshop::set_act_colour_photo(std::function<void(const platform::Image& photo)> act) {
  act_colour_photo = std::move(act);
  if (obj_btn_colour_photo) obj_btn_colour_photo->set_active(bool(act_colour_photo));
}

void Tolvek_Window_Photoshop::btn_colour_photo() {
  if (!tex_original_photo || !act_colour_photo) return;
  const auto photo = tex_original_photo;  // the action may close this window
  const auto act = act_colour_photo;
  act(*photo);
}

void Tolvek_Window_Photoshop::btn_sel_tool_photo(int index_tool) {
  if (index_tool < 0 || index_tool >= kToolCount || !tex_original_photo) return;
  // This is the photo Cancel returns to. Edits saved earlier are part of it, so Cancel undoes only
  // the current tool.
  tex_original_view = tex_original_photo;
  // Set before the slider is touched, because change_val_tool_edit reads it to know which tool to
  // apply.
  sel_tool_edit_photo = index_tool;
  show_tool_row(false);
  // The icon list can be shorter than the tool list; such a tool keeps the icon shown before.
  if (img_icon_tool_photo && std::size_t(index_tool) < icon_func_photo_tool.size()) {
    img_icon_tool_photo->picture = icon_func_photo_tool[std::size_t(index_tool)];
  }
  if (!slider_edit_photo) return;
  const SliderSetup& s = kSliders[index_tool];
  slider_edit_photo->set_min_value(s.min);
  slider_edit_photo->set_max_value(s.max);
  slider_edit_photo->set_whole_numbers(s.whole);
  slider_edit_photo->set_value(s.value);
}

void Tolvek_Window_Photoshop::change_val_tool_edit() {
  if (!slider_edit_photo || !preview_source) return;
  const float value = slider_edit_photo->value();
  // Starts from the untouched preview source each time, so effects do not pile up: moving
  // saturation from 0.2 to 0.5 adds 0.5, not 0.7.
  auto preview = apply_tool(*preview_source, sel_tool_edit_photo, value);
  if (!preview) return;
  // A set value means a preview is waiting to be saved. It is recorded only after the tool
  // succeeded, so Save does not apply a value that gave no picture.
  preview_value = value;
  show_image(std::move(preview));
}

void Tolvek_Window_Photoshop::btn_save_tool_photo() {
  if (!tex_original_photo) return;
  if (preview_value) {
    // A preview of a scaled copy is not the result: the photo itself goes through the tool once,
    // here.
    const auto shown = shown_photo();
    // When the photo was small enough to be its own preview source, the picture on screen is
    // already the full result and is reused.
    auto full = preview_source == tex_original_photo && shown
                    ? shown
                    : apply_tool(*tex_original_photo, sel_tool_edit_photo, *preview_value);
    if (full) {
      tex_original_photo = std::move(full);
      // Without this the next tool would preview from the photo as it was before the save.
      take_preview_source();
    }
  }
  // Showing the photo itself clears preview_value, so a second Save does not apply the tool again.
  show_image(tex_original_photo);
  show_tool_row(true);
  if (act_after_save) act_after_save(*tex_original_photo);
  Tolvek* hub = find_hub(scene());
  const std::vector<std::uint8_t> png = platform::encode_png(*tex_original_photo);
  const std::string name = "img_photo_" + std::to_string(index_photo_edit);
  if (!hub || png.empty() || !hub->get_tool().save_file(name, png)) platform::log_line("The edited photo was not saved to " + name);
}

void Tolvek_Window_Photoshop::btn_cancel_tool_photo() {
  if (tex_original_view) tex_original_photo = tex_original_view;
  // Rebuilt from the restored photo, so the next preview matches what Cancel brought back.
  take_preview_source();
  show_image(tex_original_photo);
  show_tool_row(true);
}

void Tolvek_Window_Photoshop::close() {
  if (UI) UI->close();
}

std::shared_ptr<platform::Image> Tolvek_Window_Photoshop::shown_photo() const {
  if (!photo_view || !photo_view->picture) return nullptr;
  return photo_view->picture->image;
}

void Tolvek_Window_Photoshop::show_image(std::shared_ptr<platform::Image> image) {
  // Pointer identity tells the photo from a preview. This stands before the early return so that
  // the pending value is cleared even without a view.
  if (image == tex_original_photo) preview_value.reset();
  if (!photo_view || !image) return;
  // Fitted into the view's box, the photo's own shape kept.
  const float w = float(std::max(1, image->width())), h = float(std::max(1, image->height()));
  // The tighter side decides: a 400 x 300 photo in a 200 x 200 box gets min(0.5, 0.67) = 0.5 and
  // is shown at 200 x 150. Smaller photos are enlarged the same way.
  const float scale = std::min(photo_view_area.x / w, photo_view_area.y / h);
  photo_view->object().rect_transform().size_delta = {w * scale, h * scale};
  photo_view->picture = platform::make_picture(std::move(image));
}

// The tool row and the slider panel take turns, and so do their buttons in the console focus.
void Tolvek_Window_Photoshop::show_tool_row(bool tool_row) {
  if (panel_edit_photo_tool_menu) panel_edit_photo_tool_menu->set_active(tool_row);
  if (panel_edit_photo_tool_val) panel_edit_photo_tool_val->set_active(!tool_row);
  if (const Tolvek* hub = find_hub(scene())) hand_window_to_console(*hub, UI.get());
}

void Tolvek_Window_Photoshop::take_preview_source() {
  // The photo itself is the fallback: it stays the source when it is within kPreviewSide or when
  // resampling gives nothing.
  preview_source = tex_original_photo;
  if (!tex_original_photo) return;
  const int w = tex_original_photo->width(), h = tex_original_photo->height();
  const int side = std::max(w, h);
  if (side <= kPreviewSide) return;
  const float scale = float(kPreviewSide) / float(side);
  // The longer side becomes kPreviewSide and the other shrinks in proportion. The floor of 1 keeps
  // a very narrow photo from rounding to a zero-sized image.
  const int pw = std::max(1, int(std::lround(w * scale))), ph = std::max(1, int(std::lround(h * scale)));
  if (auto small = ResampleAndCrop(*tex_original_photo, pw, ph)) preview_source = std::move(small);
}

}  // namespace tolvek
