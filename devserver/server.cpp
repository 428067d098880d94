#include "devserver/server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "devserver/context.h"
#include "devserver/db.h"
#include "devserver/log.h"
#include "devserver/media.h"
#include "devserver/migrations.h"
#include "devserver/seed.h"

namespace devserver {
namespace {

constexpr std::size_t kKeepAliveRequests = 1000;

// httplib routes by regular expression, so the path's own characters must match literally.
std::string regex_escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// The "function" of a request, for the log: a name made of a-z, 0-9 and "_", else "?".
std::string function_for_log(const httplib::Request& request) {
  std::string name;
  if (request.has_param("function")) name = request.get_param_value("function");
  else if (request.has_file("function")) name = request.get_file_value("function").content;
  if (name.empty()) return "-";
  if (name.size() > 40 || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") !=
                              std::string::npos) {
    return "?";
  }
  return name;
}

thread_local std::optional<std::chrono::steady_clock::time_point> request_start;
// Routed requests are logged by their handler, before the reply goes out; the server's logger
// covers the rest (requests refused while being read, unknown paths).
thread_local bool request_logged = false;

void apply(const Reply& reply, httplib::Response& response) {
  response.status = reply.status;
  response.set_content(reply.body, reply.content_type);
}

}  // namespace

Operations all_operations() {
  Operations operations;
  add_account_operations(operations);
  add_ranking_operations(operations);
  add_rating_operations(operations);
  add_language_operations(operations);
  add_catalogue_operations(operations);
  return operations;
}

struct DevServer::Impl {
  Options options;
  std::unique_ptr<Database> db;
  std::unique_ptr<Media> media;
  std::unique_ptr<Context> context;
  Operations operations = all_operations();
  httplib::Server http;
  std::thread thread;
  std::atomic<bool> listen_ended{false};
  int port = 0;

  bool prepare_storage();
  void add_routes();
  void answer_action(const httplib::Request& request, httplib::Response& response);
  void answer_media(const httplib::Request& request, httplib::Response& response);
  void log_request(const httplib::Request& request, const httplib::Response& response);
};

bool DevServer::Impl::prepare_storage() {
  db = Database::open(options.db_path);
  if (!db) return false;
  media = std::make_unique<Media>(media_dir_of(options));
  auto connection = db->lease();
  if (!connection || !migrate(*connection)) return false;
  return seed_if_new(*connection, options.seed_players) && make_missing_seed_media(*media);
}

void DevServer::Impl::add_routes() {
  const int threads = options.threads;
  http.new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(threads)); };
  http.set_payload_max_length(options.max_body_bytes);
  http.set_keep_alive_max_count(kKeepAliveRequests);
  // Headers and body go out in separate writes; without this each reply waits for a delayed ACK.
  http.set_tcp_nodelay(true);
  http.Post(regex_escaped(options.action_path),
            [this](const httplib::Request& rq, httplib::Response& rs) { answer_action(rq, rs); });
  http.Get(R"(/media/((?:flags|icons|avatars|music)/[a-z0-9_-]{1,64}\.(?:png|mp3)))",
           [this](const httplib::Request& rq, httplib::Response& rs) { answer_media(rq, rs); });
  http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    request_start = std::chrono::steady_clock::now();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (response.body.empty()) {
      const int status = response.status;
      apply(status_reply(false, status >= 500 ? msg::server_error : msg::bad_request, status),
            response);
    }
  });
  http.set_exception_handler([](const httplib::Request&, httplib::Response& response,
                                std::exception_ptr) { apply(server_error_reply(), response); });
  http.set_logger([this](const httplib::Request& rq, const httplib::Response& rs) {
    if (!request_logged) log_request(rq, rs);
    request_logged = false;
  });
}

void DevServer::Impl::answer_action(const httplib::Request& request, httplib::Response& response) {
  const ParsedForm parsed = parse_form(request);
  if (!parsed.form) {
    apply(status_reply(false, msg::bad_request, 400), response);
    log_request(request, response);
    return;
  }
  const auto operation = operations.find(parsed.form->text("function"));
  if (operation == operations.end()) {
    apply(status_reply(false, msg::unknown_function), response);
    log_request(request, response);
    return;
  }
  apply(operation->second(*parsed.form, *context), response);
  log_request(request, response);
}

void DevServer::Impl::answer_media(const httplib::Request& request, httplib::Response& response) {
  const std::string path = request.matches[1];
  const auto bytes = media->read(path);
  response.status = bytes ? 200 : 404;
  if (bytes) response.set_content(*bytes, Media::content_type(path));
  log_request(request, response);
}

// One line per request: method, path, "function", status, size of the reply and time taken. No
// field value is ever written.
void DevServer::Impl::log_request(const httplib::Request& request,
                                  const httplib::Response& response) {
  request_logged = true;
  if (!options.log_requests) return;
  std::string line = request.method + " " + printable(request.path);
  if (request.method == "POST") line += " function=" + function_for_log(request);
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on " " + std::to_string(...).
  line.append(" ").append(std::to_string(response.status));
  line.append(" ").append(std::to_string(response.body.size())).append("B");
  if (request_start) {
    const auto elapsed = std::chrono::steady_clock::now() - *request_start;
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    line.append(" ").append(std::to_string(us)).append("us");
    request_start.reset();
  }
  log(line);
}

DevServer::DevServer(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  impl_->options.action_path = normalized_action_path(impl_->options.action_path);
  if (impl_->options.db_path.empty()) impl_->options.db_path = default_db_path();
}

DevServer::~DevServer() { stop(); }

bool DevServer::start() {
  Impl& s = *impl_;
  if (s.thread.joinable()) return true;
  if (!s.prepare_storage()) {
    log("devserver: cannot prepare the database or the media folder");
    return false;
  }
  s.add_routes();
  s.port = s.options.port == 0 ? s.http.bind_to_any_port(s.options.host)
                               : (s.http.bind_to_port(s.options.host, s.options.port) ? s.options.port : -1);
  if (s.port <= 0) {
    log("devserver: cannot listen on " + s.options.host + ":" + std::to_string(s.options.port));
    s.port = 0;
    return false;
  }
  s.context.reset(new Context{*s.db, *s.media, public_url(), {}, {}});
  s.thread = std::thread([&s] {
    s.http.listen_after_bind();
    s.listen_ended = true;
  });
  // stop() only takes effect once the accept loop runs.
  while (!s.http.is_running() && !s.listen_ended) std::this_thread::yield();
  log("devserver: listening on " + url() + ", action path " + s.options.action_path);
  return true;
}

void DevServer::stop() {
  Impl& s = *impl_;
  if (!s.thread.joinable()) return;
  s.http.stop();
  s.thread.join();
}

int DevServer::port() const { return impl_->port; }

std::string DevServer::url() const {
  return "http://" + impl_->options.host + ":" + std::to_string(impl_->port);
}

std::string DevServer::action_url() const { return url() + impl_->options.action_path; }

std::string DevServer::public_url() const {
  return impl_->options.public_url.empty() ? url() : impl_->options.public_url;
}

}  // namespace devserver
