#pragma once
// The camera service: the photo list in the preference store. Every photo taken gets the next
// slot; a deleted photo leaves its slot empty, and the slot count never goes down, so slot
// numbers stay the photos' names.
#include <memory>
#include <string>
#include <vector>

#include "framework/hub/tolvek_service.h"
#include "platform/image/image.h"

namespace tolvek {

class Tolvek_camera : public platform::ComponentOf<Tolvek_camera, Tolvek_service> {
 public:
  void load(Tolvek& hub) override;

  // Stores the photo in the next slot with the local date and time of the capture.
  void add_photo(const platform::Image& photo_Texture);
  // Empties the slot; the count stays.
  void delete_photo(int index_photo);
  // The slots that hold a photo, in order.
  std::vector<int> photo_slots() const;
  // The photo of a slot; null (logged) when the slot is empty or does not decode.
  std::shared_ptr<platform::Image> photo_at(int index_photo) const;
  int get_leng_img_photo() const { return leng_img_photo; }

 private:
  Tolvek* tolvek = nullptr;
  int leng_img_photo = 0;
};

}  // namespace tolvek
