/*
 * Builds the services under one root folder and connects them to a scene: pointers for the scene
 * to call, and two loop hooks that move input, HTTP and ads along each frame.
 */
#include "platform/headless/headless_platform.h"

namespace platform {

HeadlessPlatform::HeadlessPlatform(const std::filesystem::path& root, const Clock& clock)
    : audio(clock),
      http(HttpTimeouts{std::chrono::milliseconds(15'000), std::chrono::milliseconds(0)}),
      prefs(root / "prefs.sqlite"),
      data(root / "data"),
      credentials(root / "credentials") {}

void HeadlessPlatform::attach(Scene& scene, FrameLoop& loop) {
  Services& s = scene.services();
  // The scene receives raw pointers and the hooks capture this, so the platform must stay in place
  // while either is in use.
  s.device = &device;
  s.input = &input;
  s.audio = &audio;
  s.camera = &camera;
  s.http = &http;
  s.prefs = &prefs;
  s.data = &data;
  s.credentials = &credentials;
  s.mobile_ads = &mobile_ads;
  s.video_ads = &video_ads;
  s.capture_screen = [this](const std::string&) {
    ++screenshots;
    return false;  // nothing is drawn without a renderer
  };
  loop.add_input_hook([this] { input.begin_frame(); });
  loop.add_service_hook([this] {
    http.pump();
    mobile_ads.deliver_pending();
    video_ads.deliver_pending();
  });
}

}  // namespace platform
