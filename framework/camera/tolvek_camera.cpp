/*
 * Keeps photos in numbered slots of the preference store and opens the camera window, the photo
 * grid and the photo editor over them. The slot number ties it together: it completes the store
 * keys, names the grid cell and is captured by the cell's button actions. A photo enters through
 * add_photo, comes back decoded through photo_at, and an edit saved in the editor returns to its
 * slot through replace_photo. load() has to run first, since it supplies the hub and the stored
 * slot count.
 */
#include "framework/camera/tolvek_camera.h"

#include <cstdio>

#include "framework/camera/window_photoshop.h"
#include "framework/gamepad/tolvek_game.h"
#include "framework/hub/box.h"
#include "framework/hub/pref_keys.h"
#include "framework/lang/localized.h"
#include "framework/user/tolvek_user.h"
#include "framework/hub/tolvek.h"
#include "platform/interfaces/device.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace tolvek {

namespace {
std::string slot_key(std::string_view prefix, int i) { return std::string(prefix) + std::to_string(i); }

// Month, day and time are zero-padded, so day 5 is written 05 and a four-digit year gives 19
// characters, which fit the 32-byte buffer with their terminator. Without a device the text is
// empty, and add_photo stores that as the capture time.
std::string date_time_text(const platform::Device* device) {
  if (!device) return "";
  const platform::LocalDateTime t = device->local_date_time();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}
}  // namespace

void Tolvek_camera::load(Tolvek& hub) {
  tolvek = &hub;
  const platform::PrefStore* prefs = scene().services().prefs;
  leng_img_photo = prefs ? static_cast<int>(prefs->get_int(pref_keys::photo_count, 0)) : 0;
}

Tolvek_Window_Camera* Tolvek_camera::show_camera() {
  if (!tolvek) return nullptr;
  auto* window = open_window<Tolvek_Window_Camera>(*tolvek, window_camera_template, "window_camera");
  if (!window) return nullptr;
  window->load(*tolvek);
  hand_window_to_console(*tolvek, window->UI.get());
  return window;
}

Tolvek_Window_Camera* Tolvek_camera::show_camera(PhotoCallback act_after_take_photo) {
  Tolvek_Window_Camera* window = show_camera();
  // Setting the action after the window has loaded is early enough: the window reads it only when
  // a photo is taken or picked from the list.
  if (window) window->set_act_after_take_photo(std::move(act_after_take_photo));
  return window;
}

void Tolvek_camera::show_list_img(PhotoCallback act_after_take_photo) {
  if (!tolvek) return;
  Tolvek_Box* box = tolvek->show_grid();
  if (!box) return;
  box_grid_list_photo = box;
  box->set_title(localized(scene(), "list_photo_camera", "Photos"));
  box->set_item_size({100, 130});
  const Tolvek_User* user = find_user(scene());
  // The button actions run long after this call returns, so they hold a reference they can test
  // instead of a bare this.
  platform::Ref<Tolvek_camera> self(this);
  // i is a slot number, not a position in the grid. With slot 1 emptied out of three, the loop
  // runs for 0 and 2, and the second cell acts on slot 2.
  for (int i : photo_slots()) {
    const auto photo = photo_at(i);
    if (!photo) continue;
    platform::UiObject* obj = box->add_item(item_list_img_template);
    Tolvek_Box_Item* cell = obj ? obj->get_component<Tolvek_Box_Item>() : nullptr;
    if (!cell) continue;
    // replace_photo finds the cell by this name to refresh its icon, so the two spellings must
    // stay the same.
    obj->set_name("photo_" + std::to_string(i));
    cell->set_icon(platform::make_picture(photo));
    cell->set_act([self, i] {
      if (self) self->act_show_photo_in_list(i);
    });
    if (Tolvek_Box_Btn_Item* pick = cell->create_item()) {
      if (user) pick->set_icon(user->icon_user_done);
      pick->set_color(tolvek->color_highlight);
      pick->set_act([self, act_after_take_photo, i] {
        if (self) self->act_select_photo_in_list(act_after_take_photo, i);
      });
    }
    if (Tolvek_Box_Btn_Item* remove = cell->create_item()) {
      remove->set_icon(tolvek->sp_icon_del_data);
      remove->set_color(tolvek->color_highlight);
      // This obj hides the outer one and refers to the cell's own object, which the action
      // destroys once the slot is emptied.
      platform::Ref<platform::UiObject> obj(&cell->object());
      remove->set_act([self, obj, i] {
        if (self && obj) self->act_delete_photo_in_list(*obj, i);
      });
    }
  }
  box->update_gamepad_cosonle_control();
}

// An edited photo replaces the one it was made from rather than joining the list as another: the
// player edits a photo to use it, and the cell they pick it from is the one they opened.
void Tolvek_camera::act_show_photo_in_list(int index_photo) {
  const auto photo = photo_at(index_photo);
  Tolvek_Window_Photoshop* editor = photo ? show_photoshop(*photo) : nullptr;
  if (!editor) return;
  platform::Ref<Tolvek_camera> self(this);
  // The slot number travels with the action, so a later save in the editor still reaches the slot
  // that was opened.
  editor->set_act_after_save([self, index_photo](const platform::Image& edited) {
    if (self) self->replace_photo(index_photo, edited);
  });
}

Tolvek_Window_Photoshop* Tolvek_camera::show_photoshop(const platform::Image& photo) {
  if (!tolvek) return nullptr;
  auto* window = open_window<Tolvek_Window_Photoshop>(*tolvek, window_photoshop_template, "window_photoshop");
  if (!window) return nullptr;
  if (window->UI) window->UI->set_theme(tolvek->color_highlight);
  window->show(photo);  // which hands its buttons to the console focus
  return window;
}

void Tolvek_camera::act_select_photo_in_list(const PhotoCallback& act_after_take_photo, int index_photo) {
  if (box_grid_list_photo) box_grid_list_photo->close();
  // The photo is read from the store, not from the grid, so it can still be fetched after the grid
  // has been closed.
  const auto photo = photo_at(index_photo);
  if (photo && act_after_take_photo) act_after_take_photo(*photo);
}

void Tolvek_camera::act_delete_photo_in_list(platform::UiObject& obj, int index_photo) {
  delete_photo(index_photo);
  obj.destroy();
}

void Tolvek_camera::add_photo(const platform::Image& photo_Texture) {
  platform::PrefStore* prefs = scene().services().prefs;
  if (!tolvek || !prefs) return;
  // The image is written first, and the time and count follow only if that worked. With a count of
  // 3 the photo goes to slot 3 and the count becomes 4; after a failed write the count stays 3 and
  // the next photo tries slot 3 again.
  if (!tolvek->get_tool().PrefStore_Save_image(slot_key(pref_keys::photo_prefix, leng_img_photo), photo_Texture)) {
    tolvek->log_failure("The photo could not be stored");
    return;
  }
  prefs->set_string(slot_key(pref_keys::photo_name_prefix, leng_img_photo), date_time_text(scene().services().device));
  ++leng_img_photo;
  // The count is written back at once because the camera window reads it from the store, not from
  // this object, to decide whether its list button shows.
  prefs->set_int(pref_keys::photo_count, leng_img_photo);
}

void Tolvek_camera::replace_photo(int index_photo, const platform::Image& photo) {
  platform::PrefStore* prefs = scene().services().prefs;
  if (!tolvek || !prefs) return;
  const std::string key = slot_key(pref_keys::photo_prefix, index_photo);
  // A negative number, one at or past the count, or a slot whose image text is empty cannot be
  // replaced, so the photo is appended. This covers a photo deleted from the grid while its editor
  // was still open.
  if (index_photo < 0 || index_photo >= leng_img_photo || prefs->get_string(key).empty()) return add_photo(photo);
  if (!tolvek->get_tool().PrefStore_Save_image(key, photo)) {
    tolvek->log_failure("The edited photo " + std::to_string(index_photo) + " could not be stored");
    return;
  }
  // The grid may have been closed since the editor opened. The stored photo is already replaced by
  // then, and only the icon update is skipped.
  platform::UiObject* cell = box_grid_list_photo && box_grid_list_photo->area_all_item
                                 ? box_grid_list_photo->area_all_item->find_child("photo_" + std::to_string(index_photo))
                                 : nullptr;
  if (Tolvek_Box_Item* item = cell ? cell->get_component<Tolvek_Box_Item>() : nullptr) {
    item->set_icon(platform::make_picture(std::make_shared<platform::Image>(photo)));
  }
}

void Tolvek_camera::delete_photo(int index_photo) {
  platform::PrefStore* prefs = scene().services().prefs;
  if (!prefs) return;
  prefs->delete_key(slot_key(pref_keys::photo_name_prefix, index_photo));
  prefs->delete_key(slot_key(pref_keys::photo_prefix, index_photo));
}

// Tests only that the slot holds some text and decodes nothing, so a listed slot can still give
// null from photo_at.
std::vector<int> Tolvek_camera::photo_slots() const {
  std::vector<int> slots;
  const platform::PrefStore* prefs = scene().services().prefs;
  if (!prefs) return slots;
  for (int i = 0; i < leng_img_photo; ++i) {
    if (!prefs->get_string(slot_key(pref_keys::photo_prefix, i)).empty()) slots.push_back(i);
  }
  return slots;
}

std::shared_ptr<platform::Image> Tolvek_camera::photo_at(int index_photo) const {
  if (!tolvek) return nullptr;
  auto photo = tolvek->get_tool().get_image_to_prefStore(slot_key(pref_keys::photo_prefix, index_photo));
  if (!photo) tolvek->log_failure("Photo " + std::to_string(index_photo) + " does not decode; skipped");
  return photo;
}

}  // namespace tolvek
