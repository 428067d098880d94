#pragma once
// The ads control: the framework's one entry to advertising. It sits on the hub's object and the
// hub loads it at start-up. It chooses the ad source from the hub's `type_ads`, lets one in
// `click_show_ads` interstitial requests through, puts a banner at the top at start, offers
// rewarded ads, and falls back on house ads: another app of the developer, fetched from the server
// and shown in the house-ad window. Ads turned off stay off on every later start ("is_ads").
#include <functional>
#include <memory>
#include <string>

#include "framework/hub/tolvek_service.h"
#include "platform/interfaces/ads_sdk.h"
#include "platform/ui/ref.h"
#include "platform/ui/ui_object.h"

namespace tolvek {

class Tolvek;
using Action = std::function<void()>;

class Tolvek_ads : public platform::ComponentOf<Tolvek_ads, Tolvek_service> {
 public:
  platform::Template window_ads_template;
  platform::Ref<Tolvek> tolvek;
  int count_show_ads = 0;
  bool is_ads = true;
  std::shared_ptr<platform::InterstitialAd> interstitialAd;
  std::shared_ptr<platform::BannerView> _bannerView;
  std::shared_ptr<platform::RewardedAd> rewardedAd;
  bool is_ads_admob = false;
  std::string id_ads_Interstitial_admob, id_ads_Banner_admob, id_ads_Rewarded_admob;
  bool is_ads_vungle = false;
  Action onRewardedSuccess;
  // With house ads only (`Tolvek_Ads`, `all_ads`), the banner at start is a house banner cloned
  // from this template into `area_banner_ads`; no banner without either.
  platform::Template banner_ads_template;
  platform::Ref<platform::UiObject> area_banner_ads;
  platform::Ref<platform::UiObject> obj_banner_ads;

  void load(Tolvek& hub) override;
  void show_ads_Interstitial();
  void show_ads_Rewarded();
  void set_act_Rewarded_Success(Action act) { onRewardedSuccess = std::move(act); }
  void create_banner_ads();
  void remove_ads();
  bool get_status_ads() const { return is_ads; }
  void set_enabled_sound_vungle(bool is_sound);
  void show_tolvek_ads();
  void act_show_ads(const std::string& s_data);
  void show_tolvek_banner();
  void act_show_banner(const std::string& s_data);
  void Destroy_Tolvek_Banner();

  // --- the mobile ads SDK ---
  void setup_ads_Admob();
  void HandleInitCompleteAction_admob();
  platform::AdRequest get_AdRequest_Admob() const;
  void Admob_LoadInterstitialAd();
  void Admob_interstitialAd_RegisterEventHandlers(platform::InterstitialAd& ad);
  void Admob_Show_InterstitialAd();
  void Destroy_Interstitial_Ad();
  void Admob_CreateBannerView();
  void Destroy_Banner_Ad();
  void Admob_LoadRewardedAd();
  void Admob_ShowRewardedAd();
  // --- the video ads SDK ---
  void setup_ads_vungle();

  void visit_refs(platform::RefVisitor& v) override {
    v(window_ads_template, tolvek, banner_ads_template, area_banner_ads, obj_banner_ads);
  }

 private:
  void log(const std::string& line);
  bool is_house_ads_only() const;
  void rewarded();
};

}  // namespace tolvek
