#include "scene/home_panel.h"

#include <algorithm>
#include <string_view>

#include "framework/ads/tolvek_ads.h"
#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/tolvek.h"
#include "framework/lang/tolvek_lang_show.h"
#include "framework/net/lost_internet.h"
#include "framework/user/tolvek_user.h"
#include "game/game_controls.h"
#include "game/pic.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/rect_mask.h"
#include "platform/widgets/grid_layout.h"
#include "platform/widgets/scroll_rect.h"
#include "scene/grid_tile.h"
#include "scene/kit.h"
#include "scene/orientation_layout.h"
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
constexpr Vec2 kThumb = kGridCell;
constexpr float kThumbGap = 24;
constexpr float kGridSide = 48;
// Portrait: the top bar's parts spread over the whole panel: the title and the level badge at its
// top, the banner's row under them, the service buttons in a bar along the bottom; and three
// columns of thumbnails across the 720 units of the reference width.
constexpr float kServiceBar = 104;
constexpr float kBannerRow = 64 + 12;
constexpr float kPortraitGridSide = 24;

}  // namespace

TextLabel& level_pill(Scene& scene, UiObject& badge, SceneArt& art, tolvek::Tolvek_lang_show& texts, float word_size,
                      float number_size) {
  add_shape(badge, art, "button", badge.rect_transform().size_delta.y / 2, style::kAccent);
  UiObject& caption = node(scene, "caption", badge, {{0, 0}, {0.5f, 1}, {0, 0.5f}, {20, 0}, {0, -8}});
  localize_label(texts, add_label(scene, caption, "text", "", word_size, style::kInk, TextAlign::Left, true),
                 "game_level", "Level")
      .wrap = false;  // a longer word shrinks: the pill holds one line
  UiObject& value = node(scene, "value", badge, {{0.5f, 0}, {1, 1}, {1, 0.5f}, {-20, 0}, {0, 0}});
  return add_label(scene, value, "text", "", number_size, style::kInk, TextAlign::Right, true);
}

namespace {

void build_level_badge(Scene& scene, UiObject& bar, colouring::Apps& apps, SceneArt& art,
                       tolvek::Tolvek_lang_show& texts, Orientation_Layout& layout) {
  const Place landscape = at(0, 0.5f, {kBadgeWidth, 68}, {kBadgeLeft, 0});
  UiObject& badge = node(scene, "level_badge", bar, landscape);
  layout.place(badge, at(1, 1, {kBadgeWidth, 68}, {-24, -(kTopBar - 68) / 2}), landscape);
  apps.txt_level = &level_pill(scene, badge, art, texts, style::kBody, style::kHeading);
  apps.txt_level->text = "0";
}

// In portrait the banner has a row of its own under the top bar, as wide as the screen.
Place banner_row_place() { return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -kTopBar - 4}, {-2 * kPortraitGridSide, 64}}; }

// While the server cannot be reached, a pill in the house banner's place says so; the connectivity
// watcher on the bar switches between the two.
void build_offline_banner(Scene& scene, UiObject& bar, tolvek::Tolvek& hub, const Place& place, UiObject* banner,
                          SceneArt& art, tolvek::Tolvek_lang_show& texts, Orientation_Layout& layout) {
  UiObject& pill = node(scene, "offline_banner", bar, place);
  layout.place(pill, banner_row_place(), place);
  add_shape(pill, art, "button", 32, style::kSurface);
  // The icon, then the text beside it on the same line.
  constexpr float kIconLeft = 20, kIcon = 44, kTextLeft = kIconLeft + kIcon + 12;
  UiObject& icon = node(scene, "icon", pill, at(0, 0.5f, {kIcon, kIcon}, {kIconLeft, 0}));
  add_icon(scene, icon, art, "lost_internet", style::kPrimary, 0);
  UiObject& caption = node(scene, "text", pill, {{0, 0}, {1, 1}, {0, 0.5f}, {kTextLeft, 0}, {-kTextLeft - 24, -8}});
  localize_label(texts, add_label(scene, caption, "text", "", style::kBody, style::kInk, TextAlign::Left, true),
                 "offline_banner", "Offline: the server cannot be reached")
      .wrap = false;
  pill.set_active(false);
  auto& watcher = bar.add_component<tolvek::Tolvek_lost_internet>();
  watcher.emp_offline.emplace_back(&pill);
  if (banner) watcher.emp_online.emplace_back(banner);
  hub.tolvek_lost_internet = &watcher;
}

// The house banner's place: between the level badge and the buttons that are shown, `right` units
// from the bar's right edge; none when there is too little room for one. Whether it has one.
bool build_banner_area(Scene& scene, UiObject& bar, tolvek::Tolvek* hub, float right, SceneArt& art,
                       tolvek::Tolvek_lang_show& texts, Orientation_Layout& layout) {
  constexpr float kLeft = kBadgeLeft + kBadgeWidth + style::kGap;
  constexpr float kLeastWidth = 160;
  if (!hub || kTopBarWidth - kLeft - right < kLeastWidth) return false;
  const Place place{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {(kLeft - right) / 2, 0}, {-(kLeft + right), 64}};
  UiObject* banner = nullptr;
  if (auto* ads = dynamic_cast<tolvek::Tolvek_ads*>(hub->ads.get())) {
    banner = &node(scene, "banner_area", bar, place);
    layout.place(*banner, banner_row_place(), place);
    ads->area_banner_ads = banner;
  }
  build_offline_banner(scene, bar, *hub, place, banner, art, texts, layout);
  return true;
}

// The buttons of the framework services the home screen offers: from the bar's right edge in
// landscape, centred in a bar along the bottom in portrait. A service that the scene did not place
// keeps its button hidden. The portrait inset the top needs.
float build_service_buttons(Scene& scene, UiObject& bar, SceneArt& art, colouring::Apps& apps,
                            tolvek::Tolvek_lang_show& texts, Orientation_Layout& layout) {
  struct ServiceButton {
    const char* name;
    const char* icon;
    bool shown;
    void (colouring::Apps::*press)();
  };
  const tolvek::Tolvek* hub = apps.tolvek.get();
  const ServiceButton buttons[] = {
      {"btn_top_player", "ranking", hub && hub->game, &colouring::Apps::btn_top_player},
      {"btn_user", "user", hub && hub->user, &colouring::Apps::btn_user},
      {"btn_setting", "settings", hub != nullptr, &colouring::Apps::btn_setting},
      {"btn_share", "share", hub && hub->window_share_template, &colouring::Apps::btn_share},
      {"btn_rate", "rate", hub && hub->window_rate_template, &colouring::Apps::btn_rate},
  };
  UiObject& backdrop = node(scene, "service_bar", bar, band(Edge::Bottom, kServiceBar - 16, 8));
  add_shape(backdrop, art, "panel", style::kCorner, style::kToolbar);
  layout.watcher->emp_portrait.emplace_back(&backdrop);
  const float step = style::kIconButton + style::kGap;
  const auto shown = float(std::count_if(std::begin(buttons), std::end(buttons), [](auto& b) { return b.shown; }));
  float x = -24;
  for (const ServiceButton& spec : buttons) {
    const bool is_user = std::string_view(spec.name) == "btn_user";
    const Vec2 size{style::kIconButton, style::kIconButton};
    IconButton b = icon_button(scene, bar, art, spec.name, spec.icon, at(1, 0.5f, size, {x, 0}),
                               is_user ? style::kSurface : style::kSecondary, style::kOnPrimary);
    b.obj.rect_transform().pivot = {1, 0.5f};
    if (!spec.shown) {
      b.obj.set_active(false);  // a hidden button takes no room
      continue;
    }
    const float from_right = (-24 - x) / step;  // shown buttons right of this one
    layout.place(b.obj, at(0.5f, 0, size, {((shown - 1) / 2 - from_right) * step, (kServiceBar - size.y) / 2}));
    x -= step;
    if (is_user) apps.tolvek->img_btn_login = &b.glyph;  // the login icon: the player's avatar once logged in
    const auto press = spec.press;
    b.button.add(apps.object(), [press](UiObject& a) { (a.get_component<colouring::Apps>()->*press)(); });
    if (apps.controls) apps.controls->obj_home_buttons.emplace_back(&b.obj);
  }
  const bool banner = build_banner_area(scene, bar, apps.tolvek.get(), -x, art, texts, layout);
  auto* ads = apps.tolvek ? dynamic_cast<tolvek::Tolvek_ads*>(apps.tolvek->ads.get()) : nullptr;
  if (apps.controls && ads && ads->area_banner_ads) apps.controls->obj_home_buttons.emplace_back(ads->area_banner_ads);
  return kTopBar + (banner ? kBannerRow : 0);
}

float build_top_bar(Scene& scene, UiObject& home, colouring::Apps& apps, SceneArt& art,
                    tolvek::Tolvek_lang_show& texts, Orientation_Layout& layout) {
  UiObject& bar = node(scene, "top_bar", home, band(Edge::Top, kTopBar));
  layout.place(bar, fill());
  UiObject& title = node(scene, "title", bar, {{0, 0}, {0, 1}, {0, 0.5f}, {kTitleLeft, 0}, {kTitleWidth, 0}});
  layout.place(title, {{0, 1}, {0, 1}, {0, 1}, {kTitleLeft, 0}, {kTitleWidth, kTopBar}});
  // One line: a longer title in another language shrinks instead.
  localize_label(texts, add_label(scene, title, "text", "", style::kTitle, style::kPrimary, TextAlign::Left, true),
                 "game_title", "Tolvek Colouring")
      .wrap = false;
  build_level_badge(scene, bar, apps, art, texts, layout);
  return build_service_buttons(scene, bar, art, apps, texts, layout);
}

UiObject& build_thumb_grid(Scene& scene, UiObject& home, colouring::Apps& apps, SceneArt& art, float portrait_top,
                           Orientation_Layout& orientation) {
  const Place landscape{{0, 0}, {1, 1}, {0.5f, 0}, {0, 0}, {0, -kTopBar}};
  UiObject& view = node(scene, "thumbs_view", home, landscape);
  orientation.place(view, {{0, 0}, {1, 1}, {0.5f, 0}, {0, kServiceBar}, {0, -portrait_top - kServiceBar}}, landscape);
  view.add_component<RectMask>();
  auto& hit = view.add_component<ImageWidget>();  // takes the wheel and drags between thumbnails
  hit.color = {1, 1, 1, 0};
  auto& scroll = view.add_component<ScrollRect>();
  UiObject& grid = node(scene, "thumbs", view, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
  auto& layout = grid.add_component<GridLayout>();
  layout.cell_size = kThumb;
  layout.cell_spacing = {kThumbGap, kThumbGap};
  // Five columns on the landscape reference width, three on the portrait one; centred on wider ones.
  layout.padding = {kGridSide, kGridSide, 8, kGridSide};
  layout.center_columns = true;
  orientation.thumbs = &layout;
  orientation.thumbs_landscape = layout.padding;
  orientation.thumbs_portrait = {kPortraitGridSide, kPortraitGridSide, 8, kPortraitGridSide};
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
  // A picture the player added can be removed from its top left corner.
  IconButton remove = icon_button(scene, thumb, art, "btn_remove", "close", at(0, 1, {44, 44}, {8, -8}),
                                  style::kSurface, style::kPrimary);
  remove.obj.rect_transform().pivot = {0, 1};
  remove.button.add(thumb, [](UiObject& t) { t.get_component<colouring::Thumb_Item>()->btn_remove(); });
  remove.obj.set_active(false);
  item.obj_remove = &remove.obj;
  return thumb;
}

}  // namespace

void build_home_panel(Scene& scene, UiObject& canvas, UiObject& templates, colouring::Apps& apps, SceneArt& art,
                      Orientation_Layout& layout) {
  UiObject& home = node(scene, "panel_home", canvas, fill());
  auto& paper = home.add_component<ImageWidget>();
  paper.color = style::kPaper;
  auto& texts = home.add_component<tolvek::Tolvek_lang_show>();
  const float portrait_top = build_top_bar(scene, home, apps, art, texts, layout);
  apps.tr_menu_lits_pic = &build_thumb_grid(scene, home, apps, art, portrait_top, layout);
  apps.thumb_menu_template = &build_thumb_template(scene, templates, art);
  apps.panel_home = &home;
}

}  // namespace scene
