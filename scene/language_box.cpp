/*
 * Sets up the language service on the hub's object and the row from which its list is made. The
 * default flag is loaded first, because the row template starts out with it. The row keeps its own
 * texts component for its two tags, and its item component holds the parts that differ between
 * languages: flag, name and tags.
 */
#include "scene/language_box.h"

#include "framework/lang/tolvek_lang.h"
#include "framework/lang/tolvek_lang_show.h"
#include "game/picture_catalogue.h"
#include "scene/kit.h"
#include "scene/style.h"

namespace scene {

using namespace platform;

namespace {

constexpr int kFlagPixels = 96;
constexpr Vec2 kMarker{150, 36};

// A small rounded tag at the right end of a row, e.g. "Offline".
UiObject& row_tag(Scene& scene, UiObject& row, SceneArt& art, const std::string& name, float right,
                  RgbaF background, tolvek::Tolvek_lang_show& texts, const std::string& key, const std::string& english) {
  UiObject& tag = node(scene, name, row, at(1, 0.5f, kMarker, {right, 0}));
  tag.rect_transform().pivot = {1, 0.5f};
  add_shape(tag, art, "button", kMarker.y / 2, background);
  UiObject& area = node(scene, "label", tag, fill(4));
  TextLabel& label = add_label(scene, area, "text", english, style::kCaption, style::kOnPrimary, TextAlign::Center, true);
  texts.add(key, label);
  return tag;
}

UiObject& language_row_template(Scene& scene, UiObject& templates, SceneArt& art, const PictureRef& default_flag) {
  UiObject& row = node(scene, "item_lang", templates, at(0, 0, style::kBoxRow));
  // The item can be added after this, because the press handler looks it up only when it runs.
  pressable_row<tolvek::Tolvek_item_lang>(row, art);
  auto& item = row.add_component<tolvek::Tolvek_item_lang>();
  auto& texts = row.add_component<tolvek::Tolvek_lang_show>();
  UiObject& flag = node(scene, "flag", row, at(0, 0.5f, {72, 48}, {20, 0}));
  item.img_icon = &flag.add_component<ImageWidget>();
  item.img_icon->picture = default_flag;  // until the language's own flag arrives
  item.img_icon->raycast_target = false;
  // Starts at 108, which is 16 past the flag (20 + 72), and is 440 narrower than the row, so it
  // ends 332 from the right. The tags take up that room: one spans 16 to 166 from the right edge,
  // the other 182 to 332. A change to kMarker moves all three together.
  UiObject& name = node(scene, "name", row, {{0, 0}, {1, 1}, {0, 0.5f}, {108, 0}, {-108 - 2 * (kMarker.x + 16), 0}});
  item.txt_name = &add_label(scene, name, "name", "", style::kBody, style::kInk, TextAlign::Left, true);
  item.obj_data_offline = &row_tag(scene, row, art, "offline", -16, style::kSecondary, texts, "lang_offline", "Downloaded");
  item.obj_suggestions = &row_tag(scene, row, art, "suggested", -32 - kMarker.x, style::kPrimary, texts,
                                  "lang_suggested", "Suggested");
  return row;
}

}  // namespace

void build_language_service(Scene& scene, UiObject& hub_obj, tolvek::Tolvek& hub, UiObject& templates, SceneArt& art,
                            const std::filesystem::path& assets_dir) {
  auto& lang = hub_obj.add_component<tolvek::Tolvek_lang>();
  lang.icon = art.icon("language");
  lang.sp_lang_default_en = colouring::load_icon(assets_dir / "flags" / "en.svg", kFlagPixels);
  lang.item_lang_template = &language_row_template(scene, templates, art, lang.sp_lang_default_en);
  // Published last, when the service already has its icon, flag and row template.
  hub.lang = &lang;
}

}  // namespace scene
