#include "game/apps.h"

#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "game/game_controls.h"
#include "game/paint_manager.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace colouring {

using platform::UiObject;

namespace {
constexpr std::string_view kLevelKey = tolvek::pref_keys::level;

void show(const platform::Ref<UiObject>& obj, bool shown) {
  if (obj) obj->set_active(shown);
}
}  // namespace

void Apps::start() {
  if (tolvek) tolvek->Load_Tolvek([this] { check_exit_app(); });
  if (controls) controls->load_controls();
  // The background music joins here when the music service is built (load_bk_music(sound_bk)).
  show(panel_home, true);
  show(panel_play, false);
  show(obj_pic, false);
  create_list_menu_thumb();
  const platform::PrefStore* prefs = scene().services().prefs;
  level = prefs ? int(prefs->get_int(kLevelKey, 0)) : 0;
  show_level();
}

void Apps::show_level() {
  if (txt_level) txt_level->text = std::to_string(level);
}

bool Apps::painting_shown() const { return panel_play && panel_play->shown(); }

void Apps::check_exit_app() {
  if (!painting_shown()) return;
  btn_back_home();
  if (tolvek) tolvek->set_no_check_exit_app();
}

void Apps::create_list_menu_thumb() {
  UiObject* grid = tr_menu_lits_pic.get();
  if (!grid) return;
  if (tolvek) tolvek->clear_contain(*grid);
  for (std::size_t i = 0; i < pic.size(); ++i) {
    UiObject* thumb = scene().instantiate(thumb_menu_template, grid);
    auto* item = thumb ? thumb->get_component<Thumb_Item>() : nullptr;
    if (!item) continue;
    thumb->rect_transform().local_scale = {1, 1, 1};
    if (item->img_avatar && pic[i]) item->img_avatar->picture = pic[i]->sp_avatar;
    item->set_act([this, i] { btn_play(int(i)); });
  }
}

void Apps::btn_play(int index_pic) {
  if (index_pic < 0 || index_pic >= int(pic.size()) || !pic[std::size_t(index_pic)]) return;
  // Interstitial advertisements join here when the ads control is built (show_ads_Interstitial).
  for (auto& p : pic) {
    if (p) p->object().set_active(false);
  }
  Pic& chosen = *pic[std::size_t(index_pic)];
  chosen.object().set_active(true);
  if (tolvek) tolvek->play_sound_click();
  show(panel_play, true);
  show(panel_home, false);
  show(obj_pic, true);
  if (paint) paint->on_load(chosen);
}

void Apps::btn_back_home() {
  if (tolvek) tolvek->play_sound_click();
  show(panel_play, false);
  show(panel_home, true);
  show(obj_pic, false);
}

void Apps::add_level() {
  ++level;
  if (platform::PrefStore* prefs = scene().services().prefs) prefs->set_int(kLevelKey, level);
  show_level();
  // Posting the level as the player's score joins here when rankings are built
  // (update_scores_player(level, 0)).
}

}  // namespace colouring
