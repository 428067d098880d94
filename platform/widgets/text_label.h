#pragma once
#include <string>

#include "platform/ui/graphic.h"

namespace platform {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A text label drawn inside its object's rect (UTF-8).
class TextLabel : public ComponentOf<TextLabel, Graphic> {
 public:
  TextLabel() { raycast_target = false; }
  std::string text;
  float font_size = 24;
  TextAlign alignment = TextAlign::Center;
  bool wrap = true;
  bool bold = false;
};

}  // namespace platform
