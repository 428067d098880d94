#pragma once
// A whole headless app for tests: a scene in a temp folder, its frame driver on a simulated clock,
// and every platform service attached.
#include "platform/headless/headless_driver.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

struct HeadlessApp {
  explicit HeadlessApp(platform::Vec2 screen = {1280, 720}, double frame_dt = 1.0 / 60.0)
      : scene(screen), driver(scene, frame_dt), platform(dir.path(), scene.game_clock()) {
    platform.attach(scene, driver.loop());
    face_device(screen);
  }

  // The window resized, as the desktop reports it: the device's screen follows the scene's, and a
  // screen wider than tall lies in landscape.
  void resize(platform::Vec2 screen) {
    scene.set_screen_size(screen);
    face_device(screen);
  }

  // Steps frames until `done` holds or `max_frames` ran; real transfers on loopback need a few
  // milliseconds of wall time, so each frame also waits briefly for HTTP activity.
  template <class Pred>
  bool step_until(Pred done, int max_frames = 2000) {
    for (int i = 0; i < max_frames && !done(); ++i) {
      platform.http.wait_for_activity(5);
      driver.step();
    }
    return done();
  }

  TempDir dir;
  platform::Scene scene;
  platform::HeadlessDriver driver;
  platform::HeadlessPlatform platform;

 private:
  void face_device(platform::Vec2 screen) {
    platform.device.set_screen_size({int(screen.x), int(screen.y)});
    platform.device.set_orientation(screen.x > screen.y ? platform::DeviceOrientation::LandscapeLeft
                                                        : platform::DeviceOrientation::Portrait);
  }
};

}  // namespace testsupport
