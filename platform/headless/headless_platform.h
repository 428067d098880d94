#pragma once
// Every platform service in its headless form, rooted at one folder (a test's temp dir): real
// preference store, data folder, credential file and HTTP client; scripted device, input, audio,
// camera and ad SDKs. attach() wires them into a scene and its frame loop.
#include <filesystem>
#include <memory>

#include "platform/store/credential_store.h"
#include "platform/store/data_folder.h"
#include "platform/ui/frame_loop.h"
#include "platform/headless/headless_ads.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_camera.h"
#include "platform/headless/headless_device.h"
#include "platform/headless/headless_input.h"
#include "platform/net/http_client.h"
#include "platform/store/pref_store.h"

namespace platform {

class HeadlessPlatform {
 public:
  explicit HeadlessPlatform(const std::filesystem::path& root, const Clock& clock);

  // Fills in the scene's services and adds the per-frame hooks to the loop.
  void attach(Scene& scene, FrameLoop& loop);

  HeadlessDevice device;
  HeadlessInput input;
  HeadlessAudio audio;
  HeadlessCamera camera;
  HttpClient http;
  PrefStore prefs;
  DataFolder data;
  FileCredentialStore credentials;
  ScriptedMobileAds mobile_ads;
  ScriptedVideoAds video_ads;
  int screenshots = 0;  // captures asked for
};

}  // namespace platform
