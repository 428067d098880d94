/*
 * Drives HTTP/1.1 connections on one Asio event loop. An accept chain takes sockets, and a Session
 * carries each one through reading a header, reading a body, calling the handler and writing the
 * reply, then starts over or closes. Each asynchronous step captures a shared pointer to its
 * session, so the session lives as long as an operation or an unanswered handler holds it. A
 * session's steps run on the strand of its own socket, so its members need no lock. listen() has
 * to succeed before serve(), and stop() ends the loop and joins its threads.
 */
#include "devserver/http_server.h"

#include <atomic>
#include <optional>
#include <thread>
#include <utility>  // Boost 1.74's Asio uses std::exchange without including it
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "devserver/log.h"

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

// What every connection of a server shares.
struct Shared {
  HttpSettings settings;
  Handler handler;
  RefusalLog refusal_log;
  // Atomic because the accept handler raises it while sessions may end on other threads of the
  // loop.
  std::atomic<std::size_t> open_connections{0};
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  // Counts itself at once, so the accept chain sees the new total before it takes the next socket.
  // When the peer has already gone, remote_endpoint() fails and the client address stays "".
  Session(tcp::socket socket, Shared& server) : stream_(std::move(socket)), server_(server) {
    ++server_.open_connections;
    beast::error_code error;
    stream_.socket().set_option(tcp::no_delay(true), error);
    const auto peer = stream_.socket().remote_endpoint(error);
    if (!error) client_address_ = peer.address().to_string();
  }
  ~Session() { --server_.open_connections; }

  // Separate from the constructor because shared_from_this() works only once a shared pointer owns
  // the session. The dispatch moves the work from the acceptor's handler to the session's strand.
  void start() {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read_header(); });
  }

 private:
  void read_header() {
    // A parser serves a single message, so each request gets a new one. buffer_ is kept, since it
    // may already hold the first bytes of the next request.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(server_.settings.max_header_bytes));
    parser_->body_limit(server_.settings.max_body_bytes);
    stream_.expires_after(server_.settings.header_time);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              self->on_header(error);
                            });
  }

  void on_header(beast::error_code error) {
    // The limits come before is_malformed(), which would otherwise turn both into a 400.
    if (error == http::error::header_limit) return refuse(431);
    // The parser refuses a Content-Length over the body limit as soon as it reads it.
    if (error == http::error::body_limit) return refuse(413);
    if (is_malformed(error)) return refuse(400);
    if (error) return close();  // the client left, was too slow, or the connection failed
    // Such a client holds its body back until it sees the interim reply, so the body is read only
    // after that has been written. The reply is a member because the write uses it until it
    // completes.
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
      // A call that takes nothing would repeat forever on the same bytes; the rest is left to
      // read_body().
      if (used == 0) break;
    }
    // A request without a body is done as soon as its header is, and goes straight on. A real
    // error goes to on_body() to be turned into a status, while need_more only means that the
    // socket must be read.
    if (parser_->is_done() || (parse_error && parse_error != http::error::need_more)) {
      return on_body(parser_->is_done() ? beast::error_code() : parse_error);
    }
    read_body();
  }

  void read_body() {
    stream_.expires_after(server_.settings.body_time);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                       self->on_body(error);
                     });
  }

  void on_body(beast::error_code error) {
    if (error == http::error::body_limit) return refuse(413);
    if (is_malformed(error)) return refuse(400);
    if (error) return close();
    // The handler may answer later and from any thread. The callback holds the session until then,
    // and the dispatch brings the reply back to the strand before send() touches any member.
    server_.handler(request(), [self = shared_from_this()](Reply reply) {
      asio::dispatch(self->stream_.get_executor(),
                     [self, reply = std::move(reply)]() mutable { self->send(std::move(reply)); });
    });
  }

  // Moves the body out of the parser, so it can be called once a request. The parser itself stays,
  // since send() still reads the version and the keep-alive wish from it.
  HttpRequest request() {
    auto& message = parser_->get();
    HttpRequest out;
    out.method = text(message.method_string());
    out.path = text(message.target());
    // "/action?x=1" becomes "/action".
    if (const auto query = out.path.find('?'); query != std::string::npos) out.path.resize(query);
    out.content_type = text(message[http::field::content_type]);
    // Kept apart from the value, because the lookup below gives "" both for a missing header and
    // for an empty one.
    out.has_origin = message.find(http::field::origin) != message.end();
    out.origin = text(message[http::field::origin]);
    out.body = std::move(message.body());
    out.client_address = client_address_;
    return out;
  }

  // Answers a request that could not be read in full, and closes.
  void refuse(int status) {
    HttpRequest partial;
    if (parser_) {  // the request line, when it was read
      partial.method = text(parser_->get().method_string());
      partial.path = text(parser_->get().target());
    }
    partial.client_address = client_address_;
    Reply reply = status_reply(false, msg::bad_request, status);
    if (server_.refusal_log) server_.refusal_log(partial, reply);
    // The unread rest of the request may still be on its way and would be taken for the start of
    // the next one.
    keep_alive_ = false;
    send(std::move(reply));
  }

  void send(Reply reply) {
    // Without a complete header there is no version to echo, so the reply goes out as HTTP/1.1
    // (11).
    const unsigned version = parser_ && parser_->is_header_done() ? parser_->get().version() : 11;
    ++served_;
    // The connection is kept only if nothing has ruled it out, the request was read to its end,
    // the client allows it and the quota is not used up. As served_ already counts this reply, a
    // limit of 1000 closes after the 1000th.
    keep_alive_ = keep_alive_ && parser_ && parser_->is_done() && parser_->get().keep_alive() &&
                  served_ < server_.settings.requests_per_connection;
    response_.emplace(static_cast<http::status>(reply.status), version);
    response_->set(http::field::content_type, reply.content_type);
    if (reply.retry_after_seconds > 0) {
      response_->set(http::field::retry_after, std::to_string(reply.retry_after_seconds));
    }
    response_->body() = std::move(reply.body);
    response_->keep_alive(keep_alive_);
    // Sets Content-Length from the body, so it has to follow the assignment of the body.
    response_->prepare_payload();
    stream_.expires_after(server_.settings.body_time);
    http::async_write(stream_, *response_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      self->on_sent(error);
    });
  }

  void on_sent(beast::error_code error) {
    response_.reset();
    if (error) return close();
    if (keep_alive_) return read_header();
    linger();
  }

  void linger() {
    beast::error_code ignored;
    // Closes the sending side alone: the client sees the end of the reply while its own bytes can
    // still be received.
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    // Set once for the whole drain and not renewed by each read, so a client that keeps sending
    // cannot stretch it.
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
  std::string client_address_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::optional<http::response<http::empty_body>> continue_;
  std::optional<http::response<http::string_body>> response_;
  std::vector<char> scratch_;  // only while lingering
  std::size_t drained_ = 0;
  unsigned served_ = 0;
  bool keep_alive_ = true;
};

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
};

// One accept is pending at a time, and each outcome but an abort starts the next. Every socket
// gets a strand of its own, so connections run in parallel while the steps of one do not.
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
    // Only this chain adds sessions, so the count cannot pass the limit between the test and the
    // construction. Over the limit, the socket is closed without a reply as it goes out of scope.
    if (shared.open_connections < shared.settings.max_connections) {
      std::make_shared<Session>(std::move(socket), shared)->start();
    }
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
  beast::error_code error;
  tcp::resolver resolver(s.io);
  const auto endpoints = resolver.resolve(s.shared.settings.host, std::to_string(s.shared.settings.port),
                                          tcp::resolver::passive, error);
  if (error || endpoints.empty()) {
    log("devserver: cannot resolve " + s.shared.settings.host + ": " + error.message());
    return false;
  }
  // Only the first address the host resolves to is bound. Each step below runs only if the one
  // before succeeded, so the log line names the first failure.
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
  // Asks the socket for its port, since a configured port of 0 leaves the choice to the system.
  s.port = s.acceptor.local_endpoint().port();
  return true;
}

void HttpServer::serve() {
  Impl& s = *impl_;
  // Queued before the threads start, because run() returns at once when the loop has no work.
  s.accept();
  for (int i = 0; i < s.shared.settings.threads; ++i) s.threads.emplace_back([&s] { s.io.run(); });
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
