/*
 * Keeps the portrait or the landscape elements shown to match the screen. The start picks a set
 * from the screen size if is_load_on_start is set, then hands over to a polling task. Each poll
 * compares the size first and the orientation second, so a new portrait or landscape reading
 * overrides what the size chose.
 */
#include "framework/net/orientation_watcher.h"

#include "platform/ui/scene.h"

namespace tolvek {

using platform::DeviceOrientation;

namespace {
void show_all(std::vector<platform::Ref<platform::UiObject>>& objs, bool shown) {
  for (auto& o : objs) {
    if (o) o->set_active(shown);
  }
}
}  // namespace

platform::ScreenSize Tolvek_DeviceOrientationChange::screen() const {
  const platform::Device* device = scene().services().device;
  return device ? device->screen_size() : platform::ScreenSize{};
}

void Tolvek_DeviceOrientationChange::start() {
  if (is_load_on_start) check_show_emp_by_resolution();
  tasks().start(CheckForChange());
}

void Tolvek_DeviceOrientationChange::check_show_emp_by_resolution() {
  const platform::ScreenSize s = screen();
  // A 1920x1080 screen has 1080 < 1920 and so gets the landscape set.
  if (s.height < s.width) {
    act_Landscape();
  } else {
    act_portrait();  // a square screen counts as portrait
  }
}

void Tolvek_DeviceOrientationChange::act_portrait() {
  show_all(emp_portrait, true);
  show_all(emp_Landscape, false);
  is_portrait = true;
}

void Tolvek_DeviceOrientationChange::act_Landscape() {
  show_all(emp_portrait, false);
  show_all(emp_Landscape, true);
  is_portrait = false;
}

platform::FrameTask Tolvek_DeviceOrientationChange::CheckForChange() {
  const platform::Device* device = scene().services().device;
  if (!device) co_return;
  // Both values are seeded before the loop, so its first pass finds no change to report.
  resolution = {float(device->screen_size().width), float(device->screen_size().height)};
  orientation = device->orientation();
  while (isAlive) {
    const platform::ScreenSize s = device->screen_size();
    if (float(s.width) != resolution.width || float(s.height) != resolution.height) {
      resolution = {float(s.width), float(s.height)};
      if (OnResolutionChange) OnResolutionChange();
      check_show_emp_by_resolution();
    }
    const DeviceOrientation now = device->orientation();
    // A device lying flat or without a reading keeps the last orientation, so returning to that
    // one fires nothing.
    const bool ignored = now == DeviceOrientation::Unknown || now == DeviceOrientation::FaceUp ||
                         now == DeviceOrientation::FaceDown;
    if (!ignored && now != orientation) {
      orientation = now;
      if (OnOrientationChange) OnOrientationChange();
      // Other orientations are recorded and reported, but leave the shown set as it is.
      if (now == DeviceOrientation::Portrait) act_portrait();
      if (now == DeviceOrientation::LandscapeLeft || now == DeviceOrientation::LandscapeRight) act_Landscape();
    }
    co_await platform::wait_seconds(CheckDelay);
  }
}

}  // namespace tolvek
