#pragma once
// Keeps one full-screen ad (interstitial or rewarded) loaded for a component: Load releases
// the held ad and asks for a new one; the answer reaches the owner's main thread (and only
// while the owner lives); an answer to an older request is dropped and its ad released; once
// the held ad has been shown and closed, or has failed to open, the next one is asked for.
// The owner's handlers say what to log and what else to do at each step.
//
//   engine::ads::FullScreenAdSlot<engine::ads::RewardedAd> slot;
//   slot.handlers.onLoaded = [](auto& ad) { Log::Info("loaded"); };
//   slot.Load(*this, unitId);
//   if (slot.IsReady()) slot.held()->Show(...);
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/ad_types.h"
#include "engine/ads/main_thread.h"
#include "engine/ads/mobile_ads.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"

namespace engine::ads {

template <typename AdT>
class FullScreenAdSlot {
 public:
  struct Handlers {
    std::function<void()> onLoading;  // a request is about to go out
    // No ad came back, or an error did (nothing more is asked for until the next Load).
    std::function<void(const std::optional<AdError>& error)> onLoadFailed;
    std::function<void(AdT& ad)> onLoaded;
    // The held ad's showing ended: closed (no error) or failed to open (the error). Runs before
    // the next ad is asked for; `afterShowEnded` runs after.
    std::function<void(const AdError* failure)> onShowEnded;
    std::function<void()> afterShowEnded;
  };

  FullScreenAdSlot() = default;
  // A copy (of a copied component) starts empty, with the same handlers.
  FullScreenAdSlot(const FullScreenAdSlot& other) : handlers(other.handlers) {}
  FullScreenAdSlot& operator=(const FullScreenAdSlot&) = delete;
  ~FullScreenAdSlot() { Release(); }

  Handlers handlers;

  void Load(Component& owner, const std::string& unitId) {
    Release();
    owner_ = &owner;
    unitId_ = unitId;
    if (handlers.onLoading) handlers.onLoading();
    int generation = ++generation_;
    AdT::Load(MobileAds::For(owner.runtime()), unitId, AdRequest{},
              OnMainThread<std::shared_ptr<AdT>, std::optional<AdError>>(
                  owner, [this, generation](std::shared_ptr<AdT> ad, std::optional<AdError> error) {
                    Answer(generation, std::move(ad), std::move(error));
                  }));
  }

  // Releases the held ad; an answer still on its way is dropped.
  void Release() {
    ++generation_;
    if (ad_) {
      ad_->Destroy();
      ad_.reset();
    }
  }

  bool IsReady() const { return ad_ && ad_->CanShowAd(); }
  const std::shared_ptr<AdT>& held() const { return ad_; }
  // Requests made so far (each Load and each Release counts one), for tests.
  int generation() const { return generation_; }

 private:
  void Answer(int generation, std::shared_ptr<AdT> ad, std::optional<AdError> error) {
    if (generation != generation_) {
      if (ad) ad->Destroy();  // a newer request is on its way, or the slot was released
      return;
    }
    if (!ad || error) {
      if (ad) ad->Destroy();
      if (handlers.onLoadFailed) handlers.onLoadFailed(error);
      return;
    }
    ad_ = ad;
    if (handlers.onLoaded) handlers.onLoaded(*ad);
    std::weak_ptr<AdT> which = ad;
    ad->OnAdFullScreenContentClosed.Add(OnMainThread<>(*owner_, [this, which] { ShowEnded(which, nullptr); }));
    ad->OnAdFullScreenContentFailed.Add(
        OnMainThread<const AdError&>(*owner_, [this, which](const AdError& e) { ShowEnded(which, &e); }));
  }

  void ShowEnded(const std::weak_ptr<AdT>& which, const AdError* failure) {
    if (!ad_ || which.lock() != ad_) return;  // an ad this slot no longer holds
    if (handlers.onShowEnded) handlers.onShowEnded(failure);
    if (owner_) Load(*owner_, unitId_);
    if (handlers.afterShowEnded) handlers.afterShowEnded();
  }

  Component* owner_ = nullptr;
  std::string unitId_;
  std::shared_ptr<AdT> ad_;
  int generation_ = 0;
};

}  // namespace engine::ads
