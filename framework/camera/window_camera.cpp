/*
 * Runs one camera feed, shows it as a live preview and turns its current frame into the stored
 * photo. load() opens the feed, update() follows its state and frames, and the turn and mirror
 * flags go through the same image code for preview and capture. A photo taken here or picked from
 * the list goes to the caller's action, and then the window closes. Closing drops the feed, so
 * methods that can run later test for it first.
 */
#include "framework/camera/window_camera.h"

#include <string>

#include "framework/camera/image_rotator.h"
#include "framework/camera/tolvek_camera.h"
#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "framework/lang/localized.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace tolvek {

void Tolvek_Window_Camera::load(Tolvek& hub) {
  tolvek = &hub;
  check_show_btn_libary();
  load_device_camera();
}

// Reads the count from the store each time, since Tolvek_camera::add_photo updates it there.
// TakePhoto calls this again after storing a photo.
void Tolvek_Window_Camera::check_show_btn_libary() {
  const platform::PrefStore* prefs = scene().services().prefs;
  leng_img_photo = prefs ? static_cast<int>(prefs->get_int(pref_keys::photo_count, 0)) : 0;
  if (btn_photo_libary) btn_photo_libary->set_active(leng_img_photo > 0);
}

void Tolvek_Window_Camera::load_device_camera() {
  platform::Camera* camera = scene().services().camera;
  if (!camera) return;
  std::string name;
  // The loop does not stop at a match, so the last device facing the wanted way is used. With no
  // match, open_feed gets an empty name.
  for (const platform::CameraDevice& device : camera->devices()) {
    if (device.is_front_facing == isFrontFacing) name = device.name;
  }
  tex = camera->open_feed(name);
  tex->start();
  // update() reacts only to a change of state, so the starting state has to be shown here.
  show_feed_state(tex->state());
  if (preview_photo) preview_photo->color = {1, 1, 1, 1};
  show_preview();
}

// The real frame size is known only once the feed runs, and a device may change it.
void Tolvek_Window_Camera::update(float) {
  if (!tex) return;
  if (tex->state() != feed_state) show_feed_state(tex->state());
  show_preview();
}

// The preview is the photo itself, turned and flipped by the same code as the capture: turning or
// flipping the widget would show the whole frame upright in portrait where the photo keeps the
// frame's shape and loses the corners, and would apply the two in the other order.
void Tolvek_Window_Camera::show_preview() {
  if (!tex || !preview_photo) return;
  const auto frame = tex->current_frame();
  if (!isCameraRotation && !isCameraMirror) {
    // The feed writes its frames into this image: shown as it is, it is live.
    if (!preview_photo->picture || preview_photo->picture->image != frame) {
      preview_photo->picture = platform::make_picture(frame);
    }
    // Forgetting the frame makes the next turned or mirrored preview build afresh, even if frame
    // and version are the same as last time.
    preview_frame.reset();
  } else if (frame != preview_frame || frame->version() != preview_version) {
    preview_photo->picture = platform::make_picture(turned_and_mirrored(*frame, isCameraRotation, isCameraMirror));
    preview_frame = frame;
    preview_version = frame->version();
  }
  preview_photo->object().rect_transform().size_delta = {float(tex->width()), float(tex->height())};
}

// Exactly one of preview and message is active. A state other than the two with a text of their
// own leaves the previous wording in place.
void Tolvek_Window_Camera::show_feed_state(platform::FeedState state) {
  feed_state = state;
  if (preview_photo) preview_photo->object().set_active(state == platform::FeedState::Showing);
  if (!txt_camera_state) return;
  txt_camera_state->object().set_active(state != platform::FeedState::Showing);
  if (state == platform::FeedState::NoPicture) {
    txt_camera_state->text = localized(scene(), "camera_no_picture",
                                         "The camera sends no picture. Check that it is connected and not used by another program.");
  } else if (state == platform::FeedState::Lost) {
    txt_camera_state->text = localized(scene(), "camera_lost", "The camera was disconnected.");
  }
}

void Tolvek_Window_Camera::btn_take_photo_camera() {
  if (!tex) return;
  if (sound_camera) sound_camera->play();
  platform::Ref<Tolvek_Window_Camera> self(this);
  // The window is passed as a parameter, not captured, because the coroutine keeps its parameters
  // while the temporary lambda and its captures are gone after the first wait. It is tested after
  // each wait, as the window can be destroyed while the sound plays.
  tasks().start([](platform::Ref<Tolvek_Window_Camera> window) -> platform::FrameTask {
    while (window && window->sound_camera && window->sound_camera->is_playing()) co_await platform::end_of_frame();
    if (window) window->TakePhoto();
  }(self));
}

void Tolvek_Window_Camera::TakePhoto() {
  // The window may have been closed during the shutter sound. A second press during the sound also
  // ends here, because the first capture closes the window and drops the feed.
  if (!tex) return;
  const auto photo = turned_and_mirrored(*tex->current_frame(), isCameraRotation, isCameraMirror);
  if (tolvek) {
    // Storing is separate from delivering: if the hub's camera service is of another type, or the
    // write fails, the action below still gets the photo.
    if (auto* camera = dynamic_cast<Tolvek_camera*>(tolvek->camera_pro.get())) camera->add_photo(*photo);
  }
  check_show_btn_libary();
  if (act_after_take_photo) act_after_take_photo(*photo);
  close();
}

void Tolvek_Window_Camera::btn_show_list_photo() {
  auto* camera = tolvek ? dynamic_cast<Tolvek_camera*>(tolvek->camera_pro.get()) : nullptr;
  if (!camera) return;
  platform::Ref<Tolvek_Window_Camera> self(this);
  camera->show_list_img([self](const platform::Image& photo) {
    if (self) self->act_done_select_photo_in_list(photo);
  });
}

void Tolvek_Window_Camera::act_done_select_photo_in_list(const platform::Image& photo) {
  // The action is taken out before it runs, so it cannot run a second time from this window. A
  // moved-from std::function has an unspecified value, hence the explicit null.
  PhotoCallback act = std::move(act_after_take_photo);
  act_after_take_photo = nullptr;
  if (act) act(photo);
  close();
}

void Tolvek_Window_Camera::btn_rotate_camera_photo() {
  // The running feed is stopped before the other camera is opened, so the two are not held at
  // once.
  stop_feed();
  isFrontFacing = !isFrontFacing;
  load_device_camera();
}

void Tolvek_Window_Camera::btn_rotation_camera_photo() {
  isCameraRotation = !isCameraRotation;
  // The frame and its version may not have changed since the last preview, and without this reset
  // show_preview would keep the picture made with the old flags.
  preview_frame.reset();
  show_preview();
}

void Tolvek_Window_Camera::btn_mirror_camera_photo() {
  isCameraMirror = !isCameraMirror;
  preview_frame.reset();
  show_preview();
}

// Does nothing when there is no feed, so on_destroy can follow close().
void Tolvek_Window_Camera::stop_feed() {
  if (tex) tex->stop();
  tex.reset();
}

void Tolvek_Window_Camera::close() {
  stop_feed();
  if (UI) UI->close();
}

}  // namespace tolvek
