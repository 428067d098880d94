#pragma once
// The brush beside its size: a square as large on the screen as the brush paints, in the drawing
// colour. It follows the brush size, the colour, the zoom and the layout's canvas size; a brush
// larger than its window fills the window.
#include "game/draw_on_image.h"
#include "platform/ui/component.h"
#include "platform/widgets/image_widget.h"

namespace colouring {

class Brush_Preview : public platform::ComponentOf<Brush_Preview, platform::Behaviour> {
 public:
  platform::Ref<DrawOnImage> brush;
  platform::Ref<platform::ImageWidget> img;  // the square, centred in a window that clips it

  // The square's side in layout units (those of the canvas's parent).
  float side() const;

  void update(float) override;
  void visit_refs(platform::RefVisitor& v) override { v(brush, img); }
};

}  // namespace colouring
