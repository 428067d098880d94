#include "devserver/server.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

#include "build_info.h"
#include "devserver/context.h"
#include "devserver/db.h"
#include "devserver/field_limits.h"
#include "devserver/http_server.h"
#include "devserver/log.h"
#include "devserver/mail.h"
#include "devserver/media.h"
#include "devserver/migrations.h"
#include "devserver/picture_packs.h"
#include "devserver/seed.h"
#include "devserver/text.h"
#include "devserver/work_pool.h"

namespace devserver {
namespace {

using Clock = std::chrono::steady_clock;

// The "function" of a request, for the log: a name made of a-z, 0-9 and "_", else "?".
std::string function_for_log(const std::string& name) {
  if (name.empty()) return "-";
  if (name.size() > 40 || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") !=
                              std::string::npos) {
    return "?";
  }
  return name;
}

// "scheme://host[:port]" of a URL, in lower case.
std::string origin_of(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return "";
  return ascii_lower(url.substr(0, url.find('/', scheme + 3)));
}

// The origins a page served by this server itself may have: its own URL's and its public URL's,
// and, when it listens on loopback, its port under each name of the loopback host.
std::vector<std::string> own_origins_of(const std::string& host, int port, const std::string& url,
                                        const std::string& public_url) {
  std::vector<std::string> origins = {origin_of(url), origin_of(public_url)};
  const std::string name = ascii_lower(host);
  const bool on_loopback = name == "localhost" || name == "::1" || name.starts_with("127.") ||
                           name == "0.0.0.0" || name == "::" || name.empty();
  if (on_loopback) {
    for (const char* loopback : {"localhost", "127.0.0.1", "[::1]"}) {
      origins.push_back(std::string("http://") + loopback + ":" + std::to_string(port));
    }
  }
  return origins;
}

Reply run_operation(const Operation& operation, const Form& form, Context& context) {
  try {
    return operation.run(form, context);
  } catch (const std::exception& error) {
    log(std::string("devserver: an operation failed: ") + error.what());
    return server_error_reply();
  }
}

// One request on its way to its reply: what the log line tells and where the reply goes.
struct Exchange {
  std::string method, path, function = "-";
  Clock::time_point started = Clock::now();
  Respond respond;
};

}  // namespace

Operations all_operations() {
  Operations operations;
  add_account_operations(operations);
  add_recovery_operations(operations);
  add_ranking_operations(operations);
  add_rating_operations(operations);
  add_language_operations(operations);
  add_catalogue_operations(operations);
  add_picture_pack_operations(operations);
  return operations;
}

struct DevServer::Impl {
  Options options;
  std::unique_ptr<Database> db;
  std::unique_ptr<Media> media;
  std::unique_ptr<Mailer> mailer;
  std::unique_ptr<Context> context;
  const Operations operations = all_operations();
  std::vector<std::string> own_origins;
  std::unique_ptr<WorkPool> hashing;
  std::unique_ptr<HttpServer> http;
  bool running = false;

  bool prepare_storage();
  void answer(HttpRequest request, Respond respond);
  void answer_action(HttpRequest& request, Exchange exchange);
  void answer_media(Exchange exchange);
  void finish(Exchange& exchange, Reply reply);
  void log_line(const std::string& method, const std::string& path, const std::string& function,
                const Reply& reply, const Clock::time_point* started);
};

// Servers that start together on one new database take turns here: the first migrates, seeds and
// makes the media, and the others find it done.
bool DevServer::Impl::prepare_storage() {
  const std::filesystem::path media_root = media_dir_of(options);
  if (media_root.empty()) {
    log("devserver: a PostgreSQL database needs a media folder, the same for every server");
    return false;
  }
  db = Database::open(options.db);
  if (!db) return false;
  media = std::make_unique<Media>(media_root);
  auto connection = db->lease();
  if (!connection) return false;
  SetupLock lock(*connection);
  return lock.held() && migrate(*connection) && seed_if_new(*connection, options.seed_players) &&
         make_missing_seed_media(*media) && make_missing_pack_icons(*media);
}

// A web page open in the developer's browser may post to the server too; its requests carry the
// page's Origin, and only the server's own is accepted.
void DevServer::Impl::answer(HttpRequest request, Respond respond) {
  Exchange exchange{std::move(request.method), std::move(request.path), "-", Clock::now(),
                    std::move(respond)};
  if (request.has_origin &&
      std::find(own_origins.begin(), own_origins.end(), ascii_lower(request.origin)) == own_origins.end()) {
    return finish(exchange, status_reply(false, msg::bad_request, 403));
  }
  if (exchange.method == "POST" && exchange.path == options.action_path) {
    return answer_action(request, std::move(exchange));
  }
  // Tells this server from another program on the port (scripts/run.sh asks before using one).
  if (exchange.method == "GET" && exchange.path == "/version") {
    return finish(exchange, Reply{200, std::string("tolvek-devserver ") + build_info::kVersion + "\n",
                                  "text/plain; charset=utf-8"});
  }
  constexpr std::string_view media_prefix = "/media/";
  if (exchange.method == "GET" && exchange.path.starts_with(media_prefix) &&
      Media::valid_path(std::string_view(exchange.path).substr(media_prefix.size()))) {
    return answer_media(std::move(exchange));
  }
  finish(exchange, status_reply(false, msg::bad_request, 404));
}

// Checks run before any work: the body is a form, every field fits its limit, the operation exists.
// An operation that hashes goes to the hashing pool, or is told the server is busy when the pool's
// queue is full; every other one is answered here.
void DevServer::Impl::answer_action(HttpRequest& request, Exchange exchange) {
  ParsedForm parsed = parse_form(request.content_type, request.body);
  if (!parsed.form) return finish(exchange, status_reply(false, msg::bad_request, 400));
  Form& form = *parsed.form;
  exchange.function = function_for_log(form.text("function"));
  if (overlong_field(form)) return finish(exchange, status_reply(false, msg::field_invalid));
  const auto found = operations.find(form.text("function"));
  if (found == operations.end()) return finish(exchange, status_reply(false, msg::unknown_function));
  const Operation& operation = found->second;
  form.set_client_address(std::move(request.client_address));
  if (operation.runs == Runs::Inline) return finish(exchange, run_operation(operation, form, *context));
  const std::string client = form.client_address();
  auto job = std::make_shared<std::pair<Form, Exchange>>(std::move(form), std::move(exchange));
  const auto refuse = [this, job] { finish(job->second, busy_reply()); };
  if (!hashing->try_post(
          client, [this, &operation, job] { finish(job->second, run_operation(operation, job->first, *context)); },
          refuse)) {
    refuse();
  }
}

void DevServer::Impl::answer_media(Exchange exchange) {
  const std::string path = exchange.path.substr(std::string_view("/media/").size());
  const auto bytes = media->read(path);
  if (!bytes) return finish(exchange, status_reply(false, msg::bad_request, 404));
  finish(exchange, Reply{200, *bytes, Media::content_type(path)});
}

void DevServer::Impl::finish(Exchange& exchange, Reply reply) {
  log_line(exchange.method, exchange.path, exchange.function, reply, &exchange.started);
  exchange.respond(std::move(reply));
}

// One line per request: method, path, "function", status, size of the reply and time taken. No
// field value is ever written.
void DevServer::Impl::log_line(const std::string& method, const std::string& path,
                               const std::string& function, const Reply& reply,
                               const Clock::time_point* started) {
  if (!options.log_requests) return;
  std::string line = (method.empty() ? "-" : printable(method, 16)) + " " +
                     (path.empty() ? "-" : printable(path));
  if (method == "POST") line += " function=" + function;
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on " " + std::to_string(...).
  line.append(" ").append(std::to_string(reply.status));
  line.append(" ").append(std::to_string(reply.body.size())).append("B");
  if (started) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - *started);
    line.append(" ").append(std::to_string(us.count())).append("us");
  }
  log(line);
}

DevServer::DevServer(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  impl_->options.action_path = normalized_action_path(impl_->options.action_path);
  if (impl_->options.db.empty()) impl_->options.db = default_db_path().string();
}

DevServer::~DevServer() { stop(); }

bool DevServer::start() {
  Impl& s = *impl_;
  if (s.running) return true;
  if (!s.prepare_storage()) {
    log("devserver: cannot prepare the database or the media folder");
    return false;
  }
  HttpSettings settings;
  settings.host = s.options.host;
  settings.port = s.options.port;
  settings.threads = threads_of(s.options);
  const CoreSplit cores = core_split(s.options);
  settings.cpus = cores.serving;
  settings.max_body_bytes = s.options.max_body_bytes;
  settings.max_connections = std::size_t(s.options.max_connections);
  settings.max_connections_per_client = std::size_t(s.options.max_client_connections);
  settings.max_buffered_body_bytes = std::size_t(s.options.body_memory_mib) * 1024 * 1024;
  settings.min_body_rate = std::size_t(s.options.min_body_rate);
  settings.trusted_proxy = s.options.trusted_proxy;
  s.http = std::make_unique<HttpServer>(
      settings, [&s](HttpRequest request, Respond respond) { s.answer(std::move(request), std::move(respond)); },
      [&s](const HttpRequest& request, const Reply& reply) {
        s.log_line(request.method, request.path, "-", reply, nullptr);
      });
  if (!s.http->listen()) {
    s.http.reset();
    return false;
  }
  s.mailer = make_mailer(s.options);
  s.context.reset(new Context{*s.db, *s.media, *s.mailer, public_url(), {}});
  s.own_origins = own_origins_of(s.options.host, port(), url(), public_url());
  const int hash_threads = hash_threads_of(s.options);
  s.hashing = std::make_unique<WorkPool>(std::size_t(hash_threads), std::size_t(s.options.hash_queue),
                                         cores.hashing);
  s.http->serve();
  s.running = true;
  log("devserver: listening on " + url() + ", action path " + s.options.action_path + ", " +
      std::to_string(settings.threads) + " threads, " + std::to_string(hash_threads) +
      " hashing threads" + (cores.hashing.empty() ? "" : " on cores of their own"));
  return true;
}

// The hashing pool stops first: what it still runs replies through the event loop.
void DevServer::stop() {
  Impl& s = *impl_;
  if (!s.running) return;
  s.running = false;
  s.hashing->stop();
  s.http->stop();
}

int DevServer::port() const { return impl_->http ? impl_->http->port() : 0; }

std::string DevServer::url() const {
  return "http://" + impl_->options.host + ":" + std::to_string(port());
}

std::string DevServer::action_url() const { return url() + impl_->options.action_path; }

std::string DevServer::public_url() const {
  return impl_->options.public_url.empty() ? url() : impl_->options.public_url;
}

}  // namespace devserver
