/*
 * Runs the headless platform inside a whole app: a coroutine fetches from a local test server and
 * a key is tapped, with frame steps alone moving both forward.
 */
#include <gtest/gtest.h>

#include "platform/ui/scene.h"
#include "tests/support/headless_app.h"
#include "tests/support/test_http_server.h"

namespace platform {
namespace {

// The url is taken by value so that the coroutine keeps its own copy across the wait. out must
// stay valid until the task ends.
FrameTask fetch(HttpClient* http, std::string url, std::string* out) {
  auto request = http->get(url);
  co_await request->wait();
  *out = request->result().success ? std::string(request->result().body.begin(), request->result().body.end())
                                   : "failed";
}

// The attached platform drives keys and transfers from the frame loop, with no test code pumping.
TEST(HeadlessPlatform, FrameLoopDrivesInputAndTransfers) {
  testsupport::HeadlessApp app;
  testsupport::TestHttpServer server;
  server.reply("/hello", {.status = 200, .body = "hi"});
  std::string body;
  UiObject& owner = app.scene.create("owner");
  owner.tasks().start(fetch(app.scene.services().http, server.url("/hello"), &body));
  // A non-empty body is the finish signal; "failed" also ends the wait, and the next check then
  // reports it.
  EXPECT_TRUE(app.step_until([&] { return !body.empty(); }));
  EXPECT_EQ(body, "hi");

  app.platform.input.tap(KeyCode::Escape);
  EXPECT_FALSE(app.scene.services().input->get_key_down(KeyCode::Escape));
  app.driver.step();
  EXPECT_TRUE(app.scene.services().input->get_key_down(KeyCode::Escape));
  app.driver.step();
  EXPECT_FALSE(app.scene.services().input->get_key_down(KeyCode::Escape));
}

}  // namespace
}  // namespace platform
