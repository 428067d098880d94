#include <gtest/gtest.h>

#include "devserver/seed.h"
#include "tests/devserver/devserver_fixture.h"

namespace devserver {
namespace {

using platform::Json;
using platform::member_text;

class HashingQueueTest : public DevServerTest {
 protected:
  Options options() const override {
    Options o = DevServerTest::options();
    o.hash_threads = 1;
    o.hash_queue = 1;
    return o;
  }
};

// One hash runs and one waits; the others are told at once that the server is busy.
TEST_F(HashingQueueTest, LoginsBeyondTheQueueGetTheBusyError) {
  const auto replies = at_once(12, [&](int) {
    return send(form("login", {{"login_username", kDemoUserName}, {"login_password", kDemoPassword}}));
  });
  int logged_in = 0, busy = 0;
  for (const HttpReply& reply : replies) {
    const Json json = platform::parse_json(reply.body).value_or(Json());
    if (reply.status == 200) {
      EXPECT_EQ(member_text(json, "error"), "0") << reply.body;
      ++logged_in;
    } else {
      EXPECT_EQ(reply.status, 503) << reply.body;
      EXPECT_EQ(member_text(json, "error"), "1");
      EXPECT_EQ(member_text(json, "msg"), "msg_server_busy");
      ++busy;
    }
  }
  EXPECT_GE(logged_in, 1);
  EXPECT_GE(busy, 1);
  EXPECT_EQ(member_text(login(kDemoUserName, kDemoPassword), "error"), "0");  // and then it is free
}

}  // namespace
}  // namespace devserver
