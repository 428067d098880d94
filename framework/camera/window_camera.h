#pragma once
// The camera window: a live preview of one camera, switching between the front and back cameras,
// a quarter turn and a mirror of the photo, which the preview shows as the photo will be stored,
// and the button to the photo list. The window owns its feed from load() until close(); every way
// out stops it.
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/hub/tolvek_ui.h"
#include "platform/interfaces/audio_source.h"
#include "platform/interfaces/camera.h"
#include "platform/widgets/image_widget.h"
#include "platform/widgets/text_label.h"

namespace tolvek {

class Tolvek;
using PhotoCallback = std::function<void(const platform::Image& photo)>;

class Tolvek_Window_Camera : public platform::ComponentOf<Tolvek_Window_Camera, platform::Behaviour> {
 public:
  platform::Ref<Tolvek_UI> UI;
  platform::Ref<platform::ImageWidget> preview_photo;
  platform::Ref<platform::AudioSource> sound_camera;
  platform::Ref<platform::UiObject> btn_photo_libary;
  // Says over the preview that the camera gives no picture, or went away.
  platform::Ref<platform::TextLabel> txt_camera_state;
  bool isFrontFacing = false;
  bool isCameraRotation = false;
  bool isCameraMirror = false;

  void load(Tolvek& hub);
  void check_show_btn_libary();
  void load_device_camera();
  void update(float dt) override;

  void btn_take_photo_camera();
  void btn_show_list_photo();
  void act_done_select_photo_in_list(const platform::Image& photo);
  void btn_rotate_camera_photo();
  void btn_rotation_camera_photo();
  void btn_mirror_camera_photo();
  void close();
  void set_act_after_take_photo(PhotoCallback act) { act_after_take_photo = std::move(act); }

  // The feed shown, null after close().
  const platform::CameraFeed* feed() const { return tex.get(); }
  void on_destroy() override { stop_feed(); }

  void visit_refs(platform::RefVisitor& v) override {
    v(UI, preview_photo, sound_camera, btn_photo_libary, txt_camera_state);
  }

 private:
  void stop_feed();
  void TakePhoto();
  // Shows the preview while the feed has a picture, the message about it otherwise.
  void show_feed_state(platform::FeedState state);
  // Shows the feed's current frame as the photo taken now would store it.
  void show_preview();

  Tolvek* tolvek = nullptr;
  std::shared_ptr<platform::CameraFeed> tex;
  int leng_img_photo = 0;
  PhotoCallback act_after_take_photo;
  platform::FeedState feed_state = platform::FeedState::Showing;
  // The frame, and its version, that the turned or mirrored preview was made from.
  std::shared_ptr<const platform::Image> preview_frame;
  std::uint64_t preview_version = 0;
};

}  // namespace tolvek
