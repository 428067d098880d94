#include <gtest/gtest.h>

#include "framework/net/lost_internet.h"
#include "tests/support/hub_fixture.h"

namespace tolvek {
namespace {

using platform::NetworkReachability;
using platform::UiObject;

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

TEST_F(LostInternetFixture, NetworkBackAfter12SecondsShowsTheOnlineSetAtTheThirdCheck) {
  hub.tolvek_lost_internet = &watcher;
  app.platform.device.set_reachability(NetworkReachability::NotReachable);
  hub.Load_Tolvek();
  EXPECT_FALSE(online.active_self());
  EXPECT_TRUE(offline.active_self());
  EXPECT_EQ(offline_events, 1);
  ASSERT_EQ(hub.window_count(), 1u);
  auto* msg = hub.window_at(0)->get_component<Tolvek_Window_Msg>();
  EXPECT_EQ(msg->msg_title->text, "Lost Internet connection");

  app.driver.run_for(12.0);
  app.platform.device.set_reachability(NetworkReachability::ViaLocalAreaNetwork);
  app.driver.run_for(2.9);  // t = 14.9: the third check has not run yet
  EXPECT_FALSE(online.active_self());
  app.driver.run_for(0.2);
  EXPECT_TRUE(online.active_self());
  EXPECT_FALSE(offline.active_self());
  EXPECT_EQ(online_events, 1);
  EXPECT_EQ(watcher.tasks().running_count(), 0u);
  EXPECT_EQ(hub.window_count(), 1u);  // the message does not close by itself
  testsupport::buttons_under(*msg->panel_msg_btn)[0]->click();
  EXPECT_EQ(hub.window_count(), 0u);
}

TEST_F(LostInternetFixture, WithoutAWatcherTheMessageStillShows) {
  app.platform.device.set_reachability(NetworkReachability::NotReachable);
  hub.Load_Tolvek();
  EXPECT_EQ(hub.window_count(), 1u);
  EXPECT_TRUE(online.active_self());  // nobody switches the sets
}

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
