/*
 * Routes ad requests to the mobile ads SDK, the video ads SDK or house ads fetched from the
 * server. load() has to come first: it stores the hub reference that the other steps read and
 * starts the SDK that the hub's type selects. is_ads_admob and is_ads_vungle turn true only in the
 * SDKs' completion callbacks, and until then interstitial requests end in a house ad. SDK and
 * server callbacks hold a Ref to this object and test it, so one that arrives after the object is
 * gone does nothing.
 */
#include "framework/ads/tolvek_ads.h"

#include <sstream>

#include "framework/ads/banner_ads.h"
#include "framework/ads/window_ads.h"
#include "framework/hub/pref_keys.h"
#include "framework/hub/tolvek.h"
#include "platform/interfaces/device.h"
#include "platform/store/pref_store.h"
#include "platform/ui/scene.h"

namespace tolvek {

using platform::AdError;
using platform::AdValue;
using platform::Ref;

namespace {

// The SDK's text of an optional error or response info; nothing when there is none.
template <class T>
std::string text_of(const std::optional<T>& value) {
  return value ? value->to_text() : std::string();
}

std::string paid_line(const char* what, const AdValue& value) {
  return std::string(what) + " paid " + std::to_string(value.value) + " " + value.currency_code + ".";
}

}  // namespace

void Tolvek_ads::log(const std::string& line) {
  if (Tolvek* hub = tolvek.get()) hub->log(line);
}

void Tolvek_ads::load(Tolvek& hub) {
  tolvek = &hub;
  const platform::PrefStore* prefs = scene().services().prefs;
  // The stored number is the reverse of the flag: 0, also the default, means ads are on, and
  // remove_ads() writes 1. Without a store ads are on.
  is_ads = !prefs || prefs->get_int(pref_keys::is_ads, 0) == 0;
  if (hub.type_ads == TypeAds::Admob_Ads) setup_ads_Admob();
  if (hub.type_ads == TypeAds::Vungle_Ads) setup_ads_vungle();
  // House banners need no SDK, so they can be requested now. The mobile SDK's banner waits for
  // HandleInitCompleteAction_admob().
  if (is_house_ads_only() && hub.show_banner_ads_start) create_banner_ads();
}

bool Tolvek_ads::is_house_ads_only() const {
  const Tolvek* hub = tolvek.get();
  return hub && (hub->type_ads == TypeAds::Tolvek_Ads || hub->type_ads == TypeAds::all_ads);
}

// --- interstitials ---

void Tolvek_ads::show_ads_Interstitial() {
  const Tolvek* hub = tolvek.get();
  if (!is_ads || !hub) return;
  ++count_show_ads;
  // With click_show_ads at 3, the first two calls return here and the third resets the count and
  // shows an ad. At 1 or less no call is held back. Calls made while ads are off are not counted.
  if (count_show_ads < hub->click_show_ads) return;
  count_show_ads = 0;
  platform::VideoAdsSdk* video = scene().services().video_ads;
  // Both SDK routes have a house ad behind them: Admob_Show_InterstitialAd() falls back by itself
  // when nothing is ready, and the video SDK is asked first whether its placement has an ad.
  if (is_ads_admob) {
    Admob_Show_InterstitialAd();
  } else if (is_ads_vungle && video && video->is_ad_available(hub->ads_vungle_interstitial_placement_id)) {
    video->play(hub->ads_vungle_interstitial_placement_id);
  } else {
    show_tolvek_ads();
  }
}

// --- the mobile ads SDK ---

void Tolvek_ads::setup_ads_Admob() {
  const Tolvek* hub = tolvek.get();
  if (!hub) return;
  // The ids are copied before initialize(), because the completion handler reads them to decide
  // what to load. If there is no SDK, is_ads_admob stays false and interstitials go to house ads.
  id_ads_Interstitial_admob = hub->id_ads_Interstitial_android;
  id_ads_Banner_admob = hub->id_ads_Banner_android;
  id_ads_Rewarded_admob = hub->id_ads_Rewarded_android;
  platform::MobileAdsSdk* sdk = scene().services().mobile_ads;
  if (!sdk) return;
  sdk->set_request_configuration({.same_app_key_enabled = true});
  Ref<Tolvek_ads> self(this);
  sdk->initialize([self] {
    if (self) self->HandleInitCompleteAction_admob();
  });
}

void Tolvek_ads::HandleInitCompleteAction_admob() {
  // Set before create_banner_ads() below, which creates no SDK banner while this is false.
  is_ads_admob = true;
  log("HandleInitCompleteAction admob !");
  // An empty id skips the first load of that kind of ad; the banner's id is tested in
  // create_banner_ads().
  if (!id_ads_Interstitial_admob.empty()) Admob_LoadInterstitialAd();
  if (!id_ads_Rewarded_admob.empty()) Admob_LoadRewardedAd();
  if (const Tolvek* hub = tolvek.get(); hub && hub->show_banner_ads_start) create_banner_ads();
}

platform::AdRequest Tolvek_ads::get_AdRequest_Admob() const {
  return {.keywords = {"game", "life", "love", "fun", "video"}, .extras = {{"rdp", "1"}}};
}

// Gives up the held ad before asking for another, so interstitialAd is null until a load succeeds.
// A show request in the meantime gets a house ad.
void Tolvek_ads::Admob_LoadInterstitialAd() {
  if (interstitialAd) {
    interstitialAd->destroy();
    interstitialAd.reset();
  }
  log("Loading the interstitial ad. (" + id_ads_Interstitial_admob + ")");
  platform::MobileAdsSdk* sdk = scene().services().mobile_ads;
  if (!sdk) return;
  Ref<Tolvek_ads> self(this);
  sdk->load_interstitial(id_ads_Interstitial_admob, get_AdRequest_Admob(),
                         [self](std::shared_ptr<platform::InterstitialAd> ad, std::optional<AdError> error) {
                           if (!self) return;
                           if (!ad || error) {
                             self->log("interstitial ad failed to load an ad with error : " + text_of(error));
                             return;
                           }
                           self->log("Interstitial ad loaded with response : " + text_of(ad->response_info()));
                           self->interstitialAd = ad;
                           self->Admob_interstitialAd_RegisterEventHandlers(*ad);
                         });
}

void Tolvek_ads::Admob_interstitialAd_RegisterEventHandlers(platform::InterstitialAd& ad) {
  Ref<Tolvek_ads> self(this);
  // Each handler owns its copy of the line and of the reference, since it runs long after this
  // function and `logs` itself have ended.
  auto logs = [self](std::string line) {
    return [self, line = std::move(line)] {
      if (self) self->log(line);
    };
  };
  ad.on_paid = [self](const AdValue& value) {
    if (self) self->log(paid_line("Interstitial ad", value));
  };
  ad.on_impression_recorded = logs("Interstitial ad recorded an impression.");
  ad.on_clicked = logs("Interstitial ad was clicked.");
  ad.on_full_screen_content_opened = logs("Interstitial ad full screen content opened.");
  // Closing and failing to open both end the use of this ad, so each handler requests the next
  // one, to have it loaded before the count in show_ads_Interstitial() comes round again.
  ad.on_full_screen_content_closed = [self] {
    if (!self) return;
    self->log("Interstitial ad full screen content closed.");
    self->Admob_LoadInterstitialAd();
  };
  ad.on_full_screen_content_failed = [self](const AdError& error) {
    if (!self) return;
    self->log("Interstitial ad failed to open full screen content with error : " + error.to_text());
    self->Admob_LoadInterstitialAd();
  };
}

void Tolvek_ads::Admob_Show_InterstitialAd() {
  if (interstitialAd && interstitialAd->can_show()) {
    interstitialAd->show();
    log("Showing interstitial Admob Ad! (id:" + id_ads_Interstitial_admob + ")");
    return;
  }
  // The player gets a house ad for this turn, while the new request below prepares an SDK ad for a
  // later one. That request also discards a held ad that can no longer be shown.
  show_tolvek_ads();
  log("Interstitial ad is not ready yet! (id:" + id_ads_Interstitial_admob + ")");
  Admob_LoadInterstitialAd();
}

void Tolvek_ads::Destroy_Interstitial_Ad() {
  if (!interstitialAd) return;
  log("Destroying interstitialAd Admob ad.");
  interstitialAd->destroy();
  interstitialAd.reset();
}

// --- the banner ---

void Tolvek_ads::create_banner_ads() {
  // The house types are tested first because they need neither an SDK nor a banner id. For the
  // mobile SDK, a call made before initialization completes does nothing; the completion handler
  // calls again if the hub wants a banner at start.
  if (is_ads && is_house_ads_only()) {
    show_tolvek_banner();
  } else if (is_ads && is_ads_admob && !id_ads_Banner_admob.empty()) {
    Admob_CreateBannerView();
  }
}

void Tolvek_ads::Admob_CreateBannerView() {
  log("Creating banner view (" + id_ads_Banner_admob + ")");
  // The old view goes before the new one is made, so two banners never sit at the top together. It
  // is gone even if no new view can be created.
  Destroy_Banner_Ad();
  platform::MobileAdsSdk* sdk = scene().services().mobile_ads;
  if (!sdk) return;
  _bannerView = sdk->create_banner(id_ads_Banner_admob, platform::AdSize::Banner, platform::AdPosition::Top);
  if (!_bannerView) return;
  log("Loading banner ad.  (" + id_ads_Banner_admob + ")");
  _bannerView->load(get_AdRequest_Admob());
  Ref<Tolvek_ads> self(this);
  // The handler below is stored inside the view itself, so a shared pointer in it would form a
  // cycle and the view would never be freed. If the view has gone by the time it runs, the
  // response text is left empty.
  std::weak_ptr<platform::BannerView> banner = _bannerView;
  auto logs = [self](std::string line) {
    return [self, line = std::move(line)] {
      if (self) self->log(line);
    };
  };
  _bannerView->on_loaded = [self, banner] {
    const auto b = banner.lock();
    if (self) self->log("Banner view loaded an ad with response : " + (b ? text_of(b->response_info()) : ""));
  };
  _bannerView->on_load_failed = [self](const AdError& error) {
    if (self) self->log("Banner view failed to load an ad with error : " + error.to_text());
  };
  _bannerView->on_paid = [self](const AdValue& value) {
    if (self) self->log(paid_line("Banner view", value));
  };
  _bannerView->on_impression_recorded = logs("Banner view recorded an impression.");
  _bannerView->on_clicked = logs("Banner view was clicked.");
  _bannerView->on_full_screen_content_opened = logs("Banner view full screen content opened.");
  _bannerView->on_full_screen_content_closed = logs("Banner view full screen content closed.");
}

void Tolvek_ads::Destroy_Banner_Ad() {
  if (!_bannerView) return;
  log("Destroying banner ad.");
  _bannerView->destroy();
  _bannerView.reset();
}

// --- rewarded ads ---

void Tolvek_ads::Admob_LoadRewardedAd() {
  if (rewardedAd) {
    rewardedAd->destroy();
    rewardedAd.reset();
  }
  log("Loading the rewarded ad. (" + id_ads_Rewarded_admob + ")");
  platform::MobileAdsSdk* sdk = scene().services().mobile_ads;
  if (!sdk) return;
  Ref<Tolvek_ads> self(this);
  sdk->load_rewarded(id_ads_Rewarded_admob, platform::AdRequest{},
                     [self](std::shared_ptr<platform::RewardedAd> ad, std::optional<AdError> error) {
                       if (!self) return;
                       if (!ad || error) {
                         self->log("Rewarded ad failed to load an ad with error : " + text_of(error));
                         return;
                       }
                       self->log("Rewarded ad loaded with response : " + text_of(ad->response_info()));
                       self->rewardedAd = ad;
                     });
}

// is_ads is not consulted, so rewarded ads stay on offer after remove_ads(). There is no house ad
// to fall back on: with neither SDK ready the call does nothing.
void Tolvek_ads::show_ads_Rewarded() {
  if (is_ads_admob) Admob_ShowRewardedAd();
  if (is_ads_vungle) {
    const Tolvek* hub = tolvek.get();
    platform::VideoAdsSdk* video = scene().services().video_ads;
    if (hub && video) video->play(hub->ads_vungle_rewarded_placement_id);
  }
}

void Tolvek_ads::Admob_ShowRewardedAd() {
  // Without a loaded ad the call ends silently and the reward action does not run.
  if (!rewardedAd) return;
  Ref<Tolvek_ads> self(this);
  rewardedAd->show([self](const platform::Reward& reward) {
    if (!self) return;
    self->rewarded();
    // The amount in its shortest form, as the SDK reports it: 10 as "10", 2.5 as "2.5".
    std::ostringstream amount;
    // A stream drops trailing zeros, where std::to_string would write 2.5 as "2.500000".
    amount << reward.amount;
    self->log("Rewarded ad rewarded the user. Type: " + reward.type + ", amount: " + amount.str() + ".");
  });
}

void Tolvek_ads::rewarded() {
  if (onRewardedSuccess) {
    // Replacing onRewardedSuccess through set_act_Rewarded_Success() during the call would
    // otherwise destroy the function object that is still running.
    const Action act = onRewardedSuccess;  // the handler may replace itself
    act();
  }
}

// --- the video ads SDK ---

void Tolvek_ads::setup_ads_vungle() {
  const Tolvek* hub = tolvek.get();
  platform::VideoAdsSdk* video = scene().services().video_ads;
  if (!hub || !video) return;
  video->initialize(hub->ads_vungle_game_id_window);
  video->load(hub->ads_vungle_interstitial_placement_id);
  video->load(hub->ads_vungle_rewarded_placement_id);
  Ref<Tolvek_ads> self(this);
  const std::string app_id = hub->ads_vungle_game_id_window;
  // Until this runs, show_ads_Interstitial() and show_ads_Rewarded() pass the video SDK by.
  video->on_initialization_complete = [self, app_id] {
    if (!self) return;
    self->is_ads_vungle = true;
    if (Tolvek* h = self->tolvek.get())
      h->debug_line("Initialization Vungle Ads Complete! (Game id:" + app_id + ")");
  };
  // The string argument is ignored, so every reward this SDK reports runs the same action.
  video->on_ad_rewarded = [self](const std::string&) {
    if (self) self->rewarded();
  };
}

void Tolvek_ads::set_enabled_sound_vungle(bool is_sound) {
  if (platform::VideoAdsSdk* video = scene().services().video_ads) video->set_sound_enabled(is_sound);
}

// --- ads off ---

void Tolvek_ads::remove_ads() {
  if (is_ads_admob) {
    Destroy_Banner_Ad();
    Destroy_Interstitial_Ad();
  }
  Destroy_Tolvek_Banner();
  if (platform::PrefStore* prefs = scene().services().prefs) prefs->set_int(pref_keys::is_ads, 1);
  is_ads = false;
}

// --- house ads ---

void Tolvek_ads::show_tolvek_ads() {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  hub->stop_all_act();
  Ref<Tolvek_ads> self(this);
  hub->send(hub->frm_act("load_ads"), [self](const std::string& data) {
    if (self) self->act_show_ads(data);
  }, nullptr);
}

void Tolvek_ads::act_show_ads(const std::string& s_data) {
  Tolvek* hub = tolvek.get();
  if (!hub) return;
  platform::UiObject* window = hub->create_window(window_ads_template);
  if (!window) return;
  // The back key's exception for this window goes by the object's name, so the two must change
  // together.
  window->set_name("window_ads");
  window->set_active(true);
  auto* ads_window = window->get_component<Tolvek_Window_Ads>();
  if (!ads_window) {
    report_missing("house-ad window", "its window component");
    return;
  }
  // The component is given the hub before the reply, which load_data_ads() receives as bare text.
  ads_window->load(*hub);
  ads_window->load_data_ads(s_data);
}

// The house banner is fetched unseen: the game starts under it without a loading cover, and a
// failed fetch leaves no banner.
void Tolvek_ads::show_tolvek_banner() {
  Tolvek* hub = tolvek.get();
  // Tested before the request, so nothing is fetched when the banner would have no template or no
  // place to go.
  if (!hub || !area_banner_ads || !banner_ads_template) return;
  Ref<Tolvek_ads> self(this);
  hub->send_hide(hub->frm_act("load_ads"), [self](const std::string& data) {
    if (self) self->act_show_banner(data);
  }, nullptr);
}

void Tolvek_ads::act_show_banner(const std::string& s_data) {
  Tolvek* hub = tolvek.get();
  // Ads may have been turned off by remove_ads() while the request was under way, so the flag is
  // tested again when the reply arrives.
  if (!hub || !is_ads) return;
  const auto ad = read_house_ad(s_data);
  if (!ad) {
    hub->log_failure("house banner: the reply is not an ad; no banner");
    return;
  }
  // Done only once the reply has been read as an ad, so a bad reply leaves a banner already on
  // screen where it is.
  Destroy_Tolvek_Banner();
  platform::UiObject* banner = clone_unrotated(banner_ads_template, area_banner_ads.get());
  if (!banner) return;
  banner->set_active(true);
  // Recorded before the component is looked up, so Destroy_Tolvek_Banner() can remove the clone
  // even when the template lacks that component.
  obj_banner_ads = banner;
  if (auto* view = banner->get_component<Tolvek_Banner_Ads>()) {
    view->load_data(*hub, *ad);
  } else {
    report_missing("house banner", "a Tolvek_Banner_Ads");
  }
}

// With no banner up this changes nothing, which lets remove_ads() call it whatever the ad type.
void Tolvek_ads::Destroy_Tolvek_Banner() {
  if (platform::UiObject* banner = obj_banner_ads.get()) banner->destroy();
  obj_banner_ads = nullptr;
}

}  // namespace tolvek
