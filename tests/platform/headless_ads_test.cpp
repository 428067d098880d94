/*
 * Pins down how the scripted ad doubles behave: a test queues outcomes, makes calls, and sees
 * callbacks run only when it calls deliver_pending(). The fixture shares one ScriptedMobileAds and
 * a list of event lines, so a typical test scripts a load, starts it, delivers, then compares the
 * list. Ad events fired from the test side wait for a delivery just as load results do. The
 * video-ads tests build their own object and assign handlers as plain members.
 */
#include "platform/headless/headless_ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Records what reached the callbacks, as lines.
class ScriptedMobileAdsTest : public ::testing::Test {
 protected:
  // The callback captures this, so it must not run after the fixture is gone. A failed load passes
  // no ad and thereby resets interstitial_ to null.
  InterstitialLoadCallback record_interstitial() {
    return [this](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
      interstitial_ = ad;
      events_.push_back(ad ? "loaded " + ad->response_info()->to_text()
                           : "failed " + (error ? error->to_text() : std::string()));
    };
  }

  ScriptedMobileAds sdk_;
  std::shared_ptr<InterstitialAd> interstitial_;
  std::vector<std::string> events_;
};

// Each outcome gets a fresh sdk. CompleteNow counts 1 after the first delivery, CompleteLater
// counts 0 there and 1 after the second, and Never stays at 0.
TEST_F(ScriptedMobileAdsTest, InitialisationOutcomes) {
  for (const InitOutcome outcome :
       {InitOutcome::CompleteNow, InitOutcome::CompleteLater, InitOutcome::Never}) {
    ScriptedMobileAds sdk;
    sdk.set_init_outcome(outcome);
    int completions = 0;
    sdk.initialize([&] { ++completions; });
    EXPECT_EQ(completions, 0) << "never inside initialize()";
    sdk.deliver_pending();
    EXPECT_EQ(completions, outcome == InitOutcome::CompleteNow ? 1 : 0);
    // Called for every outcome on purpose: it must not complete CompleteNow a second time, nor
    // bring Never to completion.
    sdk.complete_initialization();
    sdk.deliver_pending();
    EXPECT_EQ(completions, outcome == InitOutcome::Never ? 0 : 1);
    EXPECT_EQ(sdk.initialize_calls(), 1);
  }
}

TEST_F(ScriptedMobileAdsTest, ScriptedLoadsReachTheCallbackInOrderThenTheDefault) {
  sdk_.script_load(AdFormat::Interstitial, LoadOutcome::fill());
  sdk_.script_load(AdFormat::Interstitial, LoadOutcome::fail({2, "Network error.", "net"}));
  const AdRequest request{{"game", "fun"}, {{"rdp", "1"}}};
  // Three loads meet two scripted outcomes, so the third finds the script used up and gets the
  // no-fill default.
  for (int i = 0; i < 3; ++i) sdk_.load_interstitial("unit-i", request, record_interstitial());
  EXPECT_TRUE(events_.empty());
  sdk_.deliver_pending();
  EXPECT_EQ(events_, (std::vector<std::string>{
                         "loaded Response ID: scripted-1, Adapter: ScriptedAdapter",
                         "failed Code: 2, Message: Network error., Domain: net",
                         "failed " + no_fill_error().to_text(),
                     }));
  ASSERT_EQ(sdk_.load_calls().size(), 3u);
  // The two later failures leave last_interstitial() on the ad that filled, while interstitial_ is
  // null by now.
  EXPECT_EQ(sdk_.last_interstitial()->response_info()->response_id, "scripted-1");
  EXPECT_EQ(sdk_.load_calls()[0].ad_unit_id, "unit-i");
  EXPECT_EQ(sdk_.load_calls()[0].request, request);
}

// The first delivery runs only the completion, whose load adds a new entry to the queue. That
// entry stays pending (count 1) until the second delivery, so a callback that starts more work
// cannot keep one delivery going forever.
TEST_F(ScriptedMobileAdsTest, WhatACallbackCausesWaitsForTheNextDelivery) {
  sdk_.script_load(AdFormat::Interstitial, LoadOutcome::fill());
  sdk_.initialize([&] { sdk_.load_interstitial("unit-i", {}, record_interstitial()); });
  sdk_.deliver_pending();
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(sdk_.pending_count(), 1u);
  sdk_.deliver_pending();
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_NE(interstitial_, nullptr);
}

// Handlers are attached after the load has been delivered, the order an app would use. The test
// holds two views of one ad: interstitial_ as the app sees it, and last_interstitial() to fire
// events and count calls.
TEST_F(ScriptedMobileAdsTest, InterstitialEventsReachHandlersUntilDestroyed) {
  sdk_.script_load(AdFormat::Interstitial, LoadOutcome::fill());
  sdk_.load_interstitial("unit-i", {}, record_interstitial());
  sdk_.deliver_pending();
  ASSERT_TRUE(interstitial_);
  interstitial_->on_paid = [&](const AdValue& v) {
    events_.push_back("paid " + std::to_string(v.value) + " " + v.currency_code);
  };
  interstitial_->on_full_screen_content_closed = [&] { events_.push_back("closed"); };
  interstitial_->on_full_screen_content_failed = [&](const AdError& e) {
    events_.push_back("failed to open " + e.message);
  };

  EXPECT_TRUE(interstitial_->can_show());
  interstitial_->show();
  // A show uses the ad up, so showing again needs another load.
  EXPECT_FALSE(interstitial_->can_show());
  const auto scripted = sdk_.last_interstitial();
  EXPECT_EQ(scripted->show_calls(), 1);
  // Three events are queued before a single delivery, which must hand them over in firing order.
  scripted->fire_paid({1500, "USD"});
  scripted->fire_closed();
  scripted->fire_failed_to_open({1, "Ad was shown already.", "scripted"});
  scripted->fire_clicked();  // no handler: nothing happens
  sdk_.deliver_pending();
  EXPECT_EQ(events_, (std::vector<std::string>{"loaded Response ID: scripted-1, Adapter: "
                                               "ScriptedAdapter",
                                               "paid 1500 USD", "closed",
                                               "failed to open Ad was shown already."}));

  // The event is already queued when destroy() runs, yet the handler must not see it: the last
  // recorded line stays the earlier failure, not a second "closed".
  scripted->fire_closed();
  interstitial_->destroy();
  sdk_.deliver_pending();
  EXPECT_EQ(events_.back(), "failed to open Ad was shown already.");
  EXPECT_FALSE(interstitial_->can_show());
}

// One banner object serves both loads, and each load takes the next scripted outcome: first the
// fill, then the default.
TEST_F(ScriptedMobileAdsTest, BannerLoadsAndReportsItsResponse) {
  sdk_.script_load(AdFormat::Banner, LoadOutcome::fill());
  const auto banner = sdk_.create_banner("unit-b", AdSize::Banner, AdPosition::Top);
  // Captured by reference, so the handler does not own the banner it is stored in.
  banner->on_loaded = [&] { events_.push_back("loaded " + banner->response_info()->to_text()); };
  banner->on_load_failed = [&](const AdError& e) { events_.push_back("failed " + e.message); };
  EXPECT_FALSE(banner->response_info());
  banner->load({});
  banner->load({});  // the default: no fill
  sdk_.deliver_pending();
  EXPECT_EQ(events_, (std::vector<std::string>{"loaded Response ID: scripted-1, Adapter: "
                                               "ScriptedAdapter",
                                               "failed No fill."}));
  EXPECT_EQ(sdk_.last_banner()->ad_unit_id(), "unit-b");
  ASSERT_EQ(sdk_.load_calls().size(), 2u);
  EXPECT_EQ(sdk_.load_calls()[0].format, AdFormat::Banner);
}

// Rewards count only once the ad is shown, and they arrive through the callback given to show().
TEST_F(ScriptedMobileAdsTest, RewardReachesTheShowCallback) {
  sdk_.script_load(AdFormat::Rewarded, LoadOutcome::fill());
  std::shared_ptr<RewardedAd> rewarded;
  sdk_.load_rewarded("unit-r", {}, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) {
    rewarded = ad;
  });
  sdk_.deliver_pending();
  ASSERT_TRUE(rewarded);
  sdk_.last_rewarded()->earn_reward({"coins", 1.0});  // before a show: ignored
  std::vector<Reward> rewards;
  rewarded->show([&](const Reward& r) { rewards.push_back(r); });
  sdk_.last_rewarded()->earn_reward({"coins", 2.5});
  sdk_.deliver_pending();
  // One entry with amount 2.5 shows that the early reward of 1.0 was dropped, not held back until
  // the show.
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].type, "coins");
  EXPECT_EQ(rewards[0].amount, 2.5);
}

// The completion from initialize() is only queued, and the handler is looked up at delivery, so
// handlers assigned after initialize() still get it.
TEST(ScriptedVideoAds, EventsReachHandlersSubscribedAfterInitialize) {
  ScriptedVideoAds sdk;
  sdk.initialize("app-1");
  sdk.load("inter");
  sdk.load("reward");
  int completions = 0;
  std::vector<std::string> rewarded;
  sdk.on_initialization_complete = [&] { ++completions; };
  sdk.on_ad_rewarded = [&](const std::string& placement) { rewarded.push_back(placement); };
  sdk.fire_ad_rewarded("reward");
  sdk.deliver_pending();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(rewarded, (std::vector<std::string>{"reward"}));
  EXPECT_EQ(sdk.app_id(), "app-1");
}

// Fill and load are separate conditions: "inter" has fill but is unavailable until loaded, while
// "reward" is loaded but has no fill.
TEST(ScriptedVideoAds, AvailabilityNeedsALoadAndFill) {
  ScriptedVideoAds sdk;
  sdk.set_fill("inter", true);
  EXPECT_FALSE(sdk.is_ad_available("inter"));  // not loaded yet
  sdk.load("inter");
  sdk.load("reward");
  EXPECT_TRUE(sdk.is_ad_available("inter"));
  EXPECT_FALSE(sdk.is_ad_available("reward"));  // no fill by default
  sdk.play("inter");
  sdk.set_sound_enabled(false);
  EXPECT_EQ(sdk.played_placements(), (std::vector<std::string>{"inter"}));
  EXPECT_EQ(sdk.sound_enabled(), false);
}

// The handler is in place before initialize(), so a count of 0 after the first delivery comes from
// the outcome, not from a missing subscriber.
TEST(ScriptedVideoAds, LaterCompletionWaitsForTheTest) {
  ScriptedVideoAds sdk;
  sdk.set_init_outcome(InitOutcome::CompleteLater);
  int completions = 0;
  sdk.on_initialization_complete = [&] { ++completions; };
  sdk.initialize("app-1");
  sdk.deliver_pending();
  EXPECT_EQ(completions, 0);
  sdk.complete_initialization();
  sdk.deliver_pending();
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace platform
