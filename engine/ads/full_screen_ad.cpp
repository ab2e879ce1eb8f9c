/*
 * Takes a loaded ad through its one showing. The outcome is settled on the caller's thread, while
 * every event is posted through the layer and so raised on the ads thread. Each posted task holds
 * a shared pointer to the ad and tests the destroyed flag as it runs, so the ad outlives its
 * pending events but raises none of them once destroyed.
 */
#include "engine/ads/full_screen_ad.h"

#include "engine/ads/mobile_ads.h"

namespace engine::ads {

FullScreenAd::FullScreenAd(std::weak_ptr<MobileAds> ads, std::string unitId, ResponseInfo response, bool rewarded)
    : ads_(std::move(ads)), unitId_(std::move(unitId)), response_(std::move(response)), rewarded_(rewarded) {}

bool FullScreenAd::CanShowAd() const {
  if (used_ || destroyed_) return false;
  auto ads = ads_.lock();
  return ads && !ads->IsShutDown();
}

void FullScreenAd::Destroy() {
  destroyed_ = true;
  OnAdFullScreenContentOpened.Clear();
  OnAdImpressionRecorded.Clear();
  OnAdFullScreenContentClosed.Clear();
  OnAdFullScreenContentFailed.Clear();
}

void FullScreenAd::LoadInto(MobileAds& ads, const std::string& unitId, const AdRequest& request, Maker make,
                            std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)> deliver) {
  // Weak, because the lambda ends up in the layer's own queue, where a strong pointer would keep
  // the layer alive.
  std::weak_ptr<MobileAds> weak = ads.weak_from_this();
  ads.RequestLoad(unitId, request, [weak, unitId, make = std::move(make), deliver = std::move(deliver)](const MobileAds::LoadAnswer& answer) {
    if (answer.filled) deliver(make(weak, unitId, answer.response), std::nullopt);
    else deliver(nullptr, answer.error);
  });
}

void FullScreenAd::ShowFullScreen(std::function<void(const Reward&)> onReward) {
  auto ads = ads_.lock();
  if (!ads) return;  // the layer has gone: nothing can be delivered any more
  std::shared_ptr<FullScreenAd> self = shared_from_this();
  if (!CanShowAd()) {
    ads->Post([self] {
      if (!self->destroyed_)
        self->OnAdFullScreenContentFailed.Invoke(AdError{AdError::kAlreadyUsed, "The ad has already been shown or was released."});
    });
    return;
  }
  // Set before the outcome is decided, so a show that fails to open uses up the ad too.
  used_ = true;
  if (ads->DecideShow(unitId_) == ShowOutcome::FailToOpen) {
    ads->Post([self] {
      if (!self->destroyed_) self->OnAdFullScreenContentFailed.Invoke(AdError{AdError::kInternal, "The ad could not be opened."});
    });
    return;
  }
  FullScreenPresentation what;
  what.rewarded = rewarded_;
  what.unitId = unitId_;
  what.duration = ads->settings().adDuration;
  AdPresenter* presenter = ads->presenter();
  // A refusal ends in the failed event; an accepted showing ends through Finish, which posts the
  // closed event.
  if (presenter && !presenter->PresentFullScreen(what, [self, onReward](bool earned) { self->Finish(earned, onReward); })) {
    ads->Post([self] {
      if (!self->destroyed_) self->OnAdFullScreenContentFailed.Invoke(AdError{AdError::kInternal, "Another ad is showing."});
    });
    return;
  }
  ads->Post([self] {
    if (self->destroyed_) return;
    self->OnAdFullScreenContentOpened.Invoke();
    self->OnAdImpressionRecorded.Invoke();
  });
  if (!presenter) {
    // No overlay (the layer on its own): the ad is watched for its duration on the layer's clock.
    Reward reward = ads->RewardFor(unitId_);
    // A second task, delayed by the duration: with 5 seconds, opened is due at once and closed 5
    // clock seconds later. The reward was read at show time, so later settings don't change it.
    ads->Post([self, onReward, reward] {
      if (self->destroyed_) return;
      if (self->rewarded_ && onReward) onReward(reward);
      self->OnAdFullScreenContentClosed.Invoke();
    }, what.duration);
  }
}

void FullScreenAd::Finish(bool rewardEarned, std::function<void(const Reward&)> onReward) {
  auto ads = ads_.lock();
  if (!ads) return;
  std::shared_ptr<FullScreenAd> self = shared_from_this();
  Reward reward = ads->RewardFor(unitId_);
  // Reward and closed share one task, which keeps their order; a Destroy before it runs drops
  // both.
  ads->Post([self, rewardEarned, reward, onReward = std::move(onReward)] {
    if (self->destroyed_) return;
    if (self->rewarded_ && rewardEarned && onReward) onReward(reward);
    self->OnAdFullScreenContentClosed.Invoke();
  });
}

}  // namespace engine::ads
