#pragma once
#include <cmath>

#include "platform/ui/component.h"
#include "platform/ui/ui_object.h"

namespace platform {

// Turns its object steadily about its pivot while shown: a sign that work goes on when how much
// is left is not known.
class Spinner : public ComponentOf<Spinner, Behaviour> {
 public:
  float degrees_per_second = -270;  // clockwise
  void update(float dt) override {
    float& turn = object().rect_transform().rotation;
    turn = std::fmod(turn + degrees_per_second * dt, 360.0f);
  }
};

}  // namespace platform
