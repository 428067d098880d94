/*
 * Runs the HTTP client against scripted test servers and checks results, limits, redirects,
 * timeouts, form encoding and early ends. A test first scripts a reply, then starts a request and
 * pumps the client until the request is done, because transfers move on through pumping; only then
 * does it read the result. The fixtures share that order: the basic one owns a server and a
 * client, and the last one adds a task scheduler so that coroutines can await requests frame by
 * frame. Tests of unfinished transfers use held, slow or many-piece replies to keep one open.
 */
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/ui/task.h"
#include "tests/support/raw_reply_server.h"
#include "tests/support/test_http_server.h"

namespace platform {
namespace {

using testsupport::Reply;
using testsupport::TestHttpServer;

// Built from the byte range, so a zero byte inside a body is kept and does not end the string.
std::string text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Pumps the client until `condition` holds. The bound only turns a fault into a failure instead of
// a hang; no test depends on how long anything takes.
bool pump_until(HttpClient& client, const std::function<bool()>& condition) {
  // The steady clock does not jump when the system time is changed, so the bound stays 20 seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Pumped once before the first check, so a condition that this pump fulfils returns without any
  // waiting.
  client.pump();
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    client.wait_for_activity(10);
    client.pump();
  }
  return true;
}

class HttpClientTest : public ::testing::Test {
 protected:
  HttpResult finish(const std::shared_ptr<HttpRequest>& request) {
    // EXPECT, since ASSERT cannot be used in a function that returns a value. After a timeout the
    // result is still read, and the caller's own checks run on it.
    EXPECT_TRUE(pump_until(client, [&] { return request->done(); }));
    return request->result();
  }

  // The server outlives the client, so the client's pooled connections close first.
  TestHttpServer server;
  HttpClient client;
};

struct SuccessCase {
  const char* path;
  Reply reply;
};

TEST_F(HttpClientTest, SuccessHandsOnTheBodyBytesAndStatus) {
  // The binary body is given with its length of 8 because it holds a zero byte, where a plain C
  // string would stop. The 201 shows that the reply's own status is handed on, not a fixed 200.
  const SuccessCase cases[] = {
      {"/text", {.body = "hello"}},
      {"/empty", {.body = ""}},
      {"/binary", {.status = 201, .body = std::string("\x89PNG\0\r\n\xff", 8)}},
  };
  for (const SuccessCase& c : cases) {
    SCOPED_TRACE(c.path);
    server.reply(c.path, c.reply);
    const HttpResult result = finish(client.get(server.url(c.path)));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.status, c.reply.status);
    EXPECT_EQ(text(result.body), c.reply.body);
    EXPECT_EQ(result.error, "");
  }
}

TEST_F(HttpClientTest, AGetPastItsBodyLimitFailsWithoutTheBody) {
  server.reply("/big", {.body = std::string(3'000'000, 'x')});
  const HttpResult capped = finish(client.get(server.url("/big"), 1'000'000));
  EXPECT_FALSE(capped.success);
  EXPECT_TRUE(capped.body.empty());
  EXPECT_EQ(capped.error, "Reply larger than 1000000 bytes");
  // The same client and path are used again, so a transfer cut off at its limit must not spoil the
  // next one.
  const HttpResult exact = finish(client.get(server.url("/big"), 3'000'000));
  EXPECT_TRUE(exact.success) << "a body of exactly the limit is read";
  EXPECT_EQ(exact.body.size(), 3'000'000u);
}

// The status line doubles as the expected error text, so it must match what the server sends word
// for word.
struct ErrorStatusCase {
  bool post;
  int status;
  const char* status_line;
};

TEST_F(HttpClientTest, ErrorStatusIsAFailureThatKeepsTheStatusButNotTheBody) {
  const ErrorStatusCase cases[] = {
      {false, 404, "HTTP/1.1 404 Not Found"},
      {false, 500, "HTTP/1.1 500 Internal Server Error"},
      {true, 404, "HTTP/1.1 404 Not Found"},
      {true, 500, "HTTP/1.1 500 Internal Server Error"},
  };
  for (const ErrorStatusCase& c : cases) {
    SCOPED_TRACE(c.status_line + std::string(c.post ? " POST" : " GET"));
    server.reply("/fails", {.status = c.status, .body = "page that must not be handed on"});
    // Built for every case but sent only by the POST ones.
    PostForm form;
    form.add_field("function", "login");
    const HttpResult result = finish(c.post ? client.post(server.url("/fails"), form)
                                            : client.get(server.url("/fails")));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.status, c.status);
    EXPECT_TRUE(result.body.empty());
    EXPECT_EQ(result.error, c.status_line);
  }
}

struct RawReplyCase {
  const char* name;
  std::string reply;  // the raw bytes the server sends
  long status;
  bool success;
};

// curl reads "HTTP/2 <number>" leniently on an HTTP/1 connection, so a reply may carry any number
// as its status; only a 2xx one is the resource asked for.
TEST_F(HttpClientTest, OnlyA2xxStatusIsSuccess) {
  // The leading line break ends the status line that each case puts in front, and the length of 4
  // matches the word body. The 304 case is written out without it, since such a reply has no body.
  const std::string body = "\r\nContent-Length: 4\r\n\r\nbody";
  const RawReplyCase cases[] = {
      {"200", "HTTP/1.1 200 OK" + body, 200, true},
      {"299", "HTTP/1.1 299 Odd" + body, 299, true},
      {"HTTP/2 200", "HTTP/2 200" + body, 200, true},
      {"status 0", "HTTP/2 0 x" + body, 0, false},
      {"status 1", "HTTP/2 1 x" + body, 1, false},
      {"status 10", "HTTP/2 10 x" + body, 10, false},
      {"negative status", "HTTP/2 -5 x" + body, -5, false},
      {"300 without a place to go", "HTTP/1.1 300 Multiple Choices" + body, 300, false},
      {"301 without a Location", "HTTP/1.1 301 Moved Permanently" + body, 301, false},
      {"304", "HTTP/1.1 304 Not Modified\r\n\r\n", 304, false},
      {"no status line", "garbage\r\n\r\nbody", 0, false},
      {"status of one digit", "HTTP/1.1 1 x" + body, 0, false},
      {"nothing", "", 0, false},
  };
  for (const RawReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server for each case, because its reply is fixed when it is built.
    testsupport::RawReplyServer raw(c.reply);
    ASSERT_GT(raw.port(), 0);
    const HttpResult result = finish(client.get(raw.url("/picture.png")));
    EXPECT_EQ(result.success, c.success);
    // A number read from an HTTP/2 line is kept even when it is no real status, such as 1 or -5.
    // The same single digit on an HTTP/1.1 line gives 0, as do replies without a status line.
    EXPECT_EQ(result.status, c.status);
    // The failing cases send body bytes too, except the 304 and the empty reply; none of them may
    // reach the caller.
    EXPECT_EQ(text(result.body), c.success ? "body" : "");
    EXPECT_EQ(result.error.empty(), c.success) << result.error;
  }
}

TEST_F(HttpClientTest, RefusedConnectionIsAFailureWithAnErrorText) {
  const std::string url = "http://127.0.0.1:" + std::to_string(testsupport::closed_loopback_port());
  for (bool post : {false, true}) {
    SCOPED_TRACE(post ? "POST" : "GET");
    const HttpResult result = finish(post ? client.post(url + "/", PostForm{}) : client.get(url + "/"));
    EXPECT_FALSE(result.success);
    // No reply arrived, so there is no status to report and the error text is all the caller gets.
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.error.empty());
  }
}

TEST_F(HttpClientTest, AGetOrPostWithABodyLimitFailsOnALongerBodyAnnouncedOrNot) {
  const std::string piece(1000, 'x');
  // Five pieces of 1000 bytes make 5000 in both replies. The first announces its length; the
  // second does not, so a check of the announced length alone would let it through.
  server.reply("/announced", {.body = piece, .chunks = 5, .chunked = false});
  server.reply("/unannounced", {.body = piece, .chunks = 5});
  PostForm form;
  form.add_field("function", "list_top_player");
  const auto request = [&](bool post, const char* path, std::size_t limit) {
    return finish(post ? client.post(server.url(path), form, limit) : client.get(server.url(path), limit));
  };
  for (const bool post : {false, true}) {
    for (const char* path : {"/announced", "/unannounced"}) {
      SCOPED_TRACE(std::string(post ? "POST " : "GET ") + path);
      // One byte below the size of the body, and then exactly its size: the limit itself is still
      // allowed.
      const HttpResult over = request(post, path, 4999);
      EXPECT_FALSE(over.success);
      EXPECT_EQ(over.error, "Reply larger than 4999 bytes");
      EXPECT_TRUE(over.body.empty());
      const HttpResult at = request(post, path, 5000);
      EXPECT_TRUE(at.success) << at.error;
      EXPECT_EQ(at.body.size(), 5000u);
    }
  }
}

TEST_F(HttpClientTest, GetFollowsRedirects) {
  server.reply("/old", {.status = 302, .body = "moved", .headers = {{"Location", "/new"}}});
  server.reply("/new", {.body = "the picture"});
  const HttpResult result = finish(client.get(server.url("/old")));
  EXPECT_TRUE(result.success);
  // The status and body are those of the last reply, with nothing left of the 302 or its text.
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(text(result.body), "the picture");
}

TEST_F(HttpClientTest, GetGivesUpAfterFiveRedirects) {
  // The path redirects to itself, so the request ends by the client's own limit on redirects.
  server.reply("/loop", {.status = 302, .headers = {{"Location", "/loop"}}});
  const HttpResult result = finish(client.get(server.url("/loop")));
  EXPECT_FALSE(result.success);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(server.request_count(), 6u);  // the request and five redirects
}

TEST_F(HttpClientTest, OverallTimeoutEndsASlowTransfer) {
  HttpTimeouts timeouts;
  // 200 ms is far below the 20 seconds of pump_until, which is below the server's delay of 60. If
  // the timeout were ignored, the wait would fail before the late body could come.
  timeouts.total = std::chrono::milliseconds(200);
  client.set_timeouts(timeouts);
  server.reply("/slow", {.body = "late", .delay_ms = 60'000});  // the server's end cuts it short
  const HttpResult result = finish(client.get(server.url("/slow")));
  EXPECT_FALSE(result.success);
  EXPECT_FALSE(result.error.empty());
  EXPECT_TRUE(result.body.empty());
}

TEST_F(HttpClientTest, PostSendsTextFieldsUrlEncoded) {
  server.reply("/action.php", {.body = R"({"error":"0"})", .content_type = "application/json"});
  PostForm form;
  form.add_field("function", "login");
  // Names are encoded as well as values: the space becomes %20, not a plus sign, and each accented
  // letter its three UTF-8 bytes. The & and = inside a value must be escaped, or the server would
  // split the field there.
  form.add_field("user name", "Tiếng Việt");
  form.add_field("note", "a&b=c");
  form.add_field("empty", "");

  const HttpResult result = finish(client.post(server.url("/action.php"), form));

  EXPECT_TRUE(result.success);
  EXPECT_EQ(text(result.body), R"({"error":"0"})");
  // ASSERT, because the next line reads the first recorded request and there must be one.
  ASSERT_EQ(server.request_count(), 1u);
  const testsupport::RecordedRequest got = server.requests()[0];
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.path, "/action.php");
  EXPECT_EQ(got.content_type, "application/x-www-form-urlencoded");
  EXPECT_EQ(got.body, "function=login&user%20name=Ti%E1%BA%BFng%20Vi%E1%BB%87t&note=a%26b%3Dc&empty=");
}

TEST_F(HttpClientTest, PostSendsAByteFieldAsMultipart) {
  server.reply("/action.php", {.body = "ok"});
  // Over 1 MiB: the size at which curl would otherwise ask to wait for "100 Continue".
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0x00, 0xFF};
  // Seven is odd, so the low byte runs through all 256 values before it repeats. The file thus
  // holds zeros and line breaks, which must pass through unchanged.
  for (int i = 0; i < (1 << 20) + 3000; ++i) png.push_back(std::uint8_t(i * 7));
  PostForm form;
  form.add_field("function", "update_account");
  // One byte field turns the whole form into multipart, the text fields before and after it
  // included.
  form.add_bytes("avatar", png, "avatar.png", "image/png");
  form.add_field("user_password", "secret");

  EXPECT_TRUE(finish(client.post(server.url("/action.php"), form)).success);

  ASSERT_EQ(server.request_count(), 1u);
  const testsupport::RecordedRequest got = server.requests()[0];
  const std::string prefix = "multipart/form-data; boundary=";
  ASSERT_TRUE(got.content_type.starts_with(prefix)) << got.content_type;
  // The boundary is read from the header that was sent, and the form is encoded again with it, so
  // the body can be compared byte for byte without knowing the boundary in advance.
  const std::string boundary = got.content_type.substr(prefix.size());
  ASSERT_FALSE(boundary.empty());
  EXPECT_EQ(got.body, encode_multipart(form, boundary).body);
  EXPECT_EQ(got.header("Expect"), "");
}

TEST_F(HttpClientTest, ScriptedSequenceAnswersInOrderThenRepeatsItsLastReply) {
  server.reply_sequence("/flaky", {{.status = 500}, {.body = "first"}, {.body = "again"}});
  std::vector<std::string> seen;
  // Four requests for three replies: the fourth gets the last one again. A failed request adds its
  // error to the list, so the order of failures and bodies is checked together.
  for (int i = 0; i < 4; ++i) {
    const HttpResult r = finish(client.get(server.url("/flaky")));
    seen.push_back(r.success ? text(r.body) : r.error);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"HTTP/1.1 500 Internal Server Error", "first", "again",
                                            "again"}));
}

TEST_F(HttpClientTest, AbortEndsTheTransferAtOnce) {
  // 1000 pieces with a delay of 20 ms take about 20 seconds, so the transfer is still running when
  // it is aborted.
  server.reply("/slow", {.body = std::string(1024, 's'), .chunks = 1000, .chunk_delay_ms = 20});
  auto request = client.get(server.url("/slow"));
  // Waiting for the first bytes makes sure that the abort hits a transfer under way, with a
  // partial body to throw away.
  ASSERT_TRUE(pump_until(client, [&] { return request->bytes_received() > 0; }));

  request->abort();

  // Nothing is pumped after the abort, so the request must be finished and off the active list
  // when abort returns.
  EXPECT_TRUE(request->done());
  EXPECT_FALSE(request->result().success);
  EXPECT_EQ(request->result().error, "Request aborted");
  EXPECT_TRUE(request->result().body.empty());
  EXPECT_EQ(client.active_count(), 0u);
  EXPECT_TRUE(server.wait_for_abandoned_streams(1));
}

TEST_F(HttpClientTest, ClosingTheClientFailsItsRunningRequests) {
  server.reply("/slow", {.body = "late", .delay_ms = 60'000});
  // Declared outside the block, so the request outlives the client and its result can be read
  // afterwards.
  std::shared_ptr<HttpRequest> request;
  {
    HttpClient closing;
    request = closing.get(server.url("/slow"));
    // Once the server has seen the request, it is truly running when the block ends and destroys
    // the client.
    ASSERT_TRUE(pump_until(closing, [&] { return server.request_count() == 1; }));
  }
  EXPECT_TRUE(request->done());
  EXPECT_FALSE(request->result().success);
  EXPECT_EQ(request->result().error, "HTTP client closed");
  // The client is gone by now, so this call must neither need it nor replace the error already
  // set.
  request->abort();  // harmless once done
  EXPECT_EQ(request->result().error, "HTTP client closed");
}

// --- download progress ------------------------------------------------------------------------

struct ProgressCase {
  // Also used as the end of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  bool chunked;   // no Content-Length
  double midway;  // progress once the first of two equal pieces has arrived
};

class HttpProgressTest : public HttpClientTest,
                         public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(HttpProgressTest, ProgressFollowsTheBodyAndReachesOneWhenDone) {
  const std::string piece(1000, 'm');
  // The server holds back the second piece until it is released. Without that, both pieces could
  // arrive before the halfway check.
  server.reply("/track.mp3", {.body = piece,
                              .content_type = "audio/mpeg",
                              .chunks = 2,
                              .chunked = GetParam().chunked,
                              .hold = true});
  auto request = client.get(server.url("/track.mp3"));
  EXPECT_EQ(request->progress(), 0.0);

  ASSERT_TRUE(pump_until(client, [&] { return request->bytes_received() >= piece.size(); }));
  EXPECT_FALSE(request->done());
  // With a known length this is 1000 / 2000 = 0.5. Without one there is no total to divide by, so
  // progress stays at 0.
  EXPECT_DOUBLE_EQ(request->progress(), GetParam().midway);

  server.release();
  const HttpResult result = finish(request);
  EXPECT_TRUE(result.success);
  // Done means 1.0 even when the length was never announced.
  EXPECT_EQ(request->progress(), 1.0);
  EXPECT_EQ(text(result.body), piece + piece);
}

INSTANTIATE_TEST_SUITE_P(Lengths, HttpProgressTest,
                         ::testing::Values(ProgressCase{"known_length", false, 0.5},
                                           ProgressCase{"unknown_length", true, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- requests awaited by frame tasks ----------------------------------------------------------

FrameTask await_result(std::shared_ptr<HttpRequest> request, HttpResult* out, bool* resumed) {
  // The request is taken by value, so the coroutine keeps it alive while it waits. The two
  // pointers are not owned: their targets must outlive the task, so the tests pass fixture
  // members.
  co_await request->wait();
  *out = request->result();
  *resumed = true;
}

// The client lives in the base class and is therefore destroyed after the runner and its tasks.
class HttpTaskTest : public HttpClientTest {
 protected:
  // One frame as the frame loop runs it: transfers first, then the tasks.
  void step_frame() {
    // Pumping first lets a transfer that finishes now wake its task in this same frame rather than
    // the next.
    client.pump();
    ++frame_;
    // The counter is raised before use, so the first frame is number 1 at 1/60 of a second.
    scheduler_.begin_frame(double(frame_) / 60.0, frame_);
    scheduler_.resume_due();
    scheduler_.resume_end_of_frame();
  }

  bool run_frames_until(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Unlike pump_until, this checks first, so a condition that already holds runs no frame at
    // all.
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      client.wait_for_activity(10);
      step_frame();
    }
    return true;
  }

  // Declared before the runner, which is built on it and is destroyed first.
  TaskScheduler scheduler_;
  TaskRunner runner_{scheduler_};
  std::uint64_t frame_ = 0;
  HttpResult result_;
  bool resumed_ = false;
};

TEST_F(HttpTaskTest, TaskResumesWithTheResultOnceFramesArePumped) {
  server.reply("/action.php", {.body = "reply text"});
  PostForm form;
  form.add_field("function", "get_list_lang");
  runner_.start(await_result(client.post(server.url("/action.php"), form), &result_, &resumed_));
  // Starting the task must not finish it: no frame has run yet, so the reply cannot have been
  // handed over.
  EXPECT_FALSE(resumed_);

  ASSERT_TRUE(run_frames_until([&] { return resumed_; }));
  EXPECT_TRUE(result_.success);
  EXPECT_EQ(text(result_.body), "reply text");
  EXPECT_EQ(runner_.running_count(), 0u);
}

TEST_F(HttpTaskTest, StoppedTaskAbortsItsTransfer) {
  server.reply("/slow", {.body = std::string(1024, 's'), .chunks = 1000, .chunk_delay_ms = 20});
  auto request = client.get(server.url("/slow"));
  // A weak pointer, so the test does not keep the request alive itself; the task must be what
  // holds it.
  const std::weak_ptr<HttpRequest> watch = request;
  const TaskId id = runner_.start(await_result(std::move(request), &result_, &resumed_));
  ASSERT_TRUE(run_frames_until([&] {
    // The lock lasts for one check only, so no owner is left over when the task is stopped.
    auto r = watch.lock();
    return r && r->bytes_received() > 0;
  }));
  EXPECT_EQ(client.active_count(), 1u);

  runner_.stop(id);

  // Stopping destroys the coroutine with its copy of the pointer, and the transfer must end along
  // with the request, before another frame runs.
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(client.active_count(), 0u);
  EXPECT_TRUE(server.wait_for_abandoned_streams(1));
  // A few more frames give a wrongly kept task the chance to resume and set the flag.
  for (int i = 0; i < 3; ++i) step_frame();
  EXPECT_FALSE(resumed_);
}

}  // namespace
}  // namespace platform
