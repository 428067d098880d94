#pragma once
// The layout rules every screen keeps, checked on a laid-out and drawn scene: text whole inside
// its rect and inside what shows it, pressable elements apart and large enough, no icon over a
// label, text readable against what is drawn behind it, and no key or untranslated English shown.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl/ui_renderer.h"
#include "platform/ui/scene.h"

namespace testsupport {

struct LayoutFault {
  std::string rule;    // "clipped", "overlap", "small", "icon over text", "contrast", "key shown", "untranslated"
  std::string where;   // the node's path
  std::string detail;  // what was found: the text, the sizes, the ratio, the key
  std::string key;     // for the two word rules: the text key at fault
};

// The words of the shown language beside English's: each a table of key -> text, both tables of
// a pack ("framework", "app") together.
struct Words {
  std::string language;  // "en", "de", ...
  std::map<std::string, std::string> english, shown;
};

// WCAG contrast ratio of two opaque colours (1 to 21).
double contrast_ratio(platform::Rgba32 a, platform::Rgba32 b);

// Checks what `top` and everything under it shows; `reference` marks the 1280x720 reference
// shape, where pressable elements are measured. Draws the scene twice with `renderer` (once with
// its texts hidden, to see what is behind them).
std::vector<LayoutFault> check_layout(platform::Scene& scene, platform::UiRenderer& renderer, const platform::UiObject& top,
                                      bool reference, const Words& words);

// The path of a node from its scene root, names joined by "/".
std::string path_of(const platform::UiObject& obj);

}  // namespace testsupport
