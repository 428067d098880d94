/*
 * Plays the part of the ad SDKs from scripted outcomes, without network or display. A load takes
 * its outcome from ScriptedLoads at once, but its result is only queued in PendingCallbacks and
 * reaches the app at the next delivery. The mobile SDK shares its queue and its script with the
 * ads and banners it creates, so their events arrive in one common order. The video SDK has a
 * queue of its own and reports through event members instead of per-call callbacks.
 */
#include "platform/headless/headless_ads.h"

#include <algorithm>
#include <utility>

#include "platform/base/log.h"

namespace platform {
namespace {

// Queues a call of the ad's event member; it is dropped if the ad is gone or destroyed by then.
// The callback is copied before the call so that a handler may replace it.
template <class Ad, class Event, class... Args>
void post_event(PendingCallbacks& pending, std::weak_ptr<Ad> ad, Event event, Args... args) {
  // Holding the ad weakly keeps a queued event from prolonging its life. The arguments are
  // captured by value because the caller's are gone by delivery.
  pending.post([ad = std::move(ad), event, args...] {
    const auto alive = ad.lock();
    if (!alive || alive->destroyed()) return;
    // The member is read at delivery, so a handler set after the event was fired still receives
    // it.
    const auto callback = alive.get()->*event;
    if (callback) callback(args...);
  });
}

}  // namespace

void PendingCallbacks::deliver() {
  // The queue is emptied before the batch runs, so a callback can post without disturbing the
  // loop. With A and B queued and A posting C, this call runs A and B and leaves C for the next.
  const auto batch = std::exchange(queue_, {});
  for (const auto& callback : batch) callback();
}

AdError no_fill_error() { return {3, "No fill.", "scripted"}; }

void ScriptedLoads::script(AdFormat format, LoadOutcome outcome) {
  scripted_[slot(format)].push_back(std::move(outcome));
}

void ScriptedLoads::set_default(AdFormat format, LoadOutcome outcome) {
  defaults_[slot(format)] = std::move(outcome);
}

// Scripted outcomes are used up one by one, while the default stays. With one fill scripted over a
// failing default, the first load fills and the second fails.
LoadOutcome ScriptedLoads::take(LoadCall call) {
  auto& queue = scripted_[slot(call.format)];
  LoadOutcome outcome = defaults_[slot(call.format)];
  if (!queue.empty()) {
    outcome = std::move(queue.front());
    queue.pop_front();
  }
  // Recorded last because the move empties call, whose format picks the slot above.
  calls_.push_back(std::move(call));
  return outcome;
}

// ---- Interstitial ----

void ScriptedInterstitialAd::fire_paid(AdValue value) {
  // weak_from_this works only for an ad owned by a shared_ptr, as load_ad creates it; otherwise
  // the pointer is empty and the event is dropped.
  post_event(*pending_, weak_from_this(), &InterstitialAd::on_paid, std::move(value));
}
void ScriptedInterstitialAd::fire_impression_recorded() {
  post_event(*pending_, weak_from_this(), &InterstitialAd::on_impression_recorded);
}
void ScriptedInterstitialAd::fire_clicked() {
  post_event(*pending_, weak_from_this(), &InterstitialAd::on_clicked);
}
void ScriptedInterstitialAd::fire_opened() {
  post_event(*pending_, weak_from_this(), &InterstitialAd::on_full_screen_content_opened);
}
void ScriptedInterstitialAd::fire_closed() {
  post_event(*pending_, weak_from_this(), &InterstitialAd::on_full_screen_content_closed);
}
void ScriptedInterstitialAd::fire_failed_to_open(AdError error) {
  // Only reports the failure: can_show depends on show_calls_, showable_ and destroyed_, none of
  // which changes here.
  post_event(*pending_, weak_from_this(), &InterstitialAd::on_full_screen_content_failed,
             std::move(error));
}

// ---- Rewarded ----

void ScriptedRewardedAd::show(std::function<void(const Reward&)> on_reward) {
  ++show_calls_;
  // Replaces the handler of an earlier show. As the handler is read at delivery, a reward still in
  // the queue goes to the newest one.
  on_reward_ = std::move(on_reward);
}

void ScriptedRewardedAd::earn_reward(Reward reward) {
  if (show_calls_ == 0) {
    log_line("scripted ads: a reward was earned from a rewarded ad that was never shown");
    return;
  }
  // show_calls_ is not reset, so one show can earn several rewards, each queued separately.
  post_event(*pending_, weak_from_this(), &ScriptedRewardedAd::on_reward_, std::move(reward));
}

// ---- Banner ----

ScriptedBannerView::ScriptedBannerView(std::shared_ptr<PendingCallbacks> pending,
                                       std::shared_ptr<ScriptedLoads> loads,
                                       std::string ad_unit_id, AdSize size, AdPosition position,
                                       ResponseInfo info)
    : pending_(std::move(pending)),
      loads_(std::move(loads)),
      ad_unit_id_(std::move(ad_unit_id)),
      size_(size),
      position_(position),
      info_(std::move(info)) {}

void ScriptedBannerView::load(const AdRequest& request) {
  // The outcome is fixed here, at the time of the load; scripting another one before delivery
  // affects only later loads.
  const LoadOutcome outcome = loads_->take({AdFormat::Banner, ad_unit_id_, request});
  if (outcome.error) {
    post_event(*pending_, weak_from_this(), &BannerView::on_load_failed, *outcome.error);
    return;
  }
  // Posted ahead of on_loaded so that response_info is already present when that handler runs, yet
  // still absent until delivery. A failed load does not touch filled_, so a banner that filled
  // earlier keeps its response info.
  pending_->post([banner = weak_from_this()] {
    if (const auto alive = banner.lock(); alive && !alive->destroyed_) alive->filled_ = true;
  });
  post_event(*pending_, weak_from_this(), &BannerView::on_loaded);
}

std::optional<ResponseInfo> ScriptedBannerView::response_info() const {
  return filled_ ? std::optional(info_) : std::nullopt;
}

void ScriptedBannerView::fire_paid(AdValue value) {
  post_event(*pending_, weak_from_this(), &BannerView::on_paid, std::move(value));
}
void ScriptedBannerView::fire_impression_recorded() {
  post_event(*pending_, weak_from_this(), &BannerView::on_impression_recorded);
}
void ScriptedBannerView::fire_clicked() {
  post_event(*pending_, weak_from_this(), &BannerView::on_clicked);
}
void ScriptedBannerView::fire_opened() {
  post_event(*pending_, weak_from_this(), &BannerView::on_full_screen_content_opened);
}
void ScriptedBannerView::fire_closed() {
  post_event(*pending_, weak_from_this(), &BannerView::on_full_screen_content_closed);
}

// ---- Mobile ads SDK ----

ScriptedMobileAds::ScriptedMobileAds()
    : pending_(std::make_shared<PendingCallbacks>()), loads_(std::make_shared<ScriptedLoads>()) {}

void ScriptedMobileAds::set_request_configuration(const RequestConfiguration& configuration) {
  configuration_ = configuration;
}

void ScriptedMobileAds::initialize(std::function<void()> on_complete) {
  ++initialize_calls_;
  // With no callback there is nothing to complete, so even CompleteLater leaves nothing waiting.
  // The call is counted all the same.
  if (!on_complete) return;
  switch (init_outcome_) {
    case InitOutcome::CompleteNow:
      // Queued rather than called, so on_complete never runs inside initialize().
      pending_->post(std::move(on_complete));
      break;
    case InitOutcome::CompleteLater:
      // One completion can wait at a time; a further initialize() with a callback replaces it.
      waiting_completion_ = std::move(on_complete);
      break;
    case InitOutcome::Never:
      break;
  }
}

void ScriptedMobileAds::complete_initialization() {
  if (!waiting_completion_) {
    log_line("scripted ads: no mobile ads initialisation is waiting to complete");
    return;
  }
  // The exchange leaves waiting_completion_ empty, so a second call logs instead of completing
  // twice.
  pending_->post(std::exchange(waiting_completion_, {}));
}

ResponseInfo ScriptedMobileAds::next_response_info() {
  // One counter serves all formats: an interstitial that fills and then a new banner get
  // "scripted-1" and "scripted-2". A failed load uses no number, and a banner takes its number
  // when created, before it loads.
  return {"scripted-" + std::to_string(++responses_), "ScriptedAdapter"};
}

// Shared by interstitial and rewarded loads. The ad is created right away and returned for the
// caller's records, while the app sees it only through the queued callback.
template <class ScriptedAd, class Callback>
std::shared_ptr<ScriptedAd> ScriptedMobileAds::load_ad(AdFormat format, std::string_view ad_unit_id,
                                                       const AdRequest& request,
                                                       Callback on_loaded) {
  const LoadOutcome outcome = loads_->take({format, std::string(ad_unit_id), request});
  std::shared_ptr<ScriptedAd> ad;
  if (!outcome.error) ad = std::make_shared<ScriptedAd>(pending_, next_response_info());
  if (on_loaded) {
    // The closure owns the ad, so it lives at least until the callback has run. The callback gets
    // either an ad and no error, or a null ad and the error.
    pending_->post([on_loaded = std::move(on_loaded), ad, error = outcome.error] {
      on_loaded(ad, error);
    });
  }
  return ad;
}

void ScriptedMobileAds::load_interstitial(std::string_view ad_unit_id, const AdRequest& request,
                                          InterstitialLoadCallback on_loaded) {
  if (auto ad = load_ad<ScriptedInterstitialAd>(AdFormat::Interstitial, ad_unit_id, request,
                                                std::move(on_loaded))) {
    // Set before the app's callback is delivered, so a test can reach the ad at once. A failed
    // load leaves the previous ad in place.
    last_interstitial_ = std::move(ad);
  }
}

void ScriptedMobileAds::load_rewarded(std::string_view ad_unit_id, const AdRequest& request,
                                      RewardedLoadCallback on_loaded) {
  if (auto ad = load_ad<ScriptedRewardedAd>(AdFormat::Rewarded, ad_unit_id, request,
                                            std::move(on_loaded))) {
    // This strong reference keeps the ad alive until another rewarded load fills, even if the app
    // drops its own.
    last_rewarded_ = std::move(ad);
  }
}

std::shared_ptr<BannerView> ScriptedMobileAds::create_banner(std::string_view ad_unit_id,
                                                             AdSize size, AdPosition position) {
  // The banner gets the same queue and script as this SDK, so its loads show up in load_calls()
  // too. Creating it neither records a load nor queues a callback.
  last_banner_ = std::make_shared<ScriptedBannerView>(pending_, loads_, std::string(ad_unit_id),
                                                      size, position, next_response_info());
  return last_banner_;
}

// ---- Video ads SDK ----

void ScriptedVideoAds::initialize(std::string_view app_id) {
  app_id_ = std::string(app_id);
  ++initialize_calls_;
  switch (init_outcome_) {
    case InitOutcome::CompleteNow:
      post_initialization_complete();
      break;
    case InitOutcome::CompleteLater:
      // A flag is enough here, since the handler is an event member and not an argument to keep.
      completion_waiting_ = true;
      break;
    case InitOutcome::Never:
      break;
  }
}

void ScriptedVideoAds::complete_initialization() {
  if (!completion_waiting_) {
    log_line("scripted ads: no video ads initialisation is waiting to complete");
    return;
  }
  // Cleared so that each waiting initialisation completes once.
  completion_waiting_ = false;
  post_initialization_complete();
}

// The events are read when delivered, so a handler subscribed after initialize() still hears them.
void ScriptedVideoAds::post_initialization_complete() {
  // Capturing this relies on the queue being a member, run only through this object's
  // deliver_pending(). The handler is copied before the call so that it may replace itself.
  pending_.post([this] {
    if (const auto callback = on_initialization_complete) callback();
  });
}

void ScriptedVideoAds::fire_ad_rewarded(std::string placement_id) {
  // The closure keeps its own copy of the id until delivery. Neither loaded_ nor played_ is
  // consulted, so a reward can be fired for any placement.
  pending_.post([this, placement_id = std::move(placement_id)] {
    if (const auto callback = on_ad_rewarded) callback(placement_id);
  });
}

bool ScriptedVideoAds::is_ad_available(std::string_view placement_id) const {
  // A placement without an entry counts as no fill. Both conditions are checked at the time of the
  // call, so set_fill and load may come in either order, and turning the fill off withdraws the ad
  // again.
  const auto fill = fill_.find(placement_id);
  return fill != fill_.end() && fill->second &&
         std::find(loaded_.begin(), loaded_.end(), placement_id) != loaded_.end();
}

}  // namespace platform
