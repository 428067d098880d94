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
  // Best fit: a text that does not fit the rect at font_size is drawn at the largest size, down to
  // min_font_scale * font_size, at which it fits with no word broken across lines; one that does
  // not fit even then is shrunk to fit. Translations run much longer than the English they
  // replace, and a button must still show its whole label.
  bool best_fit = false;
  float min_font_scale = 0.6f;
};

}  // namespace platform
