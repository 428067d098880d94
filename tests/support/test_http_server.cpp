/*
 * Runs an httplib server on its own thread that records requests and answers them from per-path
 * scripts. A request passes the pre-routing hook, then a catch-all GET or POST handler, then
 * handle(), which records it, picks a reply and either sends it whole or hands httplib a provider
 * that streams it. Handlers and the test's thread share the scripts, records and flags under
 * mutex_, and one condition variable announces new requests, release, abandoned streams and
 * shutdown. Every wait in a handler also watches stopping_, so that the destructor can join the
 * thread without sitting out delays.
 */
#include "tests/support/test_http_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {
namespace {

using std::chrono::milliseconds;

// httplib parses a multipart body into parts and keeps none of its raw bytes, but tests check
// those bytes. Before routing, the Content-Type of a multipart request is moved under this name,
// so httplib reads the body as it is; the recorded request gets it back.
constexpr const char* kSetAsideContentType = "X-Test-Server-Content-Type";

httplib::Server::HandlerResponse set_aside_multipart_type(const httplib::Request& req,
                                                          httplib::Response&) {
  // The request routing() is handed is not const; only this hook's signature makes it so.
  auto& headers = const_cast<httplib::Request&>(req).headers;
  auto it = headers.find("Content-Type");
  if (it != headers.end() && it->second.starts_with("multipart/")) {
    // Copied first, because erasing the entry invalidates the iterator.
    std::string value = it->second;
    headers.erase(it);
    headers.emplace(kSetAsideContentType, std::move(value));
  }
  // Unhandled tells httplib to go on to the normal routing.
  return httplib::Server::HandlerResponse::Unhandled;
}

RecordedRequest record(const httplib::Request& req, std::string body) {
  RecordedRequest r{req.method, req.path, {}, std::move(body), {}};
  for (const auto& [name, value] : req.headers) {
    const bool set_aside = strcasecmp(name.c_str(), kSetAsideContentType) == 0;
    r.headers.emplace_back(set_aside ? "Content-Type" : name, value);
  }
  r.content_type = r.header("Content-Type");
  return r;
}

}  // namespace

std::string RecordedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // The sizes are compared first because strncasecmp looks at only name.size() characters:
    // without that, "Content" would match "Content-Type". It also needs no terminator, which a
    // string_view may lack.
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) {
      return value;
    }
  }
  return {};
}

TestHttpServer::TestHttpServer() : server_(std::make_unique<httplib::Server>()) {
  default_reply_ = {.status = 404, .body = "Not Found"};
  // Bounds how long an idle keep-alive connection can hold up the destructor.
  server_->set_keep_alive_timeout(1);
  server_->set_tcp_nodelay(true);  // else each reply on a reused connection waits out a delayed ACK
  server_->set_pre_routing_handler(set_aside_multipart_type);
  // The pattern matches any path, so choosing a reply by path is left to next_reply().
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    handle(req, res, {});
  });
  server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res,
                             const httplib::ContentReader& read) {
    std::string body;
    // The body arrives in pieces; returning true asks for the next one.
    read([&](const char* data, size_t size) {
      body.append(data, size);
      return true;
    });
    handle(req, res, std::move(body));
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("test HTTP server could not bind to 127.0.0.1");
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    // Ends the constructor's waiting loop if listening fails at once and is_running() is never
    // seen true.
    listen_ended_ = true;
  });
  // stop() does nothing before the accept loop runs, so the destructor could not stop it then.
  while (!server_->is_running() && !listen_ended_) std::this_thread::sleep_for(milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so a waiter cannot check the flag, miss the notification and then
    // sleep. Handlers must be woken before the join, which would otherwise last as long as a held
    // stream.
    stopping_ = true;
  }
  changed_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string TestHttpServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void TestHttpServer::reply(const std::string& path, Reply reply) {
  reply_sequence(path, {std::move(reply)});
}

void TestHttpServer::reply_sequence(const std::string& path, std::vector<Reply> replies) {
  std::lock_guard lock(mutex_);
  // An empty script is removed rather than stored, since next_reply() takes the front of whatever
  // it finds.
  if (replies.empty()) scripts_.erase(path);
  else scripts_[path] = std::move(replies);
}

void TestHttpServer::set_default_reply(Reply reply) {
  std::lock_guard lock(mutex_);
  default_reply_ = std::move(reply);
}

std::vector<RecordedRequest> TestHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t TestHttpServer::request_count() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

bool TestHttpServer::wait_for_requests(std::size_t count, milliseconds timeout) {
  // The predicate reads requests_ without locking because wait_for() evaluates it with mutex_
  // held.
  return wait_for(timeout, [&] { return requests_.size() >= count; });
}

void TestHttpServer::release() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  changed_.notify_all();
}

std::size_t TestHttpServer::abandoned_streams() const {
  std::lock_guard lock(mutex_);
  return abandoned_;
}

bool TestHttpServer::wait_for_abandoned_streams(std::size_t count, milliseconds timeout) {
  return wait_for(timeout, [&] { return abandoned_ >= count; });
}

template <class Pred>
bool TestHttpServer::wait_for(milliseconds timeout, Pred pred) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, pred);
}

void TestHttpServer::handle(const httplib::Request& req, httplib::Response& res,
                            std::string body) {
  Reply reply;
  {
    std::lock_guard lock(mutex_);
    // Recorded before any answer goes out, so a client that has its response is already counted.
    // Recording and choosing under one lock keeps script order in step with the order of
    // requests_.
    requests_.push_back(record(req, std::move(body)));
    reply = next_reply(req.path);
  }
  changed_.notify_all();
  if (!pause(milliseconds(reply.delay_ms))) return;
  res.status = reply.status;
  for (const auto& [name, value] : reply.headers) res.set_header(name, value);
  // send_piece divides by the body size, so an empty body must never reach stream().
  if (reply.chunks > 0 && !reply.body.empty()) stream(res, std::move(reply));
  else res.set_content(reply.body, reply.content_type);
}

Reply TestHttpServer::next_reply(const std::string& path) {
  auto it = scripts_.find(path);
  if (it == scripts_.end()) return default_reply_;
  std::vector<Reply>& queue = it->second;
  Reply reply = queue.front();
  // The last reply stays in place: with {500, "ok"}, the first request gets 500 and removes it,
  // and every later one gets "ok".
  if (queue.size() > 1) queue.erase(queue.begin());
  return reply;
}

void TestHttpServer::stream(httplib::Response& res, Reply reply) {
  // httplib calls the providers after handle() has returned, so the lambdas share ownership of the
  // reply to keep its body alive.
  auto piece = std::make_shared<const Reply>(std::move(reply));
  const std::size_t total = piece->body.size() * std::size_t(piece->chunks);
  // Sends the piece that starts at `offset`; false ends the stream early.
  auto send_piece = [this, piece](std::size_t offset, httplib::DataSink& sink) {
    // With the body "abc" and chunks = 3, total is 9 and the offsets 0, 3 and 6 give index 0, 1
    // and 2. The first piece goes out at once, the delay comes before each later one, and hold
    // blocks only before index 1.
    const std::size_t index = offset / piece->body.size();
    if (index > 0 && !pause(milliseconds(piece->chunk_delay_ms))) return false;
    if (index == 1 && piece->hold && !wait_for_release()) return false;
    return sink.write(piece->body.data(), piece->body.size());
  };
  auto on_end = [this](bool completed) {
    if (!completed) note_abandoned();
  };
  if (piece->chunked) {
    res.set_chunked_content_provider(
        piece->content_type,
        [send_piece, total](std::size_t offset, httplib::DataSink& sink) {
          // A chunked response has no announced length, so the provider itself must call done()
          // once the offset reaches total.
          if (offset < total) return send_piece(offset, sink);
          sink.done();
          return true;
        },
        on_end);
  } else {
    // Here the length is known, so httplib stops asking once total bytes are written.
    res.set_content_provider(
        total, piece->content_type,
        [send_piece](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          return send_piece(offset, sink);
        },
        on_end);
  }
}

bool TestHttpServer::pause(milliseconds duration) {
  std::unique_lock lock(mutex_);
  // wait_for returns the predicate's value, so this gives true after the full duration and false
  // on shutdown. Other notifications on changed_ do not shorten the pause, and a zero duration
  // only checks the flag.
  return !changed_.wait_for(lock, duration, [&] { return stopping_; });
}

bool TestHttpServer::wait_for_release() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return released_ || stopping_; });
  // Shutdown wins when both flags are set, so the stream is cut rather than continued.
  return !stopping_;
}

void TestHttpServer::note_abandoned() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;  // cut short by the destructor, not by the client
    ++abandoned_;
  }
  changed_.notify_all();
}

int closed_loopback_port() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket() failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname then reads back into addr.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
  // Closed before the check, so the descriptor is released on failure too.
  close(fd);
  if (!ok) throw std::runtime_error("could not bind a loopback port");
  return ntohs(addr.sin_port);
}

}  // namespace testsupport
