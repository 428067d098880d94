#pragma once
// A tile of the home grid that is no picture ("Add picture", "Colour a photo", "More pictures"):
// a card of the grid's cell size with a round badge holding an icon and a label under it that
// follows the language. Clones of it keep their label's language: the tile carries its own texts.
#include <string>

#include "platform/ui/ui_object.h"
#include "platform/widgets/button.h"
#include "scene/scene_art.h"

namespace scene {

inline constexpr platform::Vec2 kGridCell{208, 208};  // the home grid's cell

struct GridTileLook {
  const char* name;  // the tile's object
  const char* icon;
  platform::RgbaF badge, glyph;
  const char* key;  // its label's text
  const char* english;
};

// The tile under `templates`; a press runs `act` on `app`.
platform::UiObject& grid_tile(platform::Scene& scene, platform::UiObject& templates, SceneArt& art,
                              platform::UiObject& app, const GridTileLook& look,
                              platform::Button::BoundAction act);

}  // namespace scene
