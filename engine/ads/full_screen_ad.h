#pragma once
// What interstitial and rewarded ads share: a loaded ad that can be shown once, its events
// (raised from the ads thread), its response information, and Destroy. After each show
// exactly one of OnAdFullScreenContentClosed and OnAdFullScreenContentFailed is raised.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/ad_event.h"
#include "engine/ads/ad_types.h"

namespace engine::ads {

class MobileAds;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  // Loaded, not yet shown, not destroyed, and its layer still running.
  bool CanShowAd() const;
  ResponseInfo GetResponseInfo() const { return response_; }
  // Releases the ad: no more events are raised for it.
  void Destroy();
  bool IsDestroyed() const { return destroyed_.load(); }
  const std::string& unitId() const { return unitId_; }

  AdEvent<> OnAdFullScreenContentOpened;
  AdEvent<> OnAdImpressionRecorded;
  AdEvent<> OnAdFullScreenContentClosed;
  AdEvent<const AdError&> OnAdFullScreenContentFailed;

 protected:
  FullScreenAd(std::weak_ptr<MobileAds> ads, std::string unitId, ResponseInfo response, bool rewarded);
  // Main thread. `onReward` runs on the ads thread when the reward is earned, before closed.
  void ShowFullScreen(std::function<void(const Reward&)> onReward);
  // Asks the layer for an ad; `deliver` gets the ad or the error from the ads thread.
  using Maker = std::function<std::shared_ptr<FullScreenAd>(std::weak_ptr<MobileAds>, std::string, ResponseInfo)>;
  static void LoadInto(MobileAds& ads, const std::string& unitId, const AdRequest& request, Maker make,
                       std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)> deliver);

 private:
  void Finish(bool rewardEarned, std::function<void(const Reward&)> onReward);
  std::weak_ptr<MobileAds> ads_;
  std::string unitId_;
  ResponseInfo response_;
  bool rewarded_;
  std::atomic<bool> used_{false};
  std::atomic<bool> destroyed_{false};
};

}  // namespace engine::ads
