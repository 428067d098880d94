/*
 * Checks how the hub tells the player that the connection is lost and found again, on a headless
 * app whose clock the tests step by hand. The first fixture fakes the device's reachability; the
 * second, built on it, lets the hub ask a real development server that tests stop and restart on
 * one port. Both use a watcher that switches between an online and an offline object and counts
 * its callbacks. Network state, hub flags and the watcher pointer are set before Load_Tolvek,
 * because the start-up check that it begins reads them. Tests with a real server wait on
 * conditions as well as on simulated time, since replies arrive in real time.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "framework/net/lost_internet.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolvek {
namespace {

using platform::NetworkReachability;
using platform::UiObject;

// Members are initialised in the order written: the scene needs the app, the hub reference needs
// the scene, and the objects need the canvas. The watcher is wired here but not handed to the hub,
// so a test can also run without one.
struct LostInternetFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testsupport::HubScene hs{app};
  Tolvek& hub = *hs.hub;
  UiObject& online = app.scene.create("online", hs.canvas);
  UiObject& offline = app.scene.create("offline", hs.canvas);
  Tolvek_lost_internet& watcher = app.scene.create("watcher").add_component<Tolvek_lost_internet>();
  int online_events = 0, offline_events = 0;

  LostInternetFixture() {
    watcher.emp_online = {platform::Ref<UiObject>(&online)};
    watcher.emp_offline = {platform::Ref<UiObject>(&offline)};
    watcher.act_when_online = [this] { ++online_events; };
    watcher.act_when_offline = [this] { ++offline_events; };
    hub.check_lost_internet = true;
  }
};

// Checks run five seconds apart, at 5, 10 and 15. The network returns at 12, after the second
// check, so nothing may change at 14.9 and the online set must show at 15.1.
TEST_F(LostInternetFixture, NetworkBackAfter12SecondsShowsTheOnlineSetAtTheThirdCheck) {
  hub.tolvek_lost_internet = &watcher;
  app.platform.device.set_reachability(NetworkReachability::NotReachable);
  hub.Load_Tolvek();
  EXPECT_FALSE(online.active_self());
  EXPECT_TRUE(offline.active_self());
  EXPECT_EQ(offline_events, 1);
  ASSERT_EQ(hub.window_count(), 1u);
  auto* msg = hub.window_at(0)->get_component<Tolvek_Window_Msg>();
  EXPECT_EQ(msg->msg_title->text, "No Internet connection");

  app.driver.run_for(12.0);
  app.platform.device.set_reachability(NetworkReachability::ViaLocalAreaNetwork);
  app.driver.run_for(2.9);  // t = 14.9: the third check has not run yet
  EXPECT_FALSE(online.active_self());
  app.driver.run_for(0.2);
  EXPECT_TRUE(online.active_self());
  EXPECT_FALSE(offline.active_self());
  EXPECT_EQ(online_events, 1);
  // Once the network is found the retry loop has to end, or it would go on polling while online.
  EXPECT_EQ(watcher.tasks().running_count(), 0u);
  EXPECT_EQ(hub.window_count(), 1u);  // the message does not close by itself
  // The first button of the message closes it, which brings the window count back to zero.
  testsupport::buttons_under(*msg->panel_msg_btn)[0]->click();
  EXPECT_EQ(hub.window_count(), 0u);
}

TEST_F(LostInternetFixture, WithoutAWatcherTheMessageStillShows) {
  app.platform.device.set_reachability(NetworkReachability::NotReachable);
  hub.Load_Tolvek();
  EXPECT_EQ(hub.window_count(), 1u);
  EXPECT_TRUE(online.active_self());  // nobody switches the sets
}

// Carrier data counts as online just as a local network does. The online callback runs at start-up
// too, not only after a loss.
TEST_F(LostInternetFixture, OnlineAtStartShowsTheOnlineSetAndNoMessage) {
  hub.tolvek_lost_internet = &watcher;
  app.platform.device.set_reachability(NetworkReachability::ViaCarrierDataNetwork);
  hub.Load_Tolvek();
  EXPECT_EQ(hub.window_count(), 0u);
  EXPECT_TRUE(online.active_self());
  EXPECT_FALSE(offline.active_self());
  EXPECT_EQ(online_events, 1);
}

}  // namespace
}  // namespace tolvek

namespace tolvek {
namespace {

// The hub asks the real development server itself: the offline state means "no server answers".
struct LostServerFixture : LostInternetFixture {
  testsupport::TempDir server_dir;
  // The server starts while members are initialised, so the constructor body can already point the
  // hub at its port. A failed start leaves a null pointer and port 0, which is why tests assert
  // the server first.
  std::unique_ptr<devserver::DevServer> server = testsupport::start_devserver(server_dir.path());
  int port = server ? server->port() : 0;

  LostServerFixture() {
    hub.tolvek_lost_internet = &watcher;
    hub.check_lost_server = true;
    testsupport::point_hub_at(hub, port);
  }
  // Reuses the directory and the port, so the address the hub was given stays valid. The old
  // server must be reset beforehand: the new one is started before the assignment would destroy
  // the old one, which would still hold the port.
  void restart_server() { server = testsupport::start_devserver(server_dir.path(), port); }
  // Steps frames until the hub has no running task, and returns false if that does not happen
  // within the default limit.
  bool settled() { return app.step_until([&] { return hub.tasks().running_count() == 0; }); }
};

TEST_F(LostServerFixture, AServerGoneAtStartShowsTheOfflineSetUntilAPollFindsItBack) {
  ASSERT_TRUE(server);
  server.reset();
  hub.Load_Tolvek();
  ASSERT_TRUE(settled());
  EXPECT_TRUE(offline.active_self());
  EXPECT_FALSE(online.active_self());
  EXPECT_TRUE(hub.is_offline());
  EXPECT_EQ(hub.window_count(), 0u) << "the offline set tells it, no message in the way";

  // A covered request says so at once and hands the caller its failure: no loading window.
  std::string failure;
  // The failure text is checked without stepping a frame, so the callback has to run inside send
  // itself while the hub is offline.
  hub.send(hub.frm_act("list_country"), nullptr, [&](const std::string& e) { failure = e; });
  EXPECT_FALSE(failure.empty());
  EXPECT_EQ(hub.get_loading_cur(), nullptr);
  EXPECT_EQ(hub.window_count(), 1u) << "the offline message";

  restart_server();
  ASSERT_TRUE(server);
  app.driver.run_for(5.0);  // the watcher's next poll asks the server
  // The poll goes out on simulated time but its answer comes over a real socket, so more frames
  // are stepped until the set switches.
  ASSERT_TRUE(app.step_until([&] { return online.active_self(); }));
  EXPECT_FALSE(offline.active_self());
  EXPECT_FALSE(hub.is_offline());
  EXPECT_EQ(watcher.tasks().running_count(), 0u);
}

// Here the server disappears after a good start, so the hub still believes it is online and really
// sends the request. The failed request must itself switch the sets and start the retry loop.
// Being sent with send_hide, it shows no message, unlike the covered send in the test above.
TEST_F(LostServerFixture, ARequestThatReachesNoServerSwitchesToTheOfflineSetWithoutAMessage) {
  ASSERT_TRUE(server);
  hub.Load_Tolvek();
  ASSERT_TRUE(settled());
  EXPECT_TRUE(online.active_self()) << "the start-up test found the server";
  server.reset();
  bool failed = false;
  hub.send_hide(hub.frm_act("list_country"), nullptr, [&](const std::string&) { failed = true; });
  ASSERT_TRUE(app.step_until([&] { return failed; }));
  EXPECT_TRUE(offline.active_self());
  EXPECT_EQ(hub.window_count(), 0u);
  EXPECT_EQ(watcher.tasks().running_count(), 1u) << "one retry loop";
}

// Ten seconds of frames: a server gone away shows within that without any request of a feature.
constexpr int kTenSecondsOfFrames = 600;

// No request is made by the test after the server goes, so the hub's own checks have to notice
// both the loss and the return. The limit of 600 frames stands for ten seconds at 60 frames a
// second.
TEST_F(LostServerFixture, AServerGoneWhileTheAppRunsShowsTheOfflineSetWithinTenSeconds) {
  ASSERT_TRUE(server);
  hub.Load_Tolvek();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(online.active_self());
  server.reset();
  EXPECT_TRUE(app.step_until([&] { return offline.active_self(); }, kTenSecondsOfFrames));
  EXPECT_FALSE(online.active_self());
  EXPECT_EQ(hub.window_count(), 0u) << "the offline set tells it, no message in the way";

  restart_server();
  ASSERT_TRUE(server);
  EXPECT_TRUE(app.step_until([&] { return online.active_self(); }, kTenSecondsOfFrames));
  EXPECT_FALSE(hub.is_offline());
}

// A server that takes connections and never answers: its port is listened on and nothing accepts.
struct SilentPort {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int port = 0;
  // Binding to port 0 lets the kernel pick a free port, and getsockname reads back which one. If a
  // step fails, port stays 0 and the test stops on that. The kernel completes connections into the
  // listen queue without an accept, so a client connects and then waits in vain.
  SilentPort() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    port = ntohs(address.sin_port);
  }
  // The socket is closed even when a later step of the constructor failed and port is still 0.
  ~SilentPort() {
    if (fd >= 0) ::close(fd);
  }
};

// The connection succeeds here, so no refusal reveals the loss: the hub has to give up waiting by
// itself. The fixture's own server keeps running, but the hub is pointed away from it before
// start-up.
TEST_F(LostServerFixture, AServerThatNeverAnswersCountsAsGone) {
  SilentPort silent;
  ASSERT_NE(silent.port, 0);
  testsupport::point_hub_at(hub, silent.port);
  hub.Load_Tolvek();
  EXPECT_TRUE(app.step_until([&] { return offline.active_self(); }, kTenSecondsOfFrames));
  EXPECT_TRUE(hub.is_offline());
}

TEST_F(LostServerFixture, WithoutAWatcherRequestsGoAgainOnceTheServerIsBack) {
  ASSERT_TRUE(server);
  // Undoes the fixture's wiring, so no watcher polls and the hub has to leave the offline state by
  // its own checks.
  hub.tolvek_lost_internet = nullptr;
  server.reset();
  hub.Load_Tolvek();
  app.step_until([&] { return hub.is_offline(); }, kTenSecondsOfFrames);
  ASSERT_TRUE(hub.is_offline());
  restart_server();
  ASSERT_TRUE(server);
  // Waiting matters because a covered request sent while the hub is still offline fails at once
  // instead of reaching the server.
  EXPECT_TRUE(app.step_until([&] { return !hub.is_offline(); }, kTenSecondsOfFrames));
  std::string reply;
  hub.send(hub.frm_act("list_country"), [&](const std::string& r) { reply = r; }, nullptr);
  EXPECT_NE(hub.get_loading_cur(), nullptr) << "sent, under the loading window";
  EXPECT_TRUE(app.step_until([&] { return !reply.empty(); }));
}

}  // namespace
}  // namespace tolvek
