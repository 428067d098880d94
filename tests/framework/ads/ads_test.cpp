// The ads control against the real development server's house ads and the scripted ad SDKs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/ads/banner_ads.h"
#include "framework/ads/tolvek_ads.h"
#include "framework/ads/window_ads.h"
#include "framework/hub/pref_keys.h"
#include "platform/store/pref_store.h"
#include "tests/support/devserver_hub.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/test_http_server.h"

namespace tolvek {
namespace {

using platform::AdFormat;
using platform::InitOutcome;
using platform::LoadOutcome;
using platform::UiObject;
using testing::Contains;
using testing::HasSubstr;

// Builds a headless app with a hub, the ads control and a house-ad window made in code, and points
// the hub at a development server of its own. The order of the members matters: hs is built from
// app, hub refers into hs, and the server keeps its files in app's directory.
struct AdsFixture : ::testing::Test {
  testsupport::HeadlessApp app;
  testsupport::HubScene hs{app};
  Tolvek& hub = *hs.hub;
  Tolvek_ads* ads = nullptr;
  // May be null when the server didn't come up; the constructor then leaves the hub alone and
  // start() reports the failure.
  std::unique_ptr<devserver::DevServer> server = testsupport::start_devserver(app.dir.path() / "server");

  AdsFixture() {
    platform::Scene& s = app.scene;
    ads = &s.find("Tolvek")->add_component<Tolvek_ads>();
    hub.ads = ads;
    UiObject& w = s.create("ads", hs.templates);
    auto& theme = s.create("bg", &w).add_component<platform::ImageWidget>();
    UiObject& buttons = s.create("buttons", &w);
    auto& ui = w.add_component<Tolvek_UI>();
    ui.emp_theme = {platform::Ref<platform::ImageWidget>(&theme)};
    ui.area_btns = {platform::Ref<UiObject>(&buttons)};
    auto& window = w.add_component<Tolvek_Window_Ads>();
    window.UI = &ui;
    window.slider_timer_ads = &s.create("timer", &w).add_component<platform::Slider>();
    window.pic_img_ads = &s.create("icon", &w).add_component<platform::ImageWidget>();
    window.pic_img_ads->picture = hs.icon_template;
    window.txt_ads_product_title = &s.create("title", &w).add_component<platform::TextLabel>();
    // The authored texts let a test tell an untouched window from one that a reply has filled in.
    window.txt_ads_product_title->text = "authored title";
    window.txt_ads_product_tip = &s.create("tip", &w).add_component<platform::TextLabel>();
    window.txt_ads_product_tip->text = "authored tip";
    UiObject& close = s.create("close", &buttons);
    // The handler finds the window through the object it is handed instead of capturing this one,
    // since the window built here serves only as a template.
    close.add_component<platform::Button>().add(w, [](UiObject& o) { o.get_component<Tolvek_Window_Ads>()->close(); });
    window.button_close_ads = &close;
    ads->window_ads_template = &w;
    if (server) testsupport::point_hub_at(hub, server->port());
  }

  // Can be called again within a test to act as a later start: the stored preferences remain,
  // while the type and period are replaced. Whatever a start should read, such as the ad ids, has
  // to be set on the hub beforehand.
  void start(TypeAds type, int period = 5) {
    ASSERT_TRUE(server);
    hub.type_ads = type;
    hub.click_show_ads = period;
    hub.Load_Tolvek();
    app.driver.step();  // the SDKs deliver what start-up asked
  }
  // The house-ad window on the stack, once its request has been answered.
  Tolvek_Window_Ads* ad_window() {
    // Waits until the loading display has gone, and so also serves to settle a request that opens
    // nothing; the result is then null.
    app.step_until([&] { return !hub.get_loading_cur(); });
    for (std::size_t i = 0; i < hub.window_count(); ++i) {
      if (UiObject* w = hub.window_at(i))
        if (auto* ad = w->get_component<Tolvek_Window_Ads>()) return ad;
    }
    return nullptr;
  }
  void press_back() {
    // The tap is only handled when the driver makes its next step.
    app.platform.input.tap(platform::KeyCode::Escape);
    app.driver.step();
  }
};

// Interstitial requests 1..n in turn: which of them opened a house ad.
struct Period {
  TypeAds type;
  int click_show_ads;
  std::vector<int> ads_at;
};

TEST_F(AdsFixture, EveryDueInterstitialIsAHouseAdAtThePeriodOfTheCounter) {
  // With period 5, ten requests give an ad at the 5th and the 10th, because the counter is back at
  // 0 after each ad. Period 0 behaves like period 1 and shows one at every request.
  const Period periods[] = {
      {TypeAds::Tolvek_Ads, 5, {5, 10}},
      {TypeAds::all_ads, 5, {5, 10}},
      {TypeAds::Tolvek_Ads, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {TypeAds::Tolvek_Ads, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Period& p : periods) {
    SCOPED_TRACE(testing::Message() << "type " << int(p.type) << ", period " << p.click_show_ads);
    start(p.type, p.click_show_ads);
    // The rows share one ads control, so each has to begin with a counter of its own.
    ads->count_show_ads = 0;
    std::vector<int> shown;
    for (int call = 1; call <= 10; ++call) {
      ads->show_ads_Interstitial();
      if (Tolvek_Window_Ads* ad = ad_window()) {
        shown.push_back(call);
        EXPECT_EQ(ads->count_show_ads, 0);
        EXPECT_EQ(ad->object().name(), "window_ads");
        EXPECT_FALSE(ad->txt_ads_product_title->text.empty());
        // Without this, ad_window() would find the old ad again at the next request and count it
        // twice.
        hub.close_all_window();
      }
    }
    EXPECT_EQ(shown, p.ads_at);
  }
}

TEST_F(AdsFixture, TheHouseAdTakesTheBackKeyOnlyAfterItsTenSecondTimer) {
  start(TypeAds::Tolvek_Ads, 1);
  ads->show_ads_Interstitial();
  Tolvek_Window_Ads* ad = ad_window();
  ASSERT_TRUE(ad);
  // The reference turns false once the window is destroyed, so it can be tested after the back key
  // without touching a dead object.
  platform::Ref<UiObject> window(&ad->object());
  EXPECT_FALSE(ad->button_close_ads->active_self());
  EXPECT_EQ(ad->txt_ads_product_title->text, "Puzzle Harbour");  // the server's first house ad
  // The back key is tried at about 9.5 seconds, just before the end; the 0.6 seconds further down
  // bring the total to 10.1, just past it.
  app.driver.run_for(9.5);
  press_back();
  ASSERT_TRUE(window) << "the back key closed the ad during its timer";
  EXPECT_TRUE(ad->is_show_ads);
  EXPECT_FALSE(ad->button_close_ads->active_self());
  EXPECT_LT(ad->slider_timer_ads->value(), 1.0f);
  app.driver.run_for(0.6);
  EXPECT_FALSE(ad->is_show_ads);
  // The object is renamed when the timer ends, from window_ads to window_ads_doe, and from then on
  // the back key closes it.
  EXPECT_EQ(window->name(), "window_ads_doe");
  EXPECT_TRUE(ad->button_close_ads->active_self());
  press_back();
  EXPECT_FALSE(window);
  EXPECT_EQ(hub.window_count(), 0u);
}

TEST_F(AdsFixture, AReplyThatIsNotAnAdKeepsTheAuthoredTextsAndStillRunsTheTimer) {
  testsupport::TestHttpServer broken;
  // The reply arrives normally but holds HTML where the ad's data should be, which is a different
  // case from a failed connection.
  broken.set_default_reply({.body = "<html>Bad gateway</html>", .content_type = "text/html"});
  start(TypeAds::Tolvek_Ads, 1);
  testsupport::point_hub_at(hub, broken.port());
  // The first start still used the real server. Loading again after the hub is redirected makes
  // the whole start-up run against the broken one.
  hub.Load_Tolvek();
  ads->show_ads_Interstitial();
  Tolvek_Window_Ads* ad = ad_window();
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->txt_ads_product_title->text, "authored title");
  EXPECT_EQ(ad->txt_ads_product_tip->text, "authored tip");
  EXPECT_EQ(ad->pic_img_ads->picture, hs.icon_template);
  // The timer must not depend on a usable reply, or the user would be left with a window that
  // can't be closed.
  app.driver.run_for(10.1);
  EXPECT_TRUE(ad->button_close_ads->active_self());
  EXPECT_THAT(hub.get_list_log(), Contains(HasSubstr("house ad: the reply is not an ad")));
}

TEST_F(AdsFixture, TheDownloadButtonOpensOnlyWebLinks) {
  start(TypeAds::Tolvek_Ads, 1);
  ads->show_ads_Interstitial();
  Tolvek_Window_Ads* ad = ad_window();
  ASSERT_TRUE(ad);
  // Kept aside because the loop overwrites the window's link.
  const std::string server_link = ad->url_ads_download;
  const struct {
    std::string url;
    bool opens;
  } links[] = {
      {server_link, true},
      {"HTTP://example.org/app", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-https://example.org", false},
      {"market://details?id=x", false},
      {"", false},
  };
  for (const auto& link : links) {
    SCOPED_TRACE(link.url);
    const std::size_t before = app.platform.device.opened_urls().size();
    ad->url_ads_download = link.url;
    ad->btn_ads_download_app();
    // Comparing the count catches a refused link that was opened after all; reading only the last
    // opened link would not.
    EXPECT_EQ(app.platform.device.opened_urls().size(), before + (link.opens ? 1 : 0));
    if (link.opens) EXPECT_EQ(app.platform.device.opened_urls().back(), link.url);
  }
  EXPECT_THAT(server_link, testing::StartsWith("https://"));
}

TEST_F(AdsFixture, TheBannerAtStartIsAHouseBannerWithHouseAdsOnlyWhileAdsAreOn) {
  platform::Scene& s = app.scene;
  UiObject& banner = s.create("banner", hs.templates);
  auto& view = banner.add_component<Tolvek_Banner_Ads>();
  view.txt_title = &s.create("title", &banner).add_component<platform::TextLabel>();
  view.img_icon = &s.create("icon", &banner).add_component<platform::ImageWidget>();
  ads->banner_ads_template = &banner;
  UiObject& area = s.create("banner_area", hs.canvas);
  ads->area_banner_ads = &area;
  // A banner needs three things at once: a type that includes house ads, the setting for a banner
  // at start, and ads switched on. The three rows without a banner each lack one of them.
  const struct {
    TypeAds type;
    bool show_banner_ads_start, ads_on, banner;
  } cases[] = {
      {TypeAds::Tolvek_Ads, true, true, true},   {TypeAds::all_ads, true, true, true},
      {TypeAds::Tolvek_Ads, false, true, false}, {TypeAds::Tolvek_Ads, true, false, false},
      {TypeAds::Admob_Ads, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << ", banner at start " << c.show_banner_ads_start
                                    << ", ads on " << c.ads_on);
    // The rows share one banner area, so a banner left by an earlier row would spoil the count.
    ads->Destroy_Tolvek_Banner();
    // The stored flag is inverted: 0 means that ads are on, 1 that they were removed. It is
    // written in each row because remove_ads() at the end of a banner row sets it to 1.
    app.platform.prefs.set_int(pref_keys::is_ads, c.ads_on ? 0 : 1);
    hub.show_banner_ads_start = c.show_banner_ads_start;
    start(c.type);
    // The banner appears only after its data has been fetched, so the test waits until no request
    // is open and then lets one more step pass.
    app.step_until([&] { return app.platform.http.active_count() == 0; });
    app.driver.step();
    ASSERT_EQ(area.children().size(), c.banner ? 1u : 0u);
    if (!c.banner) continue;
    auto* shown = area.children()[0]->get_component<Tolvek_Banner_Ads>();
    EXPECT_FALSE(shown->txt_title->text.empty());
    const std::size_t opened = app.platform.device.opened_urls().size();
    shown->click();
    ASSERT_EQ(app.platform.device.opened_urls().size(), opened + 1);
    EXPECT_THAT(app.platform.device.opened_urls().back(), testing::StartsWith("https://"));
    ads->remove_ads();  // takes the banner away
    EXPECT_TRUE(area.children().empty());
  }
}

TEST_F(AdsFixture, AdsOffStayOffOnTheNextStartWhileTheSdkStillLoads) {
  start(TypeAds::Tolvek_Ads, 1);
  ads->remove_ads();
  // The default of 0 would mean ads on, so reading 1 proves that the choice was really stored.
  EXPECT_EQ(app.platform.prefs.get_int(pref_keys::is_ads, 0), 1);
  hub.id_ads_Interstitial_android = "inter";
  hub.id_ads_Banner_android = "banner";
  hub.id_ads_Rewarded_android = "rewarded";
  start(TypeAds::Admob_Ads, 1);  // a later start reads the stored flag
  EXPECT_FALSE(ads->get_status_ads());
  EXPECT_TRUE(ads->is_ads_admob);
  // With period 1 the next request would be due at once. The counter staying at 3 shows that a
  // request isn't even counted while ads are off.
  ads->count_show_ads = 3;
  ads->show_ads_Interstitial();
  EXPECT_EQ(ads->count_show_ads, 3);
  EXPECT_EQ(ad_window(), nullptr);
  std::vector<AdFormat> loaded;
  for (const auto& call : app.platform.mobile_ads.load_calls()) loaded.push_back(call.format);
  // Removing ads stops the banner only at the loading stage: the interstitial and the rewarded ad
  // are still requested from the SDK, though the former isn't shown.
  EXPECT_EQ(loaded, (std::vector<AdFormat>{AdFormat::Interstitial, AdFormat::Rewarded}));  // no banner
  EXPECT_FALSE(app.platform.mobile_ads.last_banner());
}

TEST_F(AdsFixture, AnInterstitialDueBeforeTheSdkReportsItsStartIsAHouseAdThenTheSdkServes) {
  auto& sdk = app.platform.mobile_ads;
  // Holds back the SDK's report until the test calls complete_initialization(), which opens the
  // gap this test is about.
  sdk.set_init_outcome(InitOutcome::CompleteLater);
  sdk.set_default_load(AdFormat::Interstitial, LoadOutcome::fill());
  sdk.set_default_load(AdFormat::Banner, LoadOutcome::fill());
  hub.id_ads_Interstitial_android = "inter";
  hub.id_ads_Banner_android = "banner";
  hub.id_ads_Rewarded_android = "rewarded";
  start(TypeAds::Admob_Ads, 1);
  EXPECT_EQ(sdk.initialize_calls(), 1);
  EXPECT_TRUE(sdk.load_calls().empty()) << "an ad was loaded before the SDK reported its start";
  ads->show_ads_Interstitial();
  // Period 1 makes the request due while the SDK has nothing to show, so the house ad steps in.
  ASSERT_TRUE(ad_window()) << "no house ad before the SDK started";
  // The window has to go, or the later check that no house ad is open would find this one.
  hub.close_all_window();

  sdk.complete_initialization();
  app.driver.frames(2);  // the completion, then the interstitial's load
  ASSERT_TRUE(ads->is_ads_admob);
  ASSERT_TRUE(sdk.last_interstitial());
  ASSERT_TRUE(sdk.last_banner());
  std::vector<AdFormat> loaded;
  for (const auto& call : sdk.load_calls()) loaded.push_back(call.format);
  // The order is part of the check: interstitial, rewarded, then banner, and none of them before
  // the SDK's report.
  EXPECT_EQ(loaded, (std::vector<AdFormat>{AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}));
  EXPECT_EQ(sdk.last_banner()->position(), platform::AdPosition::Top);
  EXPECT_EQ(sdk.request_configuration()->same_app_key_enabled, true);
  ads->show_ads_Interstitial();
  // The same call now goes to the loaded interstitial, and the next check confirms that no house
  // ad opens beside it.
  EXPECT_EQ(sdk.last_interstitial()->show_calls(), 1);
  EXPECT_EQ(ad_window(), nullptr);
  EXPECT_THAT(hub.get_list_log(), Contains("Showing interstitial Admob Ad! (id:inter)"));
  // The front entry is the interstitial's load, which carries keywords; the rewarded ad's request
  // has none.
  EXPECT_EQ(sdk.load_calls().front().request.keywords,
            (std::vector<std::string>{"game", "life", "love", "fun", "video"}));
}

TEST_F(AdsFixture, RewardedAdsCallTheSuccessActionFromEitherSdk) {
  auto& sdk = app.platform.mobile_ads;
  // Without a filled load there would be no rewarded ad to show.
  sdk.set_default_load(AdFormat::Rewarded, LoadOutcome::fill());
  hub.id_ads_Rewarded_android = "rewarded";
  start(TypeAds::Admob_Ads);
  app.driver.step();  // the rewarded ad's load
  int rewards = 0;
  // The action must run when the SDK reports the reward, not when the ad is shown, so the count is
  // read only after earn_reward().
  ads->set_act_Rewarded_Success([&] { ++rewards; });
  ads->show_ads_Rewarded();
  ASSERT_TRUE(sdk.last_rewarded());
  EXPECT_EQ(sdk.last_rewarded()->show_calls(), 1);
  EXPECT_TRUE(sdk.load_calls().back().request.keywords.empty());  // the plain request
  sdk.last_rewarded()->earn_reward({"coins", 2.5});
  // What the SDK reports reaches the hub with the next step of the driver.
  app.driver.step();
  EXPECT_EQ(rewards, 1);
  EXPECT_THAT(hub.get_list_log(), Contains("Rewarded ad rewarded the user. Type: coins, amount: 2.5."));

  hub.ads_vungle_rewarded_placement_id = "video_reward";
  start(TypeAds::Vungle_Ads);
  // Set anew for the second SDK. The final count of 2 means that its reward ran one action, not
  // the earlier one as well.
  ads->set_act_Rewarded_Success([&] { ++rewards; });
  ASSERT_TRUE(ads->is_ads_vungle);
  ads->show_ads_Rewarded();
  EXPECT_THAT(app.platform.video_ads.played_placements(), Contains("video_reward"));
  // The name differs from the placement that was played, so the reward counts whatever placement
  // the SDK reports.
  app.platform.video_ads.fire_ad_rewarded("any placement");
  app.driver.step();
  EXPECT_EQ(rewards, 2);
}

}  // namespace
}  // namespace tolvek
