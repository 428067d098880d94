#pragma once
// The engine's HTTP client, on libcurl's multi interface.
//
//   FrameTask fetch(HttpClient* http, std::string url) {
//     auto request = http->get(url);
//     co_await request->wait();
//     if (request->result().success) use(request->result().body);
//   }
//
// The frame loop calls pump() once per frame, before tasks are resumed: transfers advance inside
// it, without blocking and without threads. Everything here belongs to the frame thread. Dropping
// the last handle of a request, or abort(), ends its transfer at once, so a stopped task cancels
// what it was waiting for. A request succeeds only with a 2xx status: a transfer error, any other
// status (a redirect not followed, an error) or a reply without a valid status line is a failure,
// and a failure hands on no body. GET follows up to 5 redirects; POST follows none. Nothing
// logs request or reply bodies (forms carry passwords).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/post_form.h"
#include "platform/ui/task.h"

namespace platform {

struct HttpResult {
  bool success = false;
  long status = 0;                 // the last HTTP status; 0 when no response came
  std::vector<std::uint8_t> body;  // successes only
  std::string error;               // failures only: curl's text, or the status line ("HTTP/1.1 404 Not Found")
};

struct HttpTimeouts {
  std::chrono::milliseconds connect{15'000};
  std::chrono::milliseconds total{60'000};  // zero: no limit
};

class HttpClient;
struct HttpTransfer;

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool done() const { return done_; }
  // Download progress 0..1: 0 until the reply's length is known (it stays 0 for a reply of unknown
  // length), 1 once done.
  double progress() const;
  std::size_t bytes_received() const;  // of the reply body so far
  const HttpResult& result() const { return result_; }  // meaningful once done
  // Ends the transfer now; the request is then done and failed. Nothing happens once done.
  void abort();
  // co_await request->wait(): resumes on the first frame that finds the request done.
  WaitAwaiter wait();

 private:
  friend class HttpClient;
  HttpRequest();
  void finish(HttpResult result);

  HttpClient* client_ = nullptr;            // set while the transfer runs
  std::unique_ptr<HttpTransfer> transfer_;  // set while the transfer runs
  bool done_ = false;
  HttpResult result_;
};

class HttpClient {
 public:
  explicit HttpClient(HttpTimeouts timeouts = {});
  // Ends every transfer still running; their requests read as done and failed.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // With `max_body`, a reply body longer than that many bytes ends the transfer as a failure.
  std::shared_ptr<HttpRequest> get(const std::string& url, std::size_t max_body = 0);
  std::shared_ptr<HttpRequest> post(const std::string& url, const PostForm& form, std::size_t max_body = 0);

  // For requests started afterwards.
  void set_timeouts(HttpTimeouts timeouts) { timeouts_ = timeouts; }

  // Advances every transfer without blocking and completes the finished ones.
  void pump();
  // Blocks up to timeout_ms until a transfer has something to do; true when one has. For tests and
  // tools that run without a frame loop; the frame loop never calls it.
  bool wait_for_activity(int timeout_ms);
  std::size_t active_count() const { return active_.size(); }

 private:
  friend class HttpRequest;
  std::unique_ptr<HttpTransfer> new_transfer(const std::string& url);
  std::unique_ptr<HttpTransfer> new_transfer(const std::string& url, std::size_t max_body);
  std::shared_ptr<HttpRequest> start(std::unique_ptr<HttpTransfer> transfer);
  void detach(HttpRequest& request);  // takes the transfer out of the multi handle and frees it

  void* multi_ = nullptr;  // CURLM
  HttpTimeouts timeouts_;
  std::vector<HttpRequest*> active_;
};

}  // namespace platform
