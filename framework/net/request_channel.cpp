// The request channel to the framework's server: forms with the common fields, covered and unseen
// requests, the timer utility, and the connectivity test at start.
#include <charconv>

#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "framework/hub/window_loading.h"
#include "framework/hub/window_msg.h"
#include "framework/lang/localized.h"
#include "framework/net/lost_internet.h"
#include "framework/net/post_request.h"
#include "framework/net/server_watch.h"
#include "platform/interfaces/device.h"
#include "platform/net/http_client.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace tolvek {

using platform::FrameTask;
using platform::HttpResult;
using platform::PostForm;

namespace {

std::string body_text(const HttpResult& r) { return std::string(r.body.begin(), r.body.end()); }

// What a request that was not sent because the server cannot be reached fails with.
constexpr const char* kOfflineError = "offline: the server cannot be reached";
// Any answer of the server's shows it is there; its body is not needed.
constexpr std::size_t kProbeBodyBytes = 4096;
constexpr double kProbeSeconds = 3.0;
constexpr double kProbeStepSeconds = 0.1;

// A float in its shortest form: 1 as "1", 0.3 as "0.3".
std::string number_text(float v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

}  // namespace

void Tolvek::set_url_from_host() {
  url = host_app == Host::Localhost ? "http://127.0.0.1:" + std::to_string(localhost_port) : url_tolvekstore;
}

PostForm Tolvek::frm_act(const std::string& func) {
  debug_line("Send Post:" + func);
  const platform::Services& s = scene().services();
  PostForm form;
  form.add_field("function", func);
  form.add_field("lang", s.prefs ? s.prefs->get_string(pref_keys::lang, "en") : "en");
  form.add_field("lang_name", s.prefs ? s.prefs->get_string(pref_keys::lang_name, "English") : "English");
  form.add_field("lang_sys", s.device ? s.device->system_language() : "Unknown");
  form.add_field("id_device", s.device ? s.device->device_id() : "");
  form.add_field("os", s_os);
  form.add_field("store", s_store);
  return form;
}

FrameTask post_and_wait(platform::HttpClient* http, std::string url, PostForm form, HttpResult* out) {
  if (!http) {
    out->error = "No HTTP client on this platform";
    co_return;
  }
  auto request = http->post(url, form, kMaxServerReplyBytes);
  co_await request->wait();
  *out = request->result();
}

FrameTask Tolvek::act_send(PostForm frm_send, TextCallback done_func, TextCallback fail_func) {
  // The loading window this request runs under: the one just opened for it. Each covered request
  // closes its own window, so overlapping requests never close each other's.
  platform::Ref<Tolvek_Window_Loading> own_loading = loading;
  HttpResult result;
  co_await post_and_wait(scene().services().http, get_url(), std::move(frm_send), &result);
  note_server_answer(result);
  if (own_loading) own_loading->close();
  if (result.success) {
    const std::string text = body_text(result);
    debug_line("Server response:" + text);
    if (done_func) done_func(text);
    co_return;
  }
  // What the caller shows from its stored copy goes under the message, which says why.
  if (fail_func) fail_func(result.error);
  if (check_lost_server && !is_server_answering) {
    show_msg_server_unreachable();
  } else if (model_app == ModelApp::Develope) {
    show_msg(localized(scene(), "error", "Error"), result.error, Msg_Icon::Error);
  }
}

void Tolvek::send(PostForm frm, TextCallback done_func, TextCallback fail_func) {
  if (check_lost_server && is_offline()) {
    // No loading window that can only fail: the caller falls back to what it has stored, and the
    // player is told why.
    if (fail_func) fail_func(kOfflineError);
    show_msg_server_unreachable();
    return;
  }
  show_loading(act_send(std::move(frm), std::move(done_func), std::move(fail_func)));
}

FrameTask Tolvek::act_send_hide(PostForm frm_send, TextCallback done_func, TextCallback error_func) {
  HttpResult result;
  co_await post_and_wait(scene().services().http, get_url(), std::move(frm_send), &result);
  note_server_answer(result);
  if (result.success) {
    const std::string text = body_text(result);
    debug_line("Send hide server response:" + text);
    if (done_func) done_func(text);
  } else if (error_func) {
    error_func(result.error);
  }
}

void Tolvek::send_hide(PostForm frm, TextCallback done_func, TextCallback error_func) {
  tasks().start(act_send_hide(std::move(frm), std::move(done_func), std::move(error_func)));
}

FrameTask Tolvek::act_try_connect(float timer, Action act_func) {
  co_await platform::wait_seconds(timer);
  if (act_func) act_func();
}

void Tolvek::delay_function(float timer, Action act_func) {
  debug_line("Delay function " + number_text(timer) + "s");
  tasks().start(act_try_connect(timer, std::move(act_func)));
}

void Tolvek::stop_all_act() {
  debug_line("Stop all act: every task running on the hub stops");
  tasks().stop_all();
}

void Tolvek::show_msg_server_unreachable() {
  show_msg(localized(scene(), "lost_connect", "No Internet connection"),
           localized(scene(), "offline_request", "The server cannot be reached just now. Please try again in a little while."),
           Msg_Icon::Error);
}

bool Tolvek::is_offline() {
  const platform::Device* device = scene().services().device;
  const bool network = device && device->reachability() != platform::NetworkReachability::NotReachable;
  is_online_internet = network && (!check_lost_server || is_server_answering);
  return !is_online_internet;
}

FrameTask Tolvek::probe_server() {
  const platform::Device* device = scene().services().device;
  platform::HttpClient* http = scene().services().http;
  if (!check_lost_server || !http || !device || device->reachability() == platform::NetworkReachability::NotReachable)
    co_return;
  auto request = http->get(get_url_host() + "/", kProbeBodyBytes);
  // A server that takes the connection and never answers is as good as gone.
  for (double waited = 0; !request->done() && waited < kProbeSeconds; waited += kProbeStepSeconds)
    co_await platform::wait_seconds(kProbeStepSeconds);
  request->abort();
  is_server_answering = request->result().status != 0;
}

void Tolvek::note_server_answer(const HttpResult& result) {
  if (!check_lost_server) return;
  const bool was_answering = is_server_answering;
  is_server_answering = result.status != 0;
  show_server_change(was_answering);
}

void Tolvek::show_server_change(bool was_answering) {
  if (is_server_answering == was_answering) return;
  if (!is_server_answering) {
    show_lost_connection(false);
  } else if (Tolvek_lost_internet* watcher = tolvek_lost_internet.get(); watcher && !is_offline()) {
    watcher->tasks().stop_all();
    watcher->set_model_by_status_internet(false);
  }
}

// A server that does not answer is told by the offline set alone: the app still works with what
// it has stored, and a message in front of it at every start would only be in the way.
FrameTask Tolvek::act_check_server() {
  co_await probe_server();
  if (is_offline()) show_lost_connection(false);
}

void Tolvek::check_connect_internet() {
  const bool offline = is_offline();
  if (offline) {
    show_lost_connection(true);
  } else if (Tolvek_lost_internet* watcher = tolvek_lost_internet.get()) {
    watcher->set_model_by_status_internet(false);
  }
  if (!offline && check_lost_server) tasks().start(act_check_server());
  if (check_lost_server) {
    Tolvek_server_watch* poll = object().get_component<Tolvek_server_watch>();
    (poll ? *poll : object().add_component<Tolvek_server_watch>()).watch(*this);
  }
}

void Tolvek::show_lost_connection(bool tell) {
  Tolvek_lost_internet* watcher = tolvek_lost_internet.get();
  if (tell) {
    Tolvek_Window_Msg* msg = create_msg();
    msg_lost_interne = msg;
    if (msg) {
      msg->set_title(localized(scene(), "lost_connect", "No Internet connection"));
      msg->set_msg(localized(scene(), "lost_connect_msg",
                             "The app cannot reach the Internet. Please check your network connection."));
      msg->set_icon_customer(icon_lost_internet);
      msg->add_btn_msg(localized(scene(), "lost_connect_try", "Try again"),
                       [this] { act_try_connect_internet(); });
    }
  }
  if (!watcher) return;
  watcher->tolvek = this;
  if (watcher->tasks().running_count() == 0) watcher->try_connect();  // one retry loop at a time
  watcher->set_model_by_status_internet(true);
}

void Tolvek::act_try_connect_internet() {
  if (Tolvek_Window_Msg* msg = msg_lost_interne.get()) msg->close();
}

}  // namespace tolvek
