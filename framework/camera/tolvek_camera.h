#pragma once
// The camera service: the photo list in the preference store. Every photo taken gets the next
// slot; a deleted photo leaves its slot empty, and the slot count never goes down, so slot
// numbers stay the photos' names.
#include <memory>
#include <string>
#include <vector>

#include "framework/camera/window_camera.h"
#include "framework/hub/tolvek_service.h"
#include "platform/image/image.h"
#include "platform/ui/ui_object.h"

namespace tolvek {

class Tolvek_Box;
class Tolvek_Window_Photoshop;

class Tolvek_camera : public platform::ComponentOf<Tolvek_camera, Tolvek_service> {
 public:
  platform::Template window_camera_template;
  platform::Template window_photoshop_template;
  // One cell of the photo grid (a box item with room for its small buttons).
  platform::Template item_list_img_template;
  // Set by an app that can use a photo: the photo editor then offers "Colour this photo", which
  // hands it the photo as edited.
  PhotoCallback act_colour_photo;

  void load(Tolvek& hub) override;
  // Opens the camera window; null (logged) when the scene gave none.
  Tolvek_Window_Camera* show_camera();
  // The same, and the photo taken goes to `act_after_take_photo`.
  Tolvek_Window_Camera* show_camera(PhotoCallback act_after_take_photo);

  // The grid of stored photos: each cell picks its photo, or deletes it. A slot that does not
  // decode is skipped (logged).
  void show_list_img(PhotoCallback act_after_take_photo);
  // Opens the photo of a slot in the photo editor; what its Save keeps replaces that photo.
  void act_show_photo_in_list(int index_photo);
  // The photo editor showing `photo`; null (logged) when the scene gave no editor.
  Tolvek_Window_Photoshop* show_photoshop(const platform::Image& photo);
  void act_select_photo_in_list(const PhotoCallback& act_after_take_photo, int index_photo);
  void act_delete_photo_in_list(platform::UiObject& obj, int index_photo);

  // Stores the photo in the next slot with the local date and time of the capture.
  void add_photo(const platform::Image& photo_Texture);
  // Puts `photo` in place of the photo of a slot, capture time kept, and in its cell of the open
  // photo list; a slot emptied meanwhile gets it as a new photo instead.
  void replace_photo(int index_photo, const platform::Image& photo);
  // Empties the slot; the count stays.
  void delete_photo(int index_photo);
  // The slots that hold a photo, in order.
  std::vector<int> photo_slots() const;
  // The photo of a slot; null (logged) when the slot is empty or does not decode.
  std::shared_ptr<platform::Image> photo_at(int index_photo) const;
  int get_leng_img_photo() const { return leng_img_photo; }

  void visit_refs(platform::RefVisitor& v) override { v(window_camera_template, window_photoshop_template, item_list_img_template, box_grid_list_photo); }

 private:
  Tolvek* tolvek = nullptr;
  platform::Ref<Tolvek_Box> box_grid_list_photo;
  int leng_img_photo = 0;
};

}  // namespace tolvek
