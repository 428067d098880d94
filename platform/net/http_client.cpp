/*
 * Runs HTTP requests on one curl multi handle, moved forward by the caller through pump() or ended
 * early by an abort or a destructor. get() and post() prepare an HttpTransfer, and start() hands
 * its easy handle to curl and links it to the HttpRequest given to the caller. While pump() runs,
 * curl's callbacks fill the transfer; when curl reports the end, pump() turns it into an
 * HttpResult, detaches the transfer and finishes the request. A request's client_ and transfer_
 * are set and cleared together, and active_ holds plain pointers, so a request must be detached
 * before it dies.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <string_view>

#include "platform/base/log.h"

namespace platform {

// What one running transfer owns; freed as soon as it ends. Curl writes into it from pump().
struct HttpTransfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string upload;       // the POST body; curl reads it in place
  std::string status_line;  // of the last response, without the line break
  std::vector<std::uint8_t> received;
  std::size_t max_body = 0;  // 0: no limit
  bool too_large = false;
  // Filled by curl through CURLOPT_ERRORBUFFER; while it is empty, outcome() falls back on curl's
  // general text for the code.
  char error[CURL_ERROR_SIZE] = {};

  // The easy handle goes first because it still refers to the header list. Freeing a null list
  // does nothing.
  ~HttpTransfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

namespace {

CURLM* as_multi(void* multi) { return static_cast<CURLM*>(multi); }

// Every client shares one global initialisation. A failure is remembered and not retried, so later
// clients fail as well.
bool init_curl_once() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] {
    ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ok) log_line("HTTP client: curl_global_init failed");
  });
  return ok;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<HttpTransfer*>(user);
  // Subtracting avoids an overflow in the sum, and `received` never grows past max_body, so the
  // difference cannot wrap. With a limit of 100 and 90 bytes held, a chunk of 10 is taken and one
  // of 11 is refused.
  if (t.max_body && size * count > t.max_body - t.received.size()) {
    t.too_large = true;
    return 0;  // curl ends the transfer with a write error
  }
  t.received.insert(t.received.end(), data, data + size * count);
  return size * count;
}

// Curl calls this for each header line of each response, so after a redirect the status line of
// the last response replaces the earlier one. Returning less than the full size would end the
// transfer.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<HttpTransfer*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    t.status_line = line;
  }
  return size * count;
}

HttpResult failure(std::string error, long status = 0) {
  HttpResult r;
  r.status = status;
  r.error = std::move(error);
  return r;
}

HttpResult outcome(HttpTransfer& t, CURLcode code) {
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  // Checked before the general error, because a stop by on_body() would otherwise read as a plain
  // write error.
  if (t.too_large || code == CURLE_FILESIZE_EXCEEDED)
    return failure("Reply larger than " + std::to_string(t.max_body) + " bytes", status);
  if (code != CURLE_OK) return failure(t.error[0] ? t.error : curl_easy_strerror(code), status);
  // Only a 2xx reply carries what was asked for. curl hands on a 3xx it did not follow, and reads
  // "HTTP/2 <any number>" leniently on an HTTP/1 connection, so a reply without a valid status line
  // can arrive here as 0, 1 or 10.
  if (status < 200 || status > 299) {
    const bool line_names_status = t.status_line.find(std::to_string(status)) != std::string::npos;
    return failure(line_names_status ? t.status_line : "HTTP " + std::to_string(status), status);
  }
  HttpResult r;
  r.success = true;
  r.status = status;
  r.body = std::move(t.received);
  return r;
}

}  // namespace

// --- HttpRequest ------------------------------------------------------------------------------

HttpRequest::HttpRequest() = default;

// client_ is null once the transfer has ended, so a finished request may outlive its client.
HttpRequest::~HttpRequest() {
  if (client_) client_->detach(*this);
}

double HttpRequest::progress() const {
  if (done_) return 1.0;
  if (!transfer_) return 0.0;
  curl_off_t length = -1;  // the Content-Length of the reply; -1 until known, or when it has none
  curl_easy_getinfo(transfer_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  if (length <= 0) return 0.0;
  // 500 bytes received of 2000 announced give 0.25.
  return std::min(1.0, double(transfer_->received.size()) / double(length));
}

// A finished request answers from its result, so one that failed reports 0 even if part of a body
// had arrived.
std::size_t HttpRequest::bytes_received() const {
  return transfer_ ? transfer_->received.size() : result_.body.size();
}

void HttpRequest::abort() {
  if (!client_) return;
  client_->detach(*this);
  finish(failure("Request aborted"));
}

WaitAwaiter HttpRequest::wait() {
  // The weak pointer keeps the waiting condition from holding the request alive. If the request is
  // gone, the wait ends instead of lasting forever.
  return wait_until([self = weak_from_this()] {
    auto request = self.lock();
    return !request || request->done();
  });
}

void HttpRequest::finish(HttpResult result) {
  result_ = std::move(result);
  done_ = true;
}

// --- HttpClient -------------------------------------------------------------------------------

HttpClient::HttpClient(HttpTimeouts timeouts) : timeouts_(timeouts) {
  // When either step fails multi_ stays null, new_transfer() makes no easy handle and start()
  // returns requests that have already failed.
  if (init_curl_once()) multi_ = curl_multi_init();
  if (!multi_) log_line("HTTP client: curl_multi_init failed; every request will fail");
}

HttpClient::~HttpClient() {
  // detach() removes the request from active_, which is what makes this loop end. The multi handle
  // is cleaned up only after its easy handles are out.
  while (!active_.empty()) {
    HttpRequest& request = *active_.back();
    detach(request);
    request.finish(failure("HTTP client closed"));
  }
  if (multi_) curl_multi_cleanup(as_multi(multi_));
}

// Never returns null; callers test `easy` to see whether curl is usable. Curl keeps the addresses
// of the transfer and its error buffer, which stay valid when the unique_ptr is moved.
std::unique_ptr<HttpTransfer> HttpClient::new_transfer(const std::string& url) {
  auto t = std::make_unique<HttpTransfer>();
  if (!multi_ || !(t->easy = curl_easy_init())) return t;
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(timeouts_.connect.count()));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(timeouts_.total.count()));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  return t;
}

std::unique_ptr<HttpTransfer> HttpClient::new_transfer(const std::string& url, std::size_t max_body) {
  auto t = new_transfer(url);
  if (!t->easy || !max_body) return t;
  // Both limits are needed: curl's option acts on an announced length, while on_body() counts the
  // bytes of replies that announce none.
  t->max_body = max_body;
  // A reply that announces a larger body is refused before any of it is read.
  curl_easy_setopt(t->easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(max_body));
  return t;
}

std::shared_ptr<HttpRequest> HttpClient::get(const std::string& url, std::size_t max_body) {
  auto t = new_transfer(url, max_body);
  if (t->easy) {
    curl_easy_setopt(t->easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(t->easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(t->easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(t->easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  }
  return start(std::move(t));
}

std::shared_ptr<HttpRequest> HttpClient::post(const std::string& url, const PostForm& form, std::size_t max_body) {
  auto t = new_transfer(url, max_body);
  if (t->easy) {
    EncodedForm encoded = encode_form(form);
    t->upload = std::move(encoded.body);
    const std::string content_type = "Content-Type: " + encoded.content_type;
    t->headers = curl_slist_append(t->headers, content_type.c_str());
    // Without this curl asks large bodies to wait for "100 Continue", which not every server sends.
    if (t->headers) t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(t->easy, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(t->easy, CURLOPT_POST, 1L);
    // Curl keeps this pointer without copying, so the body must already be in the transfer and
    // stay unchanged until it ends. The explicit size lets the body contain zero bytes.
    curl_easy_setopt(t->easy, CURLOPT_POSTFIELDS, t->upload.data());
    curl_easy_setopt(t->easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t->upload.size()));
  }
  return start(std::move(t));
}

std::shared_ptr<HttpRequest> HttpClient::start(std::unique_ptr<HttpTransfer> t) {
  std::shared_ptr<HttpRequest> request(new HttpRequest());
  if (!t->easy) {
    request->finish(failure("HTTP client unavailable"));
    return request;
  }
  // pump() reads this pointer back to find the request that a finished easy handle belongs to.
  curl_easy_setopt(t->easy, CURLOPT_PRIVATE, reinterpret_cast<char*>(request.get()));
  if (curl_multi_add_handle(as_multi(multi_), t->easy) != CURLM_OK) {
    request->finish(failure("HTTP client could not start the request"));
    return request;
  }
  // Set only after curl has accepted the handle, so a request that failed above has nothing to
  // detach.
  request->client_ = this;
  request->transfer_ = std::move(t);
  active_.push_back(request.get());
  return request;
}

// Needs a request whose transfer is running. The handle must leave the multi handle before reset()
// frees it.
void HttpClient::detach(HttpRequest& request) {
  curl_multi_remove_handle(as_multi(multi_), request.transfer_->easy);
  request.transfer_.reset();
  request.client_ = nullptr;
  std::erase(active_, &request);
}

void HttpClient::pump() {
  if (active_.empty()) return;
  int running = 0;
  curl_multi_perform(as_multi(multi_), &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(as_multi(multi_), &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    char* owner = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
    auto* request = reinterpret_cast<HttpRequest*>(owner);
    if (!request || !request->transfer_) continue;
    // The result is taken first: detach() frees the transfer that outcome() reads, and removing
    // the handle also invalidates `msg`.
    HttpResult result = outcome(*request->transfer_, msg->data.result);
    detach(*request);
    request->finish(std::move(result));
  }
}

// Only waits and moves no data, so pump() must follow. False also covers a timeout and a curl
// error.
bool HttpClient::wait_for_activity(int timeout_ms) {
  if (!multi_) return false;
  int ready = 0;
  if (curl_multi_poll(as_multi(multi_), nullptr, 0, timeout_ms, &ready) != CURLM_OK) return false;
  return ready > 0;
}

}  // namespace platform
