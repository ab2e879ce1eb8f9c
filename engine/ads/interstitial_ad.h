#pragma once
// A full-screen ad shown between games. Load it, show it once; see FullScreenAd for events.
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/full_screen_ad.h"

namespace engine::ads {

class InterstitialAd : public FullScreenAd {
 public:
  // `onLoaded(ad, error)` is called once, from the ads thread: an ad and no error, or no ad
  // and the error.
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
  static void Load(MobileAds& ads, const std::string& unitId, const AdRequest& request, LoadCallback onLoaded);
  // Main thread.
  void Show() { ShowFullScreen(nullptr); }

  InterstitialAd(std::weak_ptr<MobileAds> ads, std::string unitId, ResponseInfo response)
      : FullScreenAd(std::move(ads), std::move(unitId), std::move(response), false) {}
};

// A full-screen ad watched for a reward.
class RewardedAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
  static void Load(MobileAds& ads, const std::string& unitId, const AdRequest& request, LoadCallback onLoaded);
  // Main thread. `onReward` runs from the ads thread when the ad was watched to its end,
  // before the closed event.
  void Show(std::function<void(const Reward&)> onReward) { ShowFullScreen(std::move(onReward)); }

  RewardedAd(std::weak_ptr<MobileAds> ads, std::string unitId, ResponseInfo response)
      : FullScreenAd(std::move(ads), std::move(unitId), std::move(response), true) {}
};

}  // namespace engine::ads
