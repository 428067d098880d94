/*
 * Builds one tile from a GridTileLook: a card, a round badge and a label, with the button on the
 * tile itself and the card as the graphic it tints. The card is added first so that the badge and
 * label lie over it.
 */
#include "scene/grid_tile.h"

#include "framework/lang/tolvek_lang_show.h"
#include "scene/kit.h"
#include "scene/style.h"

namespace scene {

using namespace platform;

UiObject& grid_tile(Scene& scene, UiObject& templates, SceneArt& art, UiObject& app, const GridTileLook& look,
                    Button::BoundAction act) {
  UiObject& tile = node(scene, look.name, templates, at(0, 0, kGridCell));
  auto& texts = tile.add_component<tolvek::Tolvek_lang_show>();
  UiObject& card_obj = node(scene, "card", tile, fill());
  auto& card = add_shape(card_obj, art, "panel", style::kCorner, style::kSurface, true);
  auto& button = tile.add_component<Button>();
  button.target_graphic = &card;
  button.colors = pressable_colors();
  button.add(app, std::move(act));
  // Hung by its top edge, the badge covers 30 to 118 units from the tile's top; the label covers
  // 128 to 184, leaving 10 between them.
  UiObject& badge = node(scene, "badge", tile, at(0.5f, 1, {88, 88}, {0, -30}));
  badge.rect_transform().pivot = {0.5f, 1};
  add_shape(badge, art, "circle", 44, look.badge);
  add_icon(scene, badge, art, look.icon, look.glyph, 20);
  UiObject& text = node(scene, "text", tile, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 24}, {-24, 56}});
  localize_label(texts, add_label(scene, text, "text", "", style::kBody, style::kInk, TextAlign::Center, true),
                 look.key, look.english);
  return tile;
}

}  // namespace scene
