#include "scene/home_panel.h"

#include "framework/gamepad/tolvek_game.h"
#include "framework/user/tolvek_user.h"
#include "game/game_controls.h"
#include "game/pic.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/widgets/grid_layout.h"
#include "platform/ui/rect_mask.h"
#include "platform/widgets/scroll_rect.h"
#include "scene/kit.h"
#include "scene/language_box.h"
#include "framework/ads/tolvek_ads.h"
#include "framework/gamepad/tolvek_game.h"
#include "scene/music_service.h"
#include "scene/style.h"

namespace scene {

using namespace platform;

namespace {

constexpr float kTopBar = 104;
// Along the top bar, from the left: the title, the level badge, the house banner (stretching with
// the bar), then the buttons from the right edge.
constexpr float kTopBarWidth = 1280;  // on the reference screen
constexpr float kTitleLeft = 40, kTitleWidth = 300;
constexpr float kBadgeLeft = kTitleLeft + kTitleWidth + style::kGap;
constexpr float kBadgeWidth = 160;
constexpr Vec2 kThumb{208, 208};
constexpr float kThumbGap = 24;
constexpr float kGridSide = 48;

void build_level_badge(Scene& scene, UiObject& bar, colouring::Apps& apps, SceneArt& art,
                       tolvek::Tolvek_lang_show& texts) {
  UiObject& badge = node(scene, "level_badge", bar, at(0, 0.5f, {kBadgeWidth, 68}, {kBadgeLeft, 0}));
  add_shape(badge, art, "button", 34, style::kAccent);
  UiObject& caption = node(scene, "caption", badge, {{0, 0}, {0.5f, 1}, {0, 0.5f}, {20, 0}, {0, -8}});
  localize_label(texts, add_label(scene, caption, "text", "", style::kBody, style::kInk, TextAlign::Left, true),
                 "game_level", "Level");
  UiObject& value = node(scene, "value", badge, {{0.5f, 0}, {1, 1}, {1, 0.5f}, {-20, 0}, {0, 0}});
  apps.txt_level = &add_label(scene, value, "text", "0", style::kHeading, style::kInk, TextAlign::Right, true);
}

// The house banner's place: between the level badge and the buttons that are shown, `right` units
// from the bar's right edge; none when there is too little room for one.
void build_banner_area(Scene& scene, UiObject& bar, tolvek::Tolvek* hub, float right) {
  auto* ads = hub ? dynamic_cast<tolvek::Tolvek_ads*>(hub->ads.get()) : nullptr;
  if (!ads) return;
  constexpr float kLeft = kBadgeLeft + kBadgeWidth + style::kGap;
  constexpr float kLeastWidth = 160;
  if (kTopBarWidth - kLeft - right < kLeastWidth) return;
  ads->area_banner_ads = &node(scene, "banner_area", bar,
                               {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {(kLeft - right) / 2, 0}, {-(kLeft + right), 64}});
}

// The buttons of the framework services the home screen offers. A service that this build does
// not have yet keeps its button hidden.
void build_service_buttons(Scene& scene, UiObject& bar, SceneArt& art, colouring::Apps& apps) {
  const char* icons[] = {"rate", "share", "settings", "user", "ranking"};
  const char* names[] = {"btn_rate", "btn_share", "btn_setting", "btn_user", "btn_top_player"};
  tolvek::Tolvek* hub = apps.tolvek.get();
  float x = -24;
  if (hub) {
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
  if (hub && hub->game) {
    UiObject& music = build_music_button(scene, bar, art, *hub, at(1, 0.5f, {style::kIconButton, style::kIconButton}, {x, 0}));
    music.rect_transform().pivot = {1, 0.5f};
    if (apps.controls) apps.controls->obj_home_buttons.emplace_back(&music);
    x -= style::kIconButton + style::kGap;
  }
  for (int i = 4; i >= 0; --i) {
    const std::string name = names[i];
    const bool is_user = name == "btn_user";
    IconButton b = icon_button(scene, bar, art, name, icons[i], at(1, 0.5f, {style::kIconButton, style::kIconButton}, {x, 0}),
                               is_user ? style::kSurface : style::kSecondary, style::kOnPrimary);
    b.obj.rect_transform().pivot = {1, 0.5f};
    x -= style::kIconButton + style::kGap;
    Ref<tolvek::Tolvek> hub_ref(hub);
    if (hub && is_user && hub->user) {
      hub->img_btn_login = &b.glyph;  // the login icon: the player's avatar once logged in
      b.button.add(b.obj, [hub_ref](UiObject&) {
        if (hub_ref) hub_ref->show_login();
      });
    } else if (hub && name == "btn_rate" && hub->window_rate_template) {
      b.button.add(b.obj, [hub_ref](UiObject&) {
        if (hub_ref) hub_ref->show_rate();
      });
    } else if (hub && name == "btn_share" && hub->window_share_template) {
      b.button.add(b.obj, [hub_ref](UiObject&) {
        if (hub_ref) hub_ref->show_share();
      });
    } else if (hub && name == "btn_top_player" && hub->game) {
      b.button.add(b.obj, [hub_ref](UiObject&) {
        if (hub_ref && hub_ref->game) hub_ref->game->Show_List_Top_player();
      });
    } else {
      b.obj.set_active(false);
      x += style::kIconButton + style::kGap;  // a hidden button takes no room
      continue;
    }
    if (apps.controls) apps.controls->obj_home_buttons.emplace_back(&b.obj);
  }
  build_banner_area(scene, bar, hub, -x);
}

void build_top_bar(Scene& scene, UiObject& home, colouring::Apps& apps, SceneArt& art,
                   tolvek::Tolvek_lang_show& texts) {
  UiObject& bar = node(scene, "top_bar", home, band(Edge::Top, kTopBar));
  UiObject& title = node(scene, "title", bar, {{0, 0}, {0, 1}, {0, 0.5f}, {kTitleLeft, 0}, {kTitleWidth, 0}});
  // One line: a longer title in another language shrinks instead.
  localize_label(texts, add_label(scene, title, "text", "", style::kTitle, style::kPrimary, TextAlign::Left, true),
                 "game_title", "Tolvek Colouring")
      .wrap = false;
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
  UiObject& avatar = node(scene, "avatar", thumb, fill((kThumb.x - kThumbnailUnits) / 2));
  item.img_avatar = &avatar.add_component<ImageWidget>();
  item.img_avatar->raycast_target = false;
  // A finished picture's mark: a tick on a badge at the top right corner.
  UiObject& done = node(scene, "done", thumb, at(1, 1, {44, 44}, {-10, -10}));
  done.rect_transform().pivot = {1, 1};
  add_shape(done, art, "circle", 22, style::kSecondary);
  add_icon(scene, done, art, "done", style::kOnPrimary, 9);
  done.set_active(false);
  item.obj_done = &done;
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
