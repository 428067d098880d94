// The hub's audio download: a track fetched under the loading window, whose bar follows the
// transfer.
#include "framework/hub/tolvek.h"
#include "framework/hub/window_loading.h"
#include "platform/net/http_client.h"
#include "platform/ui/scene.h"

namespace tolvek {

platform::FrameTask Tolvek::get_mp3_form_url(std::string url, Mp3Callback act_done, Action act_fail) {
  // The window this download runs under: the one just opened for it (as with a covered request).
  platform::Ref<Tolvek_Window_Loading> own_loading = loading;
  const platform::Services& s = scene().services();
  Mp3Download download;
  std::string failure = "no HTTP client on this platform";
  if (s.http) {
    auto request = s.http->get(url, kMaxTrackBytes);
    while (!request->done()) {
      if (Tolvek_Window_Loading* l = own_loading.get(); l && l->slider_loading)
        l->slider_loading->set_value(float(request->progress()));
      co_await platform::next_frame();
    }
    const platform::HttpResult& result = request->result();
    failure = result.error;
    if (result.success) {
      download.bytes = result.body;
      download.clip = s.audio ? s.audio->clip_from_bytes(download.bytes) : nullptr;
      if (!download.clip) failure = s.audio ? "not audio that can be played" : "no audio on this platform";
    }
  }
  if (own_loading) own_loading->close();
  if (download.clip) {
    if (act_done) act_done(download);
  } else {
    log_failure("Track " + url + " did not load: " + failure);
    if (act_fail) act_fail();
  }
}

Tolvek_Window_Loading* Tolvek::get_mp3(const std::string& url, Mp3Callback act_done, Action act_fail) {
  return show_loading_with_process_bar(get_mp3_form_url(url, std::move(act_done), std::move(act_fail)));
}

}  // namespace tolvek
