#pragma once
// The two ad SDKs that the ads control drives: a mobile ads SDK (interstitial, banner and rewarded
// formats, by ad unit id) and a video ads SDK (placements, by id). Neither exists on this platform;
// headless/headless_ads.h has the scripted stand-ins that take their place.
//
// Callbacks and events never run inside the call that causes them. An SDK queues them and runs
// them, in the order they arose, when deliver_pending() is called on the frame loop's thread (once
// per frame), so handlers need no lock and tests stay deterministic.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// ---- Mobile ads SDK ----

struct RequestConfiguration {
  bool same_app_key_enabled = false;
};

struct AdRequest {
  std::vector<std::string> keywords;
  std::vector<std::pair<std::string, std::string>> extras;
  friend bool operator==(const AdRequest&, const AdRequest&) = default;
};

struct AdError {
  int code = 0;
  std::string message;
  std::string domain;
  std::string to_text() const {
    return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
  }
};

struct ResponseInfo {
  std::string response_id;
  std::string adapter;
  std::string to_text() const { return "Response ID: " + response_id + ", Adapter: " + adapter; }
};

// What an impression earned: value in micros of the currency.
struct AdValue {
  std::int64_t value = 0;
  std::string currency_code;
};

struct Reward {
  std::string type;
  double amount = 0;
};

enum class AdSize { Banner };    // the standard 320 x 50 banner
enum class AdPosition { Top };

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual bool can_show() const = 0;
  virtual void show() = 0;
  // No event arrives after this.
  virtual void destroy() = 0;
  virtual std::optional<ResponseInfo> response_info() const = 0;

  std::function<void(const AdValue&)> on_paid;
  std::function<void()> on_impression_recorded;
  std::function<void()> on_clicked;
  std::function<void()> on_full_screen_content_opened;
  std::function<void()> on_full_screen_content_closed;
  std::function<void(const AdError&)> on_full_screen_content_failed;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  // `on_reward` runs when the user has earned the reward.
  virtual void show(std::function<void(const Reward&)> on_reward) = 0;
  virtual void destroy() = 0;
  virtual std::optional<ResponseInfo> response_info() const = 0;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void load(const AdRequest& request) = 0;
  // No event arrives after this.
  virtual void destroy() = 0;
  virtual std::optional<ResponseInfo> response_info() const = 0;

  std::function<void()> on_loaded;
  std::function<void(const AdError&)> on_load_failed;
  std::function<void(const AdValue&)> on_paid;
  std::function<void()> on_impression_recorded;
  std::function<void()> on_clicked;
  std::function<void()> on_full_screen_content_opened;
  std::function<void()> on_full_screen_content_closed;
};

// Exactly one of the two is set, except that an SDK may report neither an ad nor an error.
using InterstitialLoadCallback =
    std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;
using RewardedLoadCallback =
    std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;

class MobileAdsSdk {
 public:
  virtual ~MobileAdsSdk() = default;
  virtual void set_request_configuration(const RequestConfiguration& configuration) = 0;
  virtual void initialize(std::function<void()> on_complete) = 0;
  virtual void load_interstitial(std::string_view ad_unit_id, const AdRequest& request,
                                 InterstitialLoadCallback on_loaded) = 0;
  virtual void load_rewarded(std::string_view ad_unit_id, const AdRequest& request,
                             RewardedLoadCallback on_loaded) = 0;
  virtual std::shared_ptr<BannerView> create_banner(std::string_view ad_unit_id, AdSize size,
                                                    AdPosition position) = 0;
  virtual void deliver_pending() = 0;
};

// ---- Video ads SDK ----

class VideoAdsSdk {
 public:
  virtual ~VideoAdsSdk() = default;
  virtual void initialize(std::string_view app_id) = 0;
  virtual void load(std::string_view placement_id) = 0;
  virtual bool is_ad_available(std::string_view placement_id) const = 0;
  virtual void play(std::string_view placement_id) = 0;
  virtual void set_sound_enabled(bool enabled) = 0;
  virtual void deliver_pending() = 0;

  std::function<void()> on_initialization_complete;
  std::function<void(const std::string& placement_id)> on_ad_rewarded;
};

}  // namespace platform
