#include "scene/home_panel.h"

#include "game/game_controls.h"
#include "game/pic.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/widgets/grid_layout.h"
#include "platform/ui/rect_mask.h"
#include "platform/widgets/scroll_rect.h"
#include "scene/kit.h"
#include "scene/language_box.h"
#include "scene/style.h"

namespace scene {

using namespace platform;

namespace {

constexpr float kTopBar = 104;
constexpr Vec2 kThumb{208, 208};
constexpr float kThumbGap = 24;
constexpr float kGridSide = 48;

void build_level_badge(Scene& scene, UiObject& bar, colouring::Apps& apps, SceneArt& art,
                       tolvek::Tolvek_lang_show& texts) {
  UiObject& badge = node(scene, "level_badge", bar, at(0.5f, 0.5f, {220, 68}));
  add_shape(badge, art, "button", 34, style::kAccent);
  UiObject& caption = node(scene, "caption", badge, {{0, 0}, {0.5f, 1}, {0, 0.5f}, {20, 0}, {0, -8}});
  localize_label(texts, add_label(scene, caption, "text", "", style::kBody, style::kInk, TextAlign::Left, true),
                 "game_level", "Level");
  UiObject& value = node(scene, "value", badge, {{0.5f, 0}, {1, 1}, {1, 0.5f}, {-20, 0}, {0, 0}});
  apps.txt_level = &add_label(scene, value, "text", "0", style::kHeading, style::kInk, TextAlign::Right, true);
}

// The buttons of the framework services the home screen offers. A service that this build does
// not have yet keeps its button hidden.
void build_service_buttons(Scene& scene, UiObject& bar, SceneArt& art, colouring::Apps& apps) {
  const char* icons[] = {"rate", "share", "settings", "user", "ranking"};
  const char* names[] = {"btn_rate", "btn_share", "btn_setting", "btn_user", "btn_top_player"};
  float x = -24;
  if (tolvek::Tolvek* hub = apps.tolvek.get()) {
    const Place place = at(1, 0.5f, {style::kIconButton, style::kIconButton}, {x, 0});
    UiObject& lang = build_language_button(scene, bar, art, *hub, place);
    lang.rect_transform().pivot = {1, 0.5f};
    if (apps.controls) apps.controls->obj_home_buttons.emplace_back(&lang);
    x -= style::kIconButton + style::kGap;
  }
  if (apps.controls) {  // the gamepads' keys, until the settings box offers them
    IconButton pad = icon_button(scene, bar, art, "btn_gamepad", "gamepad",
                                 at(1, 0.5f, {style::kIconButton, style::kIconButton}, {x, 0}), style::kSecondary,
                                 style::kOnPrimary);
    pad.obj.rect_transform().pivot = {1, 0.5f};
    pad.button.add(apps.object(), [](UiObject& a) { a.get_component<colouring::Game_Controls>()->btn_customise_gamepad(); });
    apps.controls->obj_home_buttons.emplace_back(&pad.obj);
    x -= style::kIconButton + style::kGap;
  }
  for (int i = 4; i >= 0; --i) {
    IconButton b = icon_button(scene, bar, art, names[i], icons[i], at(1, 0.5f, {style::kIconButton, style::kIconButton}, {x, 0}),
                               style::kSecondary, style::kOnPrimary);
    b.obj.rect_transform().pivot = {1, 0.5f};
    b.obj.set_active(false);
    x -= style::kIconButton + style::kGap;
  }
}

void build_top_bar(Scene& scene, UiObject& home, colouring::Apps& apps, SceneArt& art,
                   tolvek::Tolvek_lang_show& texts) {
  UiObject& bar = node(scene, "top_bar", home, band(Edge::Top, kTopBar));
  UiObject& title = node(scene, "title", bar, {{0, 0}, {0.4f, 1}, {0, 0.5f}, {40, 0}, {0, 0}});
  localize_label(texts, add_label(scene, title, "text", "", style::kTitle, style::kPrimary, TextAlign::Left, true),
                 "game_title", "Tolvek Colouring");
  build_level_badge(scene, bar, apps, art, texts);
  build_service_buttons(scene, bar, art, apps);
}

UiObject& build_thumb_grid(Scene& scene, UiObject& home, colouring::Apps& apps, SceneArt& art) {
  UiObject& view = node(scene, "thumbs_view", home, {{0, 0}, {1, 1}, {0.5f, 0}, {0, 0}, {0, -kTopBar}});
  view.add_component<RectMask>();
  auto& hit = view.add_component<ImageWidget>();  // takes the wheel and drags between thumbnails
  hit.color = {1, 1, 1, 0};
  auto& scroll = view.add_component<ScrollRect>();
  UiObject& grid = node(scene, "thumbs", view, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
  auto& layout = grid.add_component<GridLayout>();
  layout.cell_size = kThumb;
  layout.cell_spacing = {kThumbGap, kThumbGap};
  layout.padding = {kGridSide + 24, kGridSide, 8, kGridSide};  // five columns, centred on the reference width
  grid.add_component<ContentSizeFitter>();
  scroll.content = &grid;
  if (colouring::Game_Controls* controls = apps.controls.get()) {
    UiObject& frame = node(scene, "focus_thumb", home, at(0, 0, kThumb));
    add_shape(frame, art, "ring", style::kCorner + 8, to_rgbaf(style::kHighlight));
    frame.set_active(false);
    controls->obj_focus_thumb = &frame;
  }
  return grid;
}

// A white card on a soft shadow, the picture inset in it; the card takes the press.
UiObject& build_thumb_template(Scene& scene, UiObject& templates, SceneArt& art) {
  UiObject& thumb = node(scene, "thumb", templates, at(0, 0, kThumb));
  UiObject& shadow = node(scene, "shadow", thumb, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -5}, {0, 0}});
  add_shape(shadow, art, "panel", style::kCorner, style::rgb(200, 170, 140, 90));
  UiObject& card_obj = node(scene, "card", thumb, fill());
  auto& card = add_shape(card_obj, art, "panel", style::kCorner, style::kSurface, true);
  auto& button = thumb.add_component<Button>();
  button.target_graphic = &card;
  button.colors = pressable_colors();
  button.add(thumb, [](UiObject& t) { t.get_component<colouring::Thumb_Item>()->click(); });
  auto& item = thumb.add_component<colouring::Thumb_Item>();
  UiObject& avatar = node(scene, "avatar", thumb, fill(14));
  item.img_avatar = &avatar.add_component<ImageWidget>();
  item.img_avatar->raycast_target = false;
  return thumb;
}

}  // namespace

void build_home_panel(Scene& scene, UiObject& canvas, UiObject& templates, colouring::Apps& apps, SceneArt& art) {
  UiObject& home = node(scene, "panel_home", canvas, fill());
  auto& paper = home.add_component<ImageWidget>();
  paper.color = style::kPaper;
  auto& texts = home.add_component<tolvek::Tolvek_lang_show>();
  build_top_bar(scene, home, apps, art, texts);
  apps.tr_menu_lits_pic = &build_thumb_grid(scene, home, apps, art);
  apps.thumb_menu_template = &build_thumb_template(scene, templates, art);
  apps.panel_home = &home;
}

}  // namespace scene
