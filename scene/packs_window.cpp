/*
 * Adds the picture packs component to the app's object, gives it its links and icons, and makes
 * the two grid templates that go with it. The caption is left blank for a pack's name, while the
 * tile's press is passed to the component on the app's object.
 */
#include "scene/packs_window.h"

#include "framework/hub/tolvek.h"
#include "framework/lang/tolvek_lang_show.h"
#include "game/packs/picture_packs.h"
#include "scene/grid_tile.h"
#include "scene/style.h"

namespace scene {

using namespace platform;
using colouring::packs::Picture_Packs;

namespace {


// The caption over a pack's pictures: one cell of the grid with the pack's name, pressing nothing.
UiObject& pack_caption(Scene& scene, UiObject& templates, SceneArt& art) {
  UiObject& cell = node(scene, "pack_caption", templates, at(0, 0, kGridCell));
  UiObject& pill = node(scene, "pill", cell, fill(24));
  add_shape(pill, art, "panel", style::kCorner, style::kAccent);
  // Inset 36 from the cell, so it sits 12 inside the pill's 24. It is made after the pill so that
  // it is drawn over it.
  UiObject& text = node(scene, "text", cell, fill(36));
  add_label(scene, text, "text", "", style::kHeading, style::kInk, TextAlign::Center, true);
  return cell;
}

}  // namespace

void build_picture_packs(Scene& scene, UiObject& templates, colouring::Apps& apps, tolvek::Tolvek& hub, SceneArt& art) {
  auto& packs = apps.object().add_component<Picture_Packs>();
  packs.tolvek = &hub;
  packs.app = &apps;
  packs.icon_packs = art.icon("palette");
  packs.icon_download = art.icon("plus");
  packs.icon_remove = art.icon("delete_data");
  // Comes after the hub, app and icons are set, but before this function sets the two grid
  // templates, so loading must not depend on those.
  packs.load_installed();
  apps.pack_caption_template = &pack_caption(scene, templates, art);
  apps.more_pictures_template =
      &grid_tile(scene, templates, art, apps.object(),
                 {"btn_more_pictures", "palette", style::kAccent, style::kInk, "packs_title", "More pictures"},
                 [](UiObject& a) { a.get_component<Picture_Packs>()->btn_more_pictures(); });
}

}  // namespace scene
