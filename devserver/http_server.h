#pragma once
// The HTTP/1.1 transport: one event loop run by a few threads (Boost.Beast on Asio). A connection
// holds no thread while it idles or sends slowly; a thread is taken only while a request is being
// answered, and an answer that takes long is handed to a pool of its own by the handler.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devserver/reply.h"

namespace devserver {

struct HttpRequest {
  std::string method;  // "GET", "POST", ... ; "" when the request line could not be read
  std::string path;    // the target without its query
  std::string content_type;
  bool has_origin = false;
  std::string origin;
  std::string body;
  std::string client_address;
};

// Sends the reply. Called exactly once, from any thread.
using Respond = std::function<void(Reply reply)>;
using Handler = std::function<void(HttpRequest request, Respond respond)>;
// Told of each request refused while being read (too large, malformed), with the reply it got.
using RefusalLog = std::function<void(const HttpRequest& request, const Reply& reply)>;

struct HttpSettings {
  std::string host;
  int port = 0;  // 0 picks a free port
  int threads = 1;
  std::size_t max_body_bytes = 0;
  std::size_t max_header_bytes = 16 * 1024;
  // A connection may wait this long for the first byte of a request, from the accept or from the
  // previous reply of a kept-alive one (a full server drops the waiting ones first anyway); from
  // that byte, the whole header must arrive within header_time.
  std::chrono::milliseconds idle_time{60000};
  std::chrono::milliseconds header_time{5000};
  // A reply is written within this time.
  std::chrono::milliseconds body_time{30000};
  // A body may take body_grace, plus one second for every min_body_rate bytes of it that arrived,
  // and never pause for longer than body_grace: a client slower than that is closed.
  std::chrono::milliseconds body_grace{5000};
  std::size_t min_body_rate = 8 * 1024;
  unsigned requests_per_connection = 1000;
  // Past these, the connections waiting for a request go first, then the slowest bodies; when only
  // connections being answered are left, or the client has its share, a new one gets a 503.
  std::size_t max_connections = 16384;
  std::size_t max_connections_per_client = 256;
  // The bodies held in memory at once, by all connections; a body past it gets a 503.
  std::size_t max_buffered_body_bytes = 64 * 1024 * 1024;
  // A proxy in front (nginx) whose X-Forwarded-For is believed: a request from this address is
  // counted as coming from the last address of that header. "" believes no one.
  std::string trusted_proxy;
  // The cores the event loop's threads run on; empty = the process's own.
  std::vector<int> cpus;
};

class HttpServer {
 public:
  HttpServer(HttpSettings settings, Handler handler, RefusalLog refusal_log);
  ~HttpServer();  // stops
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Raises the limit of open descriptors to what the connections need (said in a log line when the
  // system allows fewer, and the connections are then fewer) and binds; connections wait in the
  // backlog until serve(). False, with a log line, when it cannot bind.
  bool listen();
  // Starts the threads, which accept and answer.
  void serve();
  // Stops accepting and serving and joins the threads; requests in progress get no reply.
  void stop();
  int port() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace devserver
