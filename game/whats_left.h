#pragma once
// "What's left" on the painting screen: a press makes the outlines of the regions nobody has
// coloured yet pulse for a moment; each further press on the same picture also zooms the view to
// the next of them. On a picture with every region coloured it says so instead.
#include <memory>
#include <vector>

#include "game/pic.h"
#include "platform/ui/component.h"

namespace colouring {

class Paint_Manager;

// An outline band `width` pixels wide just inside the edge of a region's shape (its alpha), white
// on transparent so a tint colours it; the size of the shape's picture.
std::shared_ptr<platform::Image> region_outline(const platform::Picture& shape, int width);

class Whats_Left : public platform::ComponentOf<Whats_Left, platform::Behaviour> {
 public:
  platform::Ref<Paint_Manager> paint;
  platform::Ref<platform::UiObject> obj_marks;  // over the picture stage, zooming with it
  platform::RgbaF color_mark{1, 0.478f, 0.349f, 1};
  float pulse_seconds = 1.6f;
  float most_zoom = 4;

  void btn_whats_left();

  // The regions whose outlines pulse now (region indices), empty once the pulse is over.
  const std::vector<std::size_t>& marked() const { return marked_; }

  void update(float dt) override;
  void visit_refs(platform::RefVisitor& v) override { v(paint, obj_marks, hinted_); }

 private:
  void pulse(const Pic& pic, const std::vector<std::size_t>& left);
  void zoom_to_next(const Pic& pic, const std::vector<std::size_t>& left);
  void clear_marks();
  bool painting_shown() const;

  platform::Ref<Pic> hinted_;  // the picture of the last press, while the painting screen stays up
  std::size_t last_zoomed_ = SIZE_MAX;
  std::vector<std::size_t> marked_;
  float pulse_time_ = 0;
};

}  // namespace colouring
