/*
 * Builds the template of the house banner: a pressable card with an icon at the left and a title
 * over a tip beside it, with the fields of its Tolvek_Banner_Ads pointing at those parts.
 */
#include "scene/house_banner.h"

#include "framework/ads/banner_ads.h"
#include "scene/kit.h"
#include "scene/style.h"

namespace scene {

using namespace platform;

UiObject& build_house_banner_template(Scene& scene, UiObject& templates, SceneArt& art) {
  UiObject& banner = node(scene, "banner_ads", templates, fill());
  auto& card = add_shape(banner, art, "button", style::kButtonCorner, style::kSurface, true);
  auto& button = banner.add_component<Button>();
  button.target_graphic = &card;
  button.colors = pressable_colors();
  // The component is looked up at the press, so it can be added after the handler.
  button.add(banner, [](UiObject& b) { b.get_component<tolvek::Tolvek_Banner_Ads>()->click(); });
  auto& view = banner.add_component<tolvek::Tolvek_Banner_Ads>();
  UiObject& icon = node(scene, "icon", banner, at(0, 0.5f, {44, 44}, {12, 0}));
  view.img_icon = &icon.add_component<ImageWidget>();
  view.img_icon->picture = art.icon("app");
  view.img_icon->color = style::kSecondary;
  view.img_icon->raycast_target = false;
  // Both texts start at 66, past the icon's 12 to 56. In a card 64 high the title takes heights 33
  // to 61 and the tip 7 to 31.
  UiObject& title = node(scene, "title", banner, {{0, 0.5f}, {1, 1}, {0, 0.5f}, {66, -1}, {-78, -4}});
  view.txt_title = &add_label(scene, title, "text", "", style::kCaption, style::kInk, TextAlign::Left, true);
  UiObject& tip = node(scene, "tip", banner, {{0, 0}, {1, 0.5f}, {0, 0.5f}, {66, 3}, {-78, -8}});
  view.txt_tip = &add_label(scene, tip, "text", "", 15, style::kInkMuted, TextAlign::Left);
  return banner;
}

}  // namespace scene
