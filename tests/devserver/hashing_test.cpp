#include <gtest/gtest.h>

#include <future>

#include "devserver/seed.h"
#include "tests/devserver/devserver_fixture.h"
#include "tests/devserver/raw_client.h"
#include "devserver/work_pool.h"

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

// A full queue makes room for a client with fewer jobs waiting, and the clients take turns.
TEST(WorkPool, ClientsTakeTurnsAndAFloodGivesWayToOthers) {
  WorkPool pool(1, 3);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::mutex mutex;
  std::vector<std::string> ran, refused;
  const auto job = [&](std::string name) {
    return std::pair{[&, name] {
                       std::lock_guard lock(mutex);
                       ran.push_back(name);
                     },
                     [&, name] { refused.push_back(name); }};
  };
  std::promise<void> started;
  ASSERT_TRUE(pool.try_post("blocker", [&] { started.set_value(); released.wait(); }, [] {}));
  started.get_future().wait();
  for (const char* name : {"a1", "a2", "a3"}) {
    auto [run, refuse] = job(name);
    ASSERT_TRUE(pool.try_post("a", run, refuse)) << name;
  }
  for (const auto& [client, name] : {std::pair{"b", "b1"}, {"c", "c1"}}) {
    auto [run, refuse] = job(name);
    EXPECT_TRUE(pool.try_post(client, run, refuse)) << name;
  }
  EXPECT_EQ(refused, (std::vector<std::string>{"a3", "a2"}));
  auto [run, refuse] = job("a4");
  EXPECT_FALSE(pool.try_post("a", run, refuse));  // it has its share: one more than the others
  release.set_value();
  const auto ran_so_far = [&] {
    std::lock_guard lock(mutex);
    return ran;
  };
  for (int i = 0; i < 500 && ran_so_far().size() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ran_so_far(), (std::vector<std::string>{"a1", "b1", "c1"}));
}

class HashingFairnessTest : public DevServerTest {
 protected:
  Options options() const override {
    Options o = DevServerTest::options();
    o.hash_threads = 1;
    o.hash_queue = 4;
    return o;
  }
};

// Logins for an unknown user from one address fill the queue; a real login from another address
// still gets its turn.
TEST_F(HashingFairnessTest, AFloodFromOneAddressDoesNotRefuseAnotherAddresssLogin) {
  const std::string flood_login = platform::encode_form(form("login", {{"login_username", "nobody"},
                                                                       {"login_password", "guess"}}))
                                      .body;
  std::vector<std::unique_ptr<RawClient>> flood;
  for (int i = 0; i < 16; ++i) {
    flood.push_back(std::make_unique<RawClient>(server->port(), "127.0.0.2"));
    flood.back()->send(post_header("/tolvek/action", flood_login.size()) + flood_login);
  }
  // Once one is told the server is busy, the queue is full.
  std::vector<std::string> replies(flood.size());
  const auto busy = [&] {
    for (std::size_t i = 0; i < flood.size(); ++i) {
      replies[i] += flood[i]->read_until_closed(std::chrono::milliseconds(5));
      if (replies[i].starts_with("HTTP/1.1 503")) return true;
    }
    return false;
  };
  bool full = false;
  for (int round = 0; round < 200 && !full; ++round) full = busy();
  ASSERT_TRUE(full);
  EXPECT_EQ(member_text(login(kDemoUserName, kDemoPassword), "error"), "0");
}

}  // namespace
}  // namespace devserver
