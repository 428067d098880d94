#pragma once
#include "platform/ui/component.h"

namespace platform {

// Sizes its object, on the chosen axes, to the preferred size of its layout group.
class ContentSizeFitter : public ComponentOf<ContentSizeFitter> {
 public:
  enum class Fit { Unconstrained, PreferredSize };
  Fit horizontal_fit = Fit::Unconstrained;
  Fit vertical_fit = Fit::PreferredSize;
};

}  // namespace platform
