#pragma once
// The home panel: the title bar with the level badge and the service buttons, and the scrolling
// grid of picture thumbnails. In portrait the service buttons sit in a bar along the bottom, the
// house banner under the title, and the grid has fewer columns.
#include "framework/lang/tolvek_lang_show.h"
#include "game/apps.h"
#include "platform/ui/scene.h"
#include "scene/scene_art.h"

namespace scene {
class Orientation_Layout;
}

namespace scene {

// How wide a thumbnail's picture is shown, in layout units of the 1280x720 reference screen.
inline constexpr float kThumbnailUnits = 180;

// The level on its pill, filling `badge`: the word "Level" at the left and the number, whose label
// this returns, at the right; the badge's height decides its roundness.
platform::TextLabel& level_pill(platform::Scene& scene, platform::UiObject& badge, SceneArt& art,
                                tolvek::Tolvek_lang_show& texts, float word_size, float number_size);

void build_home_panel(platform::Scene& scene, platform::UiObject& canvas, platform::UiObject& templates,
                      colouring::Apps& apps, SceneArt& art, Orientation_Layout& layout);

}  // namespace scene
