#include "devserver/http_server.h"

#include <arpa/inet.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>  // Boost 1.74's Asio uses std::exchange without including it
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "devserver/connection_table.h"
#include "devserver/log.h"
#include "devserver/text.h"
#include "devserver/work_pool.h"

namespace devserver {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// After a reply that closes the connection, what the client still sends is read and dropped for a
// while, so that closing does not reset the connection before the client has read the reply.
constexpr std::chrono::seconds kLingerTime{2};
constexpr std::size_t kLingerBytes = 64 * 1024 * 1024;
constexpr std::chrono::milliseconds kAcceptRetry{100};
// Connections turned away with a 503 at once, beyond which they are closed without one.
constexpr std::size_t kMaxRefusals = 512;
// Descriptors kept for what is not a connection: database connections, media files, refusals.
constexpr std::size_t kOtherDescriptors = 512 + kMaxRefusals;

std::string text(beast::string_view view) { return std::string(view.data(), view.size()); }

bool iequals(beast::string_view a, std::string_view b) {
  return beast::iequals(a, beast::string_view(b.data(), b.size()));
}

// An error of the request itself (as opposed to the connection's or the clock's).
bool is_malformed(const beast::error_code& error) {
  // The size limits and need_more belong to this category too, so callers test for those before
  // they ask here. The two errors left out mean that the client stopped sending, which leaves
  // nobody to answer.
  return error.category() == make_error_code(http::error::bad_method).category() &&
         error != http::error::end_of_stream && error != http::error::partial_message;
}

// The bytes of request bodies held in memory at once, by every connection of a server.
class BodyBudget {
 public:
  explicit BodyBudget(std::size_t limit) : limit_(limit) {}
  bool take(std::uint64_t bytes) {
    std::size_t used = used_.load();
    do {
      if (bytes > limit_ - used) return false;
    } while (!used_.compare_exchange_weak(used, used + bytes));
    return true;
  }
  void give_back(std::size_t bytes) { used_ -= bytes; }

 private:
  const std::size_t limit_;
  std::atomic<std::size_t> used_{0};
};

// What every connection of a server shares.
struct Shared {
  HttpSettings settings;
  Handler handler;
  RefusalLog refusal_log;
  std::unique_ptr<ConnectionTable> connections;
  std::unique_ptr<BodyBudget> bodies;
  std::atomic<std::size_t> refusals{0};
};

std::string address_of(const tcp::socket& socket) {
  beast::error_code error;
  const auto peer = socket.remote_endpoint(error);
  return error ? std::string() : peer.address().to_string();
}

http::response<http::string_body> response_of(Reply reply, unsigned version, bool keep_alive) {
  http::response<http::string_body> response(static_cast<http::status>(reply.status), version);
  response.set(http::field::content_type, reply.content_type);
  if (reply.retry_after_seconds > 0) {
    response.set(http::field::retry_after, std::to_string(reply.retry_after_seconds));
  }
  response.body() = std::move(reply.body);
  response.keep_alive(keep_alive);
  response.prepare_payload();
  return response;
}

// The address the proxy saw, the last of an X-Forwarded-For list; nothing when it is no address.
std::optional<std::string> forwarded_client(std::string_view header) {
  const auto comma = header.rfind(',');
  const std::string last(trimmed_view(comma == std::string_view::npos ? header : header.substr(comma + 1)));
  unsigned char bytes[16];
  if (inet_pton(AF_INET, last.c_str(), bytes) == 1 || inet_pton(AF_INET6, last.c_str(), bytes) == 1) return last;
  return std::nullopt;
}

// A raw HTTP reply, as it goes on the wire, that closes the connection.
std::string wire_reply(Reply reply) {
  std::ostringstream out;
  out << response_of(std::move(reply), 11, false);
  return out.str();
}

// A connection turned away at the door: it is told so with a 503, and what it sends meanwhile is
// read and dropped for a moment so that the reply is not lost to a reset.
class Refusal : public std::enable_shared_from_this<Refusal> {
 public:
  Refusal(tcp::socket socket, Shared& server) : stream_(std::move(socket)), server_(server) { ++server_.refusals; }
  ~Refusal() { --server_.refusals; }

  void start() {
    static const std::string reply = wire_reply(busy_reply());
    stream_.expires_after(kLingerTime);
    asio::async_write(stream_, asio::buffer(reply), [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return;
      beast::error_code ignored;
      self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
      self->drain();
    });
  }

 private:
  void drain() {
    stream_.async_read_some(asio::buffer(scratch_), [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (!error) self->drain();
    });
  }

  beast::tcp_stream stream_;
  Shared& server_;
  char scratch_[1024];
};

class Session : public Droppable, public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, Shared& server, std::string address) : stream_(std::move(socket)), server_(server) {
    beast::error_code error;
    stream_.socket().set_option(tcp::no_delay(true), error);
    entry_.address = std::move(address);
  }
  ~Session() override {
    server_.connections->leave(entry_);
    give_back_body();
  }

  ConnectionTable::Entry& entry() { return entry_; }
  tcp::socket release_socket() { return stream_.release_socket(); }

  // Separate from the constructor because shared_from_this() works only once a shared pointer owns
  // the session. The dispatch moves the work from the acceptor's handler to the session's strand.
  void start() {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read_header(); });
  }

  void drop() override {
    asio::post(stream_.get_executor(), [self = shared_from_this()] { self->close(); });
  }

 private:
  bool enter(ConnectionTable::Phase phase) {
    if (server_.connections->enter(entry_, phase)) return true;
    close();  // dropped to make room
    return false;
  }

  void read_header() {
    if (!enter(ConnectionTable::Phase::Waiting)) return;
    if (buffer_.size() > 0) return read_rest_of_header();  // pipelined
    // A long body grew the buffer; an idle connection keeps none of that.
    buffer_.shrink_to_fit();
    stream_.expires_after(server_.settings.idle_time);
    stream_.async_read_some(buffer_.prepare(512), [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
      if (error) return self->close();
      self->buffer_.commit(bytes);
      self->read_rest_of_header();
    });
  }

  void read_rest_of_header() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(server_.settings.max_header_bytes));
    parser_->body_limit(server_.settings.max_body_bytes);
    // Chunks count against the bodies' budget as they are announced, before their bytes are read.
    on_chunk_ = [this](std::uint64_t size, beast::string_view, beast::error_code& error) {
      if (!take_body(size)) error = asio::error::no_buffer_space;
    };
    parser_->on_chunk_header(on_chunk_);
    stream_.expires_after(server_.settings.header_time);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              self->on_header(error);
                            });
  }

  bool take_body(std::uint64_t bytes) {
    if (!server_.bodies->take(bytes)) {
      over_budget_ = true;
      return false;
    }
    body_bytes_ += bytes;
    return true;
  }

  void give_back_body() {
    server_.bodies->give_back(body_bytes_);
    body_bytes_ = 0;
  }

  void on_header(beast::error_code error) {
    if (error == http::error::header_limit) return refuse(status_reply(false, msg::bad_request, 431));
    // The parser refuses a Content-Length over the body limit as soon as it reads it.
    if (error == http::error::body_limit) return refuse(status_reply(false, msg::bad_request, 413));
    if (is_malformed(error)) return refuse(status_reply(false, msg::bad_request, 400));
    if (error) return close();  // the client left, was too slow, or the connection failed
    if (const auto length = parser_->content_length(); length && *length > 0 && !take_body(*length)) {
      return refuse(busy_reply());
    }
    body_started_ = std::chrono::steady_clock::now();
    body_received_ = 0;
    if (!parser_->is_done() && !enter(ConnectionTable::Phase::Reading)) return;
    if (iequals(parser_->get()[http::field::expect], "100-continue")) {
      continue_.emplace(http::status::continue_, parser_->get().version());
      stream_.expires_after(server_.settings.body_time);
      return http::async_write(stream_, *continue_,
                               [self = shared_from_this()](beast::error_code error, std::size_t) {
                                 if (error) return self->close();
                                 self->read_body();
                               });
    }
    // A small body has mostly come with the header: what is already read is parsed here, and the
    // socket is read only for the rest.
    beast::error_code parse_error;
    while (!parser_->is_done() && buffer_.size() > 0 && !parse_error) {
      const std::size_t used = parser_->put(buffer_.data(), parse_error);
      buffer_.consume(used);
      body_received_ += used;
      if (used == 0) break;
    }
    if (parser_->is_done() || (parse_error && parse_error != http::error::need_more)) {
      return on_body(parser_->is_done() ? beast::error_code() : parse_error);
    }
    read_body();
  }

  // The deadline moves on with every byte that arrives, at the minimum rate, but never by more
  // than the grace past now.
  void read_body() {
    auto allowed = server_.settings.body_grace;
    if (server_.settings.min_body_rate > 0) {
      allowed += std::chrono::milliseconds(body_received_ * 1000 / server_.settings.min_body_rate);
    }
    stream_.expires_at(std::min(body_started_ + allowed, std::chrono::steady_clock::now() + server_.settings.body_grace));
    http::async_read_some(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
                            self->body_received_ += bytes;
                            if (!error && !self->parser_->is_done()) return self->read_body();
                            self->on_body(error);
                          });
  }

  void on_body(beast::error_code error) {
    if (over_budget_) return refuse(busy_reply());
    if (error == http::error::body_limit) return refuse(status_reply(false, msg::bad_request, 413));
    if (is_malformed(error)) return refuse(status_reply(false, msg::bad_request, 400));
    if (error) return close();
    if (!enter(ConnectionTable::Phase::Answering)) return;
    server_.handler(request(), [self = shared_from_this()](Reply reply) {
      asio::dispatch(self->stream_.get_executor(),
                     [self, reply = std::move(reply)]() mutable { self->send(std::move(reply)); });
    });
  }

  HttpRequest request() {
    auto& message = parser_->get();
    HttpRequest out;
    out.method = text(message.method_string());
    out.path = text(message.target());
    if (const auto query = out.path.find('?'); query != std::string::npos) out.path.resize(query);
    out.content_type = text(message[http::field::content_type]);
    out.has_origin = message.find(http::field::origin) != message.end();
    out.origin = text(message[http::field::origin]);
    out.body = std::move(message.body());
    out.client_address = entry_.address;
    if (!server_.settings.trusted_proxy.empty() && entry_.address == server_.settings.trusted_proxy) {
      if (auto forwarded = forwarded_client(text(message["X-Forwarded-For"]))) out.client_address = *forwarded;
    }
    return out;
  }

  // Answers a request that could not be read in full, and closes.
  void refuse(Reply reply) {
    HttpRequest partial;
    if (parser_) {  // the request line, when it was read
      partial.method = text(parser_->get().method_string());
      partial.path = text(parser_->get().target());
    }
    partial.client_address = entry_.address;
    if (server_.refusal_log) server_.refusal_log(partial, reply);
    keep_alive_ = false;
    send(std::move(reply));
  }

  void send(Reply reply) {
    give_back_body();
    const unsigned version = parser_ && parser_->is_header_done() ? parser_->get().version() : 11;
    ++served_;
    keep_alive_ = keep_alive_ && parser_ && parser_->is_done() && parser_->get().keep_alive() &&
                  served_ < server_.settings.requests_per_connection;
    response_.emplace(response_of(std::move(reply), version, keep_alive_));
    stream_.expires_after(server_.settings.body_time);
    http::async_write(stream_, *response_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      self->on_sent(error);
    });
  }

  void on_sent(beast::error_code error) {
    response_.reset();
    parser_.reset();
    if (error) return close();
    if (keep_alive_) return read_header();
    linger();
  }

  void linger() {
    if (!enter(ConnectionTable::Phase::Waiting)) return;
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kLingerTime);
    scratch_.resize(16 * 1024);
    drain();
  }

  // Reads and drops until the client closes, the deadline passes or the byte limit is exceeded;
  // the first two arrive as an error.
  void drain() {
    stream_.async_read_some(asio::buffer(scratch_),
                            [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
                              self->drained_ += bytes;
                              if (error || self->drained_ > kLingerBytes) return self->close();
                              self->drain();
                            });
  }

  void close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  beast::tcp_stream stream_;
  Shared& server_;
  ConnectionTable::Entry entry_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::function<void(std::uint64_t, beast::string_view, beast::error_code&)> on_chunk_;
  std::optional<http::response<http::empty_body>> continue_;
  std::optional<http::response<http::string_body>> response_;
  std::vector<char> scratch_;  // only while lingering
  std::size_t drained_ = 0;
  std::size_t body_bytes_ = 0;  // taken from the bodies' budget
  bool over_budget_ = false;
  std::chrono::steady_clock::time_point body_started_;
  std::size_t body_received_ = 0;
  unsigned served_ = 0;
  bool keep_alive_ = true;
};

// Raises the soft limit of open descriptors towards `wanted` (the hard one too, when allowed);
// returns the soft limit in force.
std::size_t raise_descriptor_limit(std::size_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  if (limit.rlim_cur >= wanted) return limit.rlim_cur;
  rlimit raised{wanted, std::max<rlim_t>(wanted, limit.rlim_max)};
  if (setrlimit(RLIMIT_NOFILE, &raised) == 0) return wanted;
  raised = {std::min<rlim_t>(wanted, limit.rlim_max), limit.rlim_max};
  if (setrlimit(RLIMIT_NOFILE, &raised) == 0) return raised.rlim_cur;
  return limit.rlim_cur;
}

}  // namespace

// The connections' shared state outlives the event loop, whose end destroys the connections left.
struct HttpServer::Impl {
  Shared shared;
  asio::io_context io;
  tcp::acceptor acceptor{io};
  asio::steady_timer accept_retry{io};
  std::vector<std::thread> threads;
  int port = 0;

  void accept();
  void admit(tcp::socket socket);
};

void HttpServer::Impl::admit(tcp::socket socket) {
  std::string address = address_of(socket);
  auto session = std::make_shared<Session>(std::move(socket), shared, std::move(address));
  session->entry().owner = session;
  std::shared_ptr<Droppable> dropped;
  const auto admission = shared.connections->admit(session->entry(), dropped);
  if (dropped) dropped->drop();
  if (admission == ConnectionTable::Admission::Admitted) return session->start();
  // Not admitted: the session gives its socket to the refusal, which tells the client.
  if (shared.refusals < kMaxRefusals) std::make_shared<Refusal>(session->release_socket(), shared)->start();
}

void HttpServer::Impl::accept() {
  acceptor.async_accept(asio::make_strand(io), [this](beast::error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted) return;
    if (error) {
      // Out of descriptors, most likely: try again shortly rather than spin.
      accept_retry.expires_after(kAcceptRetry);
      accept_retry.async_wait([this](beast::error_code wait_error) {
        if (!wait_error) accept();
      });
      return;
    }
    admit(std::move(socket));
    accept();
  });
}

HttpServer::HttpServer(HttpSettings settings, Handler handler, RefusalLog refusal_log)
    : impl_(std::make_unique<Impl>()) {
  impl_->shared.settings = std::move(settings);
  impl_->shared.handler = std::move(handler);
  impl_->shared.refusal_log = std::move(refusal_log);
}

HttpServer::~HttpServer() { stop(); }

bool HttpServer::listen() {
  Impl& s = *impl_;
  const HttpSettings& settings = s.shared.settings;
  const std::size_t descriptors = raise_descriptor_limit(settings.max_connections + kOtherDescriptors);
  std::size_t connections = settings.max_connections;
  if (descriptors < connections + kOtherDescriptors) {
    connections = descriptors > 2 * kOtherDescriptors ? descriptors - kOtherDescriptors : descriptors / 2;
    log("devserver: the system allows " + std::to_string(descriptors) + " open files, so at most " +
        std::to_string(connections) + " connections of the " + std::to_string(settings.max_connections) +
        " asked for");
  }
  s.shared.connections = std::make_unique<ConnectionTable>(connections, settings.max_connections_per_client);
  s.shared.bodies = std::make_unique<BodyBudget>(settings.max_buffered_body_bytes);
  beast::error_code error;
  tcp::resolver resolver(s.io);
  const auto endpoints = resolver.resolve(s.shared.settings.host, std::to_string(s.shared.settings.port),
                                          tcp::resolver::passive, error);
  if (error || endpoints.empty()) {
    log("devserver: cannot resolve " + s.shared.settings.host + ": " + error.message());
    return false;
  }
  const tcp::endpoint endpoint = *endpoints.begin();
  s.acceptor.open(endpoint.protocol(), error);
  if (!error) s.acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) s.acceptor.bind(endpoint, error);
  if (!error) s.acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    log("devserver: cannot listen on " + s.shared.settings.host + ":" + std::to_string(s.shared.settings.port) +
        ": " + error.message());
    return false;
  }
  s.port = s.acceptor.local_endpoint().port();
  return true;
}

void HttpServer::serve() {
  Impl& s = *impl_;
  s.accept();
  for (int i = 0; i < s.shared.settings.threads; ++i) {
    s.threads.emplace_back([&s] {
      run_on_cpus(s.shared.settings.cpus);
      s.io.run();
    });
  }
}

// May be called again, as the destructor does: by then there are no threads to join, and the error
// of closing a closed acceptor is ignored. It must not run on one of the loop's own threads, which
// would have to join itself.
void HttpServer::stop() {
  Impl& s = *impl_;
  s.io.stop();
  for (std::thread& thread : s.threads) thread.join();
  s.threads.clear();
  beast::error_code ignored;
  s.acceptor.close(ignored);
}

int HttpServer::port() const { return impl_->port; }

}  // namespace devserver
