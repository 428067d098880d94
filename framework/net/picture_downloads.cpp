// Picture downloads: the download tasks of Tolvek_tool and the hub's four entry points, which start
// them on the hub.
#include "framework/hub/tolvek.h"
#include "framework/net/tolvek_tool.h"
#include "platform/net/http_client.h"
#include "platform/image/jpeg_codec.h"
#include "platform/image/png_codec.h"

namespace tolvek {

using platform::FrameTask;
using platform::Image;
using platform::ImageWidget;
using platform::Ref;

namespace {

struct Download {
  std::shared_ptr<Image> image;  // null on failure
  std::string error;
};

// Pictures come from servers: a body past this is no picture the app shows, and is not read on.
constexpr std::size_t kMaxPictureBytes = 8u << 20;

std::string not_loaded(const std::string& url, const std::string& reason) {
  return "Picture " + url + " did not load: " + reason;
}

// One GET of `url`, awaited and decoded; a body that is not a PNG or JPEG image is a failure too.
FrameTask download(platform::HttpClient* http, std::string url, Download* out) {
  if (!http) {
    out->error = not_loaded(url, "no HTTP client on this platform");
    co_return;
  }
  auto request = http->get(url, kMaxPictureBytes);
  co_await request->wait();
  const platform::HttpResult& result = request->result();
  if (!result.success) {
    out->error = not_loaded(url, result.error);
    co_return;
  }
  out->image = platform::decode_image(result.body);
  if (!out->image) out->error = not_loaded(url, "not a PNG or JPEG image");
}

void report(const LogCallback& log_error, const std::string& error) {
  if (log_error) log_error(error);
}

// Failures go to the hub's activity log and to the console, so that a player who started the game
// from a terminal sees why a picture is missing. The tasks run on the hub, so it outlives them.
LogCallback hub_log(Tolvek& hub) {
  return [&hub](const std::string& error) { hub.log_failure(error); };
}

}  // namespace

// Each task works on a copy of the tool: the task may outlive the object it was started from.

namespace {

// The three widget forms: download, show in the widget if it still exists, then keep the image
// the form's way. A failure only reports.
using KeepImage = std::function<void(const Tolvek_tool& tool, const Image& image)>;

FrameTask download_and_show(Tolvek_tool tool, platform::HttpClient* http, std::string url, Ref<ImageWidget> img,
                            LogCallback log_error, KeepImage keep) {
  Download d;
  co_await download(http, std::move(url), &d);
  if (!d.image) {
    report(log_error, d.error);
    co_return;
  }
  if (ImageWidget* widget = img.get()) tool.show_image_in(*widget, d.image);
  if (keep) keep(tool, *d.image);
}

}  // namespace

FrameTask Tolvek_tool::get_img_form_url(std::string url, Ref<ImageWidget> img, LogCallback log_error) const {
  return download_and_show(*this, http(), std::move(url), img, std::move(log_error), nullptr);
}

FrameTask Tolvek_tool::get_img_form_url_and_save_prefStore(std::string url, Ref<ImageWidget> img, std::string s_key,
                                                           LogCallback log_error) const {
  return download_and_show(*this, http(), std::move(url), img, std::move(log_error),
                           [s_key](const Tolvek_tool& tool, const Image& image) { tool.PrefStore_Save_image(s_key, image); });
}

FrameTask Tolvek_tool::get_img_form_url_and_save_file(std::string url, Ref<ImageWidget> img, std::string path_save,
                                                      LogCallback log_error) const {
  return download_and_show(*this, http(), std::move(url), img, std::move(log_error),
                           [path_save](const Tolvek_tool& tool, const Image& image) {
                             tool.save_file(path_save, platform::encode_png(image));
                           });
}

FrameTask Tolvek_tool::download_img_form_url(std::string url, ImageCallback act_download_img,
                                             LogCallback log_error) const {
  const Tolvek_tool tool = *this;
  Download d;
  co_await download(tool.http(), std::move(url), &d);
  if (!d.image) report(log_error, d.error);
  if (act_download_img) act_download_img(d.image);
}

// --- the hub's entry points -------------------------------------------------------------------

void Tolvek::get_img(const std::string& url, Ref<ImageWidget> img) {
  if (url.empty()) return;
  tasks().start(tool.get_img_form_url(url, img, hub_log(*this)));
}

void Tolvek::get_img_and_save_prefStore(const std::string& url, Ref<ImageWidget> img, const std::string& s_key) {
  if (url.empty()) return;
  tasks().start(tool.get_img_form_url_and_save_prefStore(url, img, s_key, hub_log(*this)));
}

void Tolvek::get_img_and_save_file(const std::string& url, Ref<ImageWidget> img, const std::string& path_save) {
  tasks().start(tool.get_img_form_url_and_save_file(url, img, path_save, hub_log(*this)));
}

void Tolvek::get_img(const std::string& url, ImageCallback act_download_img) {
  tasks().start(tool.download_img_form_url(url, std::move(act_download_img), hub_log(*this)));
}

}  // namespace tolvek
