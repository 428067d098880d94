#pragma once
// A scriptable HTTP server for tests, on 127.0.0.1 and an ephemeral port, running on its own
// thread. It records every GET and POST and answers each path with its script, else the default
// reply.
//
//   TestHttpServer server;
//   server.reply("/action.php", {.body = R"({"error":"0"})", .content_type = "application/json"});
//   server.reply_sequence("/flaky", {{.status = 500}, {.body = "ok"}});
//   ... post to server.url("/action.php") ...
//   EXPECT_EQ(server.requests().at(0).body, "function=login&lang=en");
//
// A streamed reply sends its body `chunks` times, `chunk_delay_ms` apart; with `hold` it stops
// after the first piece until release(). A stream that ends because the client went away counts as
// abandoned. Destroying the server cuts every delay and stream short, then stops and joins it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace testsupport {

using Headers = std::vector<std::pair<std::string, std::string>>;

// Every member has an initialiser, so designated initialisers may leave any out without a warning.
struct Reply {
  int status = 200;
  std::string body{};
  std::string content_type = "text/plain";
  Headers headers{};       // extra response headers, e.g. {"Location", "/elsewhere"}
  int delay_ms = 0;        // before answering
  int chunks = 0;          // > 0: stream the body this many times
  int chunk_delay_ms = 0;  // between two pieces of a stream
  bool chunked = true;     // false: the stream announces its whole length up front
  bool hold = false;       // the stream waits for release() after its first piece
};

struct RecordedRequest {
  std::string method;
  std::string path;
  Headers headers;
  std::string body;  // the raw bytes, multipart bodies included
  std::string content_type;
  std::string header(std::string_view name) const;  // case-insensitive; "" when absent
};

class TestHttpServer {
 public:
  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int port() const { return port_; }
  std::string url(std::string_view path) const;  // "http://127.0.0.1:PORT" + path

  void reply(const std::string& path, Reply reply);
  // Answers the path's requests with these in order; the last one then answers every later request.
  void reply_sequence(const std::string& path, std::vector<Reply> replies);
  // For paths without a script. At first: 404 "Not Found".
  void set_default_reply(Reply reply);

  std::vector<RecordedRequest> requests() const;
  std::size_t request_count() const;
  // Each returns false when the count was not reached within the timeout.
  bool wait_for_requests(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Lets every held stream, now and later, go on.
  void release();
  std::size_t abandoned_streams() const;
  bool wait_for_abandoned_streams(std::size_t count,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  void handle(const httplib::Request& req, httplib::Response& res, std::string body);
  Reply next_reply(const std::string& path);  // under mutex_
  void stream(httplib::Response& res, Reply reply);
  bool pause(std::chrono::milliseconds duration);  // false when the server is stopping
  bool wait_for_release();                          // false when the server is stopping
  void note_abandoned();
  template <class Pred>
  bool wait_for(std::chrono::milliseconds timeout, Pred pred);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, std::vector<Reply>> scripts_;
  Reply default_reply_;
  std::vector<RecordedRequest> requests_;
  std::size_t abandoned_ = 0;
  bool released_ = false;
  bool stopping_ = false;

  std::unique_ptr<httplib::Server> server_;
  int port_ = -1;
  std::atomic<bool> listen_ended_{false};
  std::thread thread_;
};

// A loopback port that was bound and closed again: connecting to it is refused.
int closed_loopback_port();

}  // namespace testsupport
