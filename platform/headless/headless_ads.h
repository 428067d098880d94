#pragma once
// Scripted stand-ins for the ad SDKs, the only implementation on this platform: the desktop app
// uses them as they come (initialisation completes, every load reports "no fill"); tests script
// the outcomes, fire the ads' events and read what was asked. As ads_sdk.h says, every callback
// waits for deliver_pending(); what a callback itself causes waits for the next call, as with an
// SDK that answers asynchronously.
#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/interfaces/ads_sdk.h"

namespace platform {

// Runs posted callbacks in the order they were posted; those posted during a delivery wait for the
// next one.
class PendingCallbacks {
 public:
  void post(std::function<void()> callback) { queue_.push_back(std::move(callback)); }
  void deliver();
  std::size_t size() const { return queue_.size(); }

 private:
  std::vector<std::function<void()>> queue_;
};

enum class InitOutcome {
  CompleteNow,    // the completion is queued by initialize()
  CompleteLater,  // queued when the test calls complete_initialization()
  Never,
};

enum class AdFormat { Interstitial, Rewarded, Banner };

// The error every load reports unless scripted otherwise.
AdError no_fill_error();

struct LoadOutcome {
  std::optional<AdError> error;  // nullopt: the request fills
  static LoadOutcome fill() { return {}; }
  static LoadOutcome fail(AdError error) { return {std::move(error)}; }
};

struct LoadCall {
  AdFormat format;
  std::string ad_unit_id;
  AdRequest request;
};

// Outcomes scripted per format, first in first out, then the format's default; and every load
// asked for.
class ScriptedLoads {
 public:
  void script(AdFormat format, LoadOutcome outcome);
  void set_default(AdFormat format, LoadOutcome outcome);
  // Records the call and returns its outcome.
  LoadOutcome take(LoadCall call);
  const std::vector<LoadCall>& calls() const { return calls_; }

 private:
  static std::size_t slot(AdFormat format) { return std::size_t(format); }

  std::array<std::deque<LoadOutcome>, 3> scripted_;
  std::array<LoadOutcome, 3> defaults_{LoadOutcome::fail(no_fill_error()),
                                       LoadOutcome::fail(no_fill_error()),
                                       LoadOutcome::fail(no_fill_error())};
  std::vector<LoadCall> calls_;
};

class ScriptedInterstitialAd final : public InterstitialAd,
                                     public std::enable_shared_from_this<ScriptedInterstitialAd> {
 public:
  ScriptedInterstitialAd(std::shared_ptr<PendingCallbacks> pending, ResponseInfo info)
      : pending_(std::move(pending)), info_(std::move(info)) {}

  // Until shown once or destroyed, unless the test says otherwise.
  bool can_show() const override { return showable_ && show_calls_ == 0 && !destroyed_; }
  void show() override { ++show_calls_; }
  void destroy() override { destroyed_ = true; }
  std::optional<ResponseInfo> response_info() const override { return info_; }

  void set_showable(bool showable) { showable_ = showable; }
  int show_calls() const { return show_calls_; }
  bool destroyed() const { return destroyed_; }

  void fire_paid(AdValue value);
  void fire_impression_recorded();
  void fire_clicked();
  void fire_opened();
  void fire_closed();
  void fire_failed_to_open(AdError error);

 private:
  std::shared_ptr<PendingCallbacks> pending_;
  ResponseInfo info_;
  bool showable_ = true;
  int show_calls_ = 0;
  bool destroyed_ = false;
};

class ScriptedRewardedAd final : public RewardedAd,
                                 public std::enable_shared_from_this<ScriptedRewardedAd> {
 public:
  ScriptedRewardedAd(std::shared_ptr<PendingCallbacks> pending, ResponseInfo info)
      : pending_(std::move(pending)), info_(std::move(info)) {}

  void show(std::function<void(const Reward&)> on_reward) override;
  void destroy() override { destroyed_ = true; }
  std::optional<ResponseInfo> response_info() const override { return info_; }

  int show_calls() const { return show_calls_; }
  bool destroyed() const { return destroyed_; }
  // The user earns the reward of the last show (logged and ignored before any show).
  void earn_reward(Reward reward);

 private:
  std::shared_ptr<PendingCallbacks> pending_;
  ResponseInfo info_;
  std::function<void(const Reward&)> on_reward_;
  int show_calls_ = 0;
  bool destroyed_ = false;
};

class ScriptedBannerView final : public BannerView,
                                 public std::enable_shared_from_this<ScriptedBannerView> {
 public:
  ScriptedBannerView(std::shared_ptr<PendingCallbacks> pending,
                     std::shared_ptr<ScriptedLoads> loads, std::string ad_unit_id, AdSize size, AdPosition position, ResponseInfo info);

  // Takes the next banner outcome: on_loaded or on_load_failed follows.
  void load(const AdRequest& request) override;
  void destroy() override { destroyed_ = true; }
  // Present once a load has filled.
  std::optional<ResponseInfo> response_info() const override;

  const std::string& ad_unit_id() const { return ad_unit_id_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool destroyed() const { return destroyed_; }

  void fire_paid(AdValue value);
  void fire_impression_recorded();
  void fire_clicked();
  void fire_opened();
  void fire_closed();

 private:
  std::shared_ptr<PendingCallbacks> pending_;
  std::shared_ptr<ScriptedLoads> loads_;
  std::string ad_unit_id_;
  AdSize size_;
  AdPosition position_;
  ResponseInfo info_;
  bool filled_ = false;
  bool destroyed_ = false;
};

class ScriptedMobileAds final : public MobileAdsSdk {
 public:
  ScriptedMobileAds();

  void set_request_configuration(const RequestConfiguration& configuration) override;
  void initialize(std::function<void()> on_complete) override;
  void load_interstitial(std::string_view ad_unit_id, const AdRequest& request,
                         InterstitialLoadCallback on_loaded) override;
  void load_rewarded(std::string_view ad_unit_id, const AdRequest& request,
                     RewardedLoadCallback on_loaded) override;
  std::shared_ptr<BannerView> create_banner(std::string_view ad_unit_id, AdSize size,
                                            AdPosition position) override;
  void deliver_pending() override { pending_->deliver(); }

  // Script.
  void set_init_outcome(InitOutcome outcome) { init_outcome_ = outcome; }
  // With CompleteLater: queues the completion of the initialize() that waits for it.
  void complete_initialization();
  void script_load(AdFormat format, LoadOutcome outcome) {
    loads_->script(format, std::move(outcome));
  }
  void set_default_load(AdFormat format, LoadOutcome outcome) {
    loads_->set_default(format, std::move(outcome));
  }

  // Records.
  const std::optional<RequestConfiguration>& request_configuration() const {
    return configuration_;
  }
  int initialize_calls() const { return initialize_calls_; }
  // Interstitial, rewarded and banner loads, in order.
  const std::vector<LoadCall>& load_calls() const { return loads_->calls(); }
  // The last ad a load filled, and the last banner made.
  std::shared_ptr<ScriptedInterstitialAd> last_interstitial() const { return last_interstitial_; }
  std::shared_ptr<ScriptedRewardedAd> last_rewarded() const { return last_rewarded_; }
  std::shared_ptr<ScriptedBannerView> last_banner() const { return last_banner_; }
  std::size_t pending_count() const { return pending_->size(); }

 private:
  ResponseInfo next_response_info();
  // Takes the load's outcome and queues its callback; the ad when the load fills.
  template <class ScriptedAd, class Callback>
  std::shared_ptr<ScriptedAd> load_ad(AdFormat format, std::string_view ad_unit_id,
                                      const AdRequest& request, Callback on_loaded);

  std::shared_ptr<PendingCallbacks> pending_;
  std::shared_ptr<ScriptedLoads> loads_;
  InitOutcome init_outcome_ = InitOutcome::CompleteNow;
  std::function<void()> waiting_completion_;
  std::optional<RequestConfiguration> configuration_;
  int initialize_calls_ = 0;
  int responses_ = 0;
  std::shared_ptr<ScriptedInterstitialAd> last_interstitial_;
  std::shared_ptr<ScriptedRewardedAd> last_rewarded_;
  std::shared_ptr<ScriptedBannerView> last_banner_;
};

// A placement has an ad available once it has been loaded while its fill is on (off by default:
// "no fill"); playing does not use the ad up.
class ScriptedVideoAds final : public VideoAdsSdk {
 public:
  void initialize(std::string_view app_id) override;
  void load(std::string_view placement_id) override { loaded_.emplace_back(placement_id); }
  bool is_ad_available(std::string_view placement_id) const override;
  void play(std::string_view placement_id) override { played_.emplace_back(placement_id); }
  void set_sound_enabled(bool enabled) override { sound_enabled_ = enabled; }
  void deliver_pending() override { pending_.deliver(); }

  // Script.
  void set_init_outcome(InitOutcome outcome) { init_outcome_ = outcome; }
  void complete_initialization();
  void set_fill(std::string_view placement_id, bool fill) {
    fill_[std::string(placement_id)] = fill;
  }
  void fire_ad_rewarded(std::string placement_id);

  // Records.
  const std::string& app_id() const { return app_id_; }
  int initialize_calls() const { return initialize_calls_; }
  const std::vector<std::string>& loaded_placements() const { return loaded_; }
  const std::vector<std::string>& played_placements() const { return played_; }
  std::optional<bool> sound_enabled() const { return sound_enabled_; }
  std::size_t pending_count() const { return pending_.size(); }

 private:
  void post_initialization_complete();

  PendingCallbacks pending_;
  InitOutcome init_outcome_ = InitOutcome::CompleteNow;
  bool completion_waiting_ = false;
  std::map<std::string, bool, std::less<>> fill_;
  std::string app_id_;
  int initialize_calls_ = 0;
  std::vector<std::string> loaded_;
  std::vector<std::string> played_;
  std::optional<bool> sound_enabled_;
};

}  // namespace platform
