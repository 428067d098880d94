/*
 * Switches between the home screen's thumbnail grid and the painting screen. The picture index is
 * the shared key: pic, thumbs_, the shelf, the history and open_index use it, so a removed picture
 * leaves a null slot and later indices stay put. start() builds the grid, btn_play() opens a
 * picture and btn_back_home() leaves it, both after closing the finish window and letting the
 * history leave the open picture. Pictures added or removed later go through add_pictures() and
 * pictures_removed(), which rebuild the whole grid.
 */
#include "game/apps.h"

#include "framework/ads/tolvek_ads.h"
#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "game/finish_window.h"
#include "game/game_controls.h"
#include "game/paint_manager.h"
#include "game/picture_history.h"
#include "game/picture_shelf.h"
#include "game/import/picture_import.h"
#include "game/packs/picture_packs.h"
#include "platform/widgets/text_label.h"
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
  if (tolvek) {
    // This callback and the deletion hooks that use this component capture `this`, so they must
    // not run once it is gone.
    tolvek->Load_Tolvek([this] { check_exit_app(); });
    // The player's exported pictures land in the data folder when there is no Pictures folder.
    tolvek->keep_on_delete_all_data = [](std::string_view name) { return name.ends_with(".png"); };
    tolvek->act_before_delete_all_data = [this] {
      if (history) history->drop_unsaved();
      // The packs go with the data folder: nothing may still be drawing into them.
      forget_packs();
    };
    tolvek->act_after_delete_all_data = [this] { start_afresh(); };
  }
  if (tolvek && tolvek->game) tolvek->game->load_bk_music(sound_bk.get());
  if (controls) controls->load_controls();
  show(panel_home, true);
  show(panel_play, false);
  show(obj_pic, false);
  // The history loads before the grid is built, because show_thumb() asks it for the coloured
  // thumbnail and the finished mark.
  if (history) history->load_saved();
  create_list_menu_thumb();
  const platform::PrefStore* prefs = scene().services().prefs;
  level = prefs ? int(prefs->get_int(kLevelKey, 0)) : 0;
  show_level();
}

// All data was deleted: the screens forget what they showed of it, as on a first start.
void Apps::start_afresh() {
  // The player's own pictures went with the data folder.
  if (auto* shelf = object().get_component<Picture_Shelf>()) {
    // Own and pack slots become null before the on_reset() loop below, so that loop reaches only
    // the pictures that stay.
    for (std::size_t i = 0; i < pic.size(); ++i) {
      if (shelf->forget_own(i)) pic[i] = nullptr;
    }
  }
  forget_packs();
  for (auto& p : pic) {
    if (p) p->on_reset();
  }
  if (tolvek && tolvek->game) tolvek->game->delete_bk_music();
  if (tolvek && tolvek->game) tolvek->game->load_bk_music(sound_bk.get());
  if (history) history->load_saved();
  create_list_menu_thumb();
  // Reset in memory only; the stored value is next written by add_level(), which then counts from
  // 0.
  level = 0;
  show_level();
}

// Empties the slots of every pack picture, then has the packs component load what is installed.
// Without a shelf it does nothing at all. The grid is not rebuilt here: start_afresh() does that
// later, and until then thumbs_ still holds the old cells.
void Apps::forget_packs() {
  auto* shelf = object().get_component<Picture_Shelf>();
  auto* packs = object().get_component<packs::Picture_Packs>();
  if (!shelf) return;
  for (std::size_t i = 0; i < pic.size(); ++i) {
    const std::string key = shelf->pack_of(i);
    if (!key.empty()) {
      // forget_pack() answers with indices, which are nulled together and not erased, since
      // erasing would shift the index of each later picture.
      for (std::size_t gone : shelf->forget_pack(key)) pic[gone] = nullptr;
    }
  }
  if (packs) packs->load_installed();
}

void Apps::show_level() {
  if (txt_level) txt_level->text = std::to_string(level);
}

void Apps::show_ads_Interstitial() {
  if (!tolvek) return;
  // The cast gives null for a missing ads control or one of another type, and then no ad is asked
  // for.
  if (auto* ads = dynamic_cast<tolvek::Tolvek_ads*>(tolvek->ads.get())) ads->show_ads_Interstitial();
}

void Apps::btn_rate() {
  show_ads_Interstitial();
  if (tolvek) tolvek->show_rate();
}

void Apps::btn_share() {
  show_ads_Interstitial();
  if (tolvek) tolvek->show_share();
}

void Apps::btn_setting() {
  show_ads_Interstitial();
  if (tolvek) tolvek->Create_Setting();
}

void Apps::btn_user() {
  if (tolvek) tolvek->show_login();
}

void Apps::btn_top_player() {
  if (tolvek && tolvek->game) tolvek->game->Show_List_Top_player();
}

bool Apps::painting_shown() const { return panel_play && panel_play->shown(); }

// Handed to the hub in start(). On the painting screen it goes home first and then calls
// set_no_check_exit_app(); anywhere else it returns without touching the hub.
void Apps::check_exit_app() {
  if (!painting_shown()) return;
  btn_back_home();
  if (tolvek) tolvek->set_no_check_exit_app();
}

// The catalogue's thumbnails, then the player's own pictures under their caption, then the tile
// that adds one.
void Apps::create_list_menu_thumb() {
  UiObject* grid = tr_menu_lits_pic.get();
  if (!grid) return;
  if (tolvek) tolvek->clear_contain(*grid);
  // Starts with a null entry for each picture, so an index skipped below has no item and
  // show_thumb() ignores it.
  thumbs_.assign(pic.size(), nullptr);
  const auto* shelf = object().get_component<Picture_Shelf>();
  const auto* packs = object().get_component<packs::Picture_Packs>();
  bool caption = false;
  std::string pack_shown;
  for (std::size_t i = 0; i < pic.size(); ++i) {
    const bool own = shelf && shelf->is_own(i);
    const std::string pack = shelf ? shelf->pack_of(i) : std::string();
    // A catalogue picture with a null slot is not skipped: it still gets a cell, which
    // show_thumb() then hides.
    if ((own || !pack.empty()) && !pic[i]) continue;  // removed: its place stays empty until the next start
    if (own && !caption) {
      caption = true;
      if (UiObject* cell = scene().instantiate(my_pictures_template, grid)) cell->rect_transform().local_scale = {1, 1, 1};
    }
    // Compares with the last pack captioned only, so a pack's pictures must be neighbours to share
    // one caption: packs a, a, b give two captions, but a, b, a give three.
    if (!pack.empty() && pack != pack_shown) {
      pack_shown = pack;
      if (UiObject* cell = scene().instantiate(pack_caption_template, grid)) {
        cell->rect_transform().local_scale = {1, 1, 1};
        UiObject* text = cell->find_child("text/text");
        if (auto* label = text ? text->get_component<platform::TextLabel>() : nullptr)
          label->text = packs ? packs->pack_name(pack) : pack;
      }
    }
    UiObject* thumb = scene().instantiate(thumb_menu_template, grid);
    auto* item = thumb ? thumb->get_component<Thumb_Item>() : nullptr;
    if (!item) continue;
    thumb->rect_transform().local_scale = {1, 1, 1};
    // The click keeps the index, not the picture, and btn_play() checks the slot again when it
    // comes.
    item->set_act([this, i] { btn_play(int(i)); });
    if (auto* import = own ? object().get_component<import::Picture_Import>() : nullptr) {
      item->set_remove_act([import, i] { import->ask_remove(i); });
    }
    // Must be stored before show_thumb(), which finds the item through thumbs_.
    thumbs_[i] = item;
    show_thumb(int(i));
  }
  // The closing tiles need the import component, and a tile whose template is not set is left out.
  if (object().get_component<import::Picture_Import>()) {
    for (const platform::Template& tile_template : {add_picture_template, colour_photo_template, more_pictures_template}) {
      if (!tile_template) continue;
      if (UiObject* tile = scene().instantiate(tile_template, grid)) tile->rect_transform().local_scale = {1, 1, 1};
    }
  }
}

void Apps::add_own_picture(std::size_t index) { add_pictures({index}); }

void Apps::own_picture_removed(std::size_t index) { pictures_removed({index}); }

// Places each new object at its shelf index and rebuilds the grid once for the whole batch. An
// index past the end grows pic with null slots: with 5 pictures, index 7 makes the size 8 and
// leaves 5 and 6 empty. A picture whose object cannot be made is passed over.
void Apps::add_pictures(const std::vector<std::size_t>& indices) {
  for (std::size_t index : indices) {
    Pic* made = make_picture_object ? make_picture_object(index) : nullptr;
    if (!made) continue;
    if (pic.size() <= index) pic.resize(index + 1);
    pic[index] = made;
    // The history learns of the picture before the rebuild, during which show_thumb() asks it
    // about this index.
    if (history) history->picture_added(index);
  }
  create_list_menu_thumb();
}

// An empty list returns early to spare a rebuild, and an index beyond pic is ignored.
void Apps::pictures_removed(const std::vector<std::size_t>& indices) {
  if (indices.empty()) return;
  for (std::size_t index : indices)
    if (index < pic.size()) pic[index] = nullptr;
  create_list_menu_thumb();
}

void Apps::show_thumb(int index_pic) {
  if (index_pic < 0 || std::size_t(index_pic) >= thumbs_.size()) return;
  Thumb_Item* item = thumbs_[std::size_t(index_pic)].get();
  UiObject* thumb = item ? &item->object() : nullptr;
  // Checked apart from thumbs_, because the two lists have their own lengths: pic can grow before
  // the next rebuild brings thumbs_ level with it.
  if (!item || index_pic >= int(pic.size())) return;
  const auto& shown = pic[std::size_t(index_pic)];
  thumb->set_active(bool(shown));
  if (!shown) return;
  const platform::PictureRef coloured = history ? history->thumbnail(std::size_t(index_pic)) : nullptr;
  if (item->img_avatar) item->img_avatar->picture = coloured ? coloured : shown->sp_avatar;
  if (item->obj_done) item->obj_done->set_active(history && history->finished(std::size_t(index_pic)));
}

// Leaves the old picture before opening the new one. The history goes first, because shelf->open()
// releases the old full-size art. If the art cannot be opened, the method returns before
// open_index or any panel changes.
void Apps::btn_play(int index_pic) {
  if (index_pic < 0 || index_pic >= int(pic.size()) || !pic[std::size_t(index_pic)]) return;
  close_finished();
  if (history) history->leave();
  // The picture's full-size art is read now; the one open before lets go of its own.
  auto* shelf = object().get_component<Picture_Shelf>();
  if (shelf && !shelf->open(std::size_t(index_pic))) return;
  show_ads_Interstitial();
  // Every picture object is switched off before the chosen one is switched on, so just one shows
  // on the stage.
  for (auto& p : pic) {
    if (p) p->object().set_active(false);
  }
  open_index = index_pic;
  Pic& chosen = *pic[std::size_t(index_pic)];
  chosen.object().set_active(true);
  if (tolvek) tolvek->play_sound_click();
  show(panel_play, true);
  show(panel_home, false);
  show(obj_pic, true);
  // Comes last, when the chosen object and the painting panel are already active.
  if (paint) paint->on_load(chosen);
}

// The history leaves while the full-size art is still loaded; only then does the shelf close it.
// open_index keeps its value here.
void Apps::btn_back_home() {
  close_finished();
  if (history) history->leave();
  // Home shows thumbnails only: the picture's full-size art goes until it opens again.
  if (auto* shelf = object().get_component<Picture_Shelf>()) shelf->close();
  show_ads_Interstitial();
  if (tolvek) tolvek->play_sound_click();
  show(panel_play, false);
  show(panel_home, true);
  show(obj_pic, false);
}

// Without a preference store the level still rises, but only until the program ends.
void Apps::add_level() {
  ++level;
  if (platform::PrefStore* prefs = scene().services().prefs) prefs->set_int(kLevelKey, level);
  show_level();
  if (tolvek::Tolvek* hub = tolvek.get()) {
    hub->play_vibrate();  // a finished picture is felt on the controller too
    if (tolvek::Tolvek_game* game = hub->game.get()) game->update_scores_player(level, 0);
  }
}

// Closes an earlier window first, so at most one is tracked. It shows the current level, so
// add_level() has to run before it for the new one to appear.
void Apps::show_finished() {
  close_finished();
  tolvek::Tolvek* hub = tolvek.get();
  auto* window = hub ? tolvek::open_window<Finish_Window>(*hub, finish_window_template, "finish window") : nullptr;
  if (!window) return;
  window->object().set_name("Window Finished");
  finish_window_ = window;
  window->load(level);
  tolvek::hand_window_to_console(*hub, window->UI.get());
}

// Does nothing when no window is open, so callers need not ask first.
void Apps::close_finished() {
  if (Finish_Window* window = finish_window_.get()) window->close();
  finish_window_ = nullptr;
}

// Gives next_picture() two tables by picture index: which slots hold a picture and which pictures
// are finished. With open_index still -1 there is no place to go on from, and the player goes
// home.
void Apps::btn_next_picture() {
  std::vector<bool> can_open(pic.size()), done(pic.size());
  for (std::size_t i = 0; i < pic.size(); ++i) {
    can_open[i] = bool(pic[i]);
    done[i] = history && history->finished(i);
  }
  const auto next = open_index >= 0 ? next_picture(std::size_t(open_index), can_open, done) : std::nullopt;
  if (next) {
    btn_play(int(*next));
  } else {
    btn_back_home();
  }
}

}  // namespace colouring
