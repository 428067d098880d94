#pragma once
#include "platform/ui/layout.h"
#include "platform/ui/ref.h"

namespace platform {

// Shrinks each shown child of a fixed size, keeping its proportions, until it fits inside the
// object less `margin` on every side; a child that fits keeps its own size. A dialog authored for
// a wide screen stays whole on a narrow one.
//
// The `reflowed` child is not shrunk for want of width: it takes the width there is and trades
// the width it lost for height, up to the height there is (a tall, narrow screen), so its text
// keeps its size and a list shows more rows; only a lack of height shrinks it.
class FitInside : public ComponentOf<FitInside, LayoutGroup> {
 public:
  float margin = 0;
  Ref<UiObject> reflowed;

  Vec2 preferred_size(const UiObject& self) const override;
  void arrange(UiObject& self) const override;
  void visit_refs(RefVisitor& v) override { v(reflowed); }

 private:
  // The reflowed child's own size (as authored or as its owner last set it) and the size this
  // layout gave it, to tell the one from the other.
  mutable Vec2 own_size_{0, 0}, given_size_{-1, -1};
};

}  // namespace platform
