#pragma once
// The brush canvas: an editable copy of the picture its image widget shows, painted with a square
// brush on every tap and along every drag over the widget: the positions of one stroke are joined
// by dabs at most half the brush size apart, so a fast drag leaves a line, not dots.
#include <memory>
#include <optional>

#include "platform/base/color.h"
#include "platform/image/image.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_object.h"
#include "platform/widgets/image_widget.h"

namespace colouring {

class Picture_History;

class DrawOnImage : public platform::ComponentOf<DrawOnImage>, public platform::PointerHandler {
 public:
  platform::Rgba32 clr{255, 255, 255, 255};
  platform::Ref<platform::ImageWidget> img;
  platform::Ref<Picture_History> history;  // told of every dab and of each stroke's end

  void on_load() { on_reset(); }
  // Makes the canvas a fresh copy of the widget's current picture and shows it.
  void on_reset();
  // Paints at the event's position; after an earlier position of the same stroke, along the line
  // from there.
  void Draw(const platform::PointerEvent& eventData);
  void set_BrushSize(int size_paint) { BrushSize = size_paint; }
  int get_BrushSize() const { return BrushSize; }
  // The side of the square one dab paints, in texture pixels.
  int dab_side() const { return BrushSize < 2 ? 1 : BrushSize + 1; }
  const std::shared_ptr<platform::Image>& texture() const { return tex2D; }
  // Shows what was written into texture() directly.
  void show_changes();
  // The press that painted is over: its dabs make one stroke (a release that ends a drag over
  // the canvas taps it as well, and that dab belongs to the same stroke). The next Draw starts
  // a new line.
  void end_stroke();

  unsigned pointer_events() const override { return platform::kPointerTap | platform::kPointerDrag; }
  void on_tap(const platform::PointerEvent& e) override {
    Draw(e);
    end_stroke();
  }
  // A drag starts its line where the press was.
  void on_begin_drag(const platform::PointerEvent& e) override {
    platform::PointerEvent at_press = e;
    at_press.position = e.press_position;
    Draw(at_press);
  }
  void on_drag(const platform::PointerEvent& e) override { Draw(e); }
  void on_end_drag(const platform::PointerEvent& e) override {
    Draw(e);
    end_stroke();
  }

  void visit_refs(platform::RefVisitor& v) override { v(img, history); }

 private:
  void show_texture(const platform::Picture& previous);
  void visible_box(platform::Vec2& low, platform::Vec2& high) const;
  // In texture pixels; `from_painted`: the stroke's dab at `from` is there already.
  void paint_segment(platform::Vec2 from, platform::Vec2 to, bool from_painted);
  // One square at `at`; the block written, empty when `at` is off the texture.
  platform::IntRect dab(platform::Vec2 at);
  // A size whose line shows at the default window size (1 is under a screen pixel there).
  int BrushSize = 16;
  std::shared_ptr<platform::Image> tex2D;
  std::optional<platform::Vec2> last_;  // the stroke's last position, in texture pixels
};

}  // namespace colouring
