#include "scene/packs_window.h"

#include "framework/hub/tolvek.h"
#include "framework/lang/tolvek_lang_show.h"
#include "game/packs/picture_packs.h"
#include "scene/style.h"

namespace scene {

using namespace platform;
using colouring::packs::Picture_Packs;

namespace {

constexpr Vec2 kThumb{208, 208};  // the home grid's cell

// The caption over a pack's pictures: one cell of the grid with the pack's name, pressing nothing.
UiObject& pack_caption(Scene& scene, UiObject& templates, SceneArt& art) {
  UiObject& cell = node(scene, "pack_caption", templates, at(0, 0, kThumb));
  UiObject& pill = node(scene, "pill", cell, fill(24));
  add_shape(pill, art, "panel", style::kCorner, style::kAccent);
  UiObject& text = node(scene, "text", cell, fill(36));
  add_label(scene, text, "text", "", style::kHeading, style::kInk, TextAlign::Center, true);
  return cell;
}

// The tile at the grid's end that lists the server's picture packs.
UiObject& more_pictures_tile(Scene& scene, UiObject& templates, SceneArt& art, UiObject& app) {
  UiObject& tile = node(scene, "btn_more_pictures", templates, at(0, 0, kThumb));
  auto& texts = tile.add_component<tolvek::Tolvek_lang_show>();
  UiObject& card_obj = node(scene, "card", tile, fill());
  auto& card = add_shape(card_obj, art, "panel", style::kCorner, style::kSurface, true);
  auto& button = tile.add_component<Button>();
  button.target_graphic = &card;
  button.colors = pressable_colors();
  button.add(app, [](UiObject& a) { a.get_component<Picture_Packs>()->btn_more_pictures(); });
  UiObject& badge = node(scene, "badge", tile, at(0.5f, 1, {88, 88}, {0, -30}));
  badge.rect_transform().pivot = {0.5f, 1};
  add_shape(badge, art, "circle", 44, style::kAccent);
  add_icon(scene, badge, art, "palette", style::kInk, 20);
  UiObject& text = node(scene, "text", tile, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 24}, {-24, 56}});
  localize_label(texts, add_label(scene, text, "text", "", style::kBody, style::kInk, TextAlign::Center, true),
                 "packs_title", "More pictures");
  return tile;
}

}  // namespace

void build_picture_packs(Scene& scene, UiObject& templates, colouring::Apps& apps, tolvek::Tolvek& hub, SceneArt& art) {
  auto& packs = apps.object().add_component<Picture_Packs>();
  packs.tolvek = &hub;
  packs.app = &apps;
  packs.icon_packs = art.icon("palette");
  packs.icon_download = art.icon("plus");
  packs.icon_remove = art.icon("delete_data");
  packs.load_installed();
  apps.pack_caption_template = &pack_caption(scene, templates, art);
  apps.more_pictures_template = &more_pictures_tile(scene, templates, art, apps.object());
}

}  // namespace scene
