#pragma once
#include "platform/base/color.h"

namespace platform {

class Graphic;

// The colour a graphic is drawn with: its own colour times the state colour of every selectable
// that targets it from its object or one of that object's parents (a button tints its
// background image).
RgbaF drawn_color(const Graphic& graphic);

}  // namespace platform
