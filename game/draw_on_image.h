#pragma once
// The brush canvas: an editable copy of the picture its image widget shows, painted with a square
// brush on every tap and every drag movement over the widget.
#include <memory>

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
  void Draw(const platform::PointerEvent& eventData);
  void set_BrushSize(int size_paint) { BrushSize = size_paint; }
  int get_BrushSize() const { return BrushSize; }
  const std::shared_ptr<platform::Image>& texture() const { return tex2D; }
  // Shows what was written into texture() directly.
  void show_changes();
  // The press that painted is over: its dabs make one stroke (a release that ends a drag over
  // the canvas taps it as well, and that dab belongs to the same stroke).
  void end_stroke();

  unsigned pointer_events() const override { return platform::kPointerTap | platform::kPointerDrag; }
  void on_tap(const platform::PointerEvent& e) override {
    Draw(e);
    end_stroke();
  }
  void on_drag(const platform::PointerEvent& e) override { Draw(e); }
  void on_end_drag(const platform::PointerEvent&) override { end_stroke(); }

  void visit_refs(platform::RefVisitor& v) override { v(img, history); }

 private:
  void show_texture(const platform::Picture& previous);
  int BrushSize = 1;
  std::shared_ptr<platform::Image> tex2D;
};

}  // namespace colouring
