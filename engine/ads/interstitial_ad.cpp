/*
 * Gives the shared loading path its two concrete ad types. Each Load passes LoadInto a maker that
 * builds its own type and a wrapper that casts the result back for the typed callback.
 */
#include "engine/ads/interstitial_ad.h"

#include "engine/ads/mobile_ads.h"

namespace engine::ads {

void InterstitialAd::Load(MobileAds& ads, const std::string& unitId, const AdRequest& request, LoadCallback onLoaded) {
  LoadInto(
      ads, unitId, request,
      [](std::weak_ptr<MobileAds> a, std::string u, ResponseInfo r) -> std::shared_ptr<FullScreenAd> {
        // Must be owned by a shared pointer, because ShowFullScreen calls shared_from_this.
        return std::make_shared<InterstitialAd>(std::move(a), std::move(u), std::move(r));
      },
      [cb = std::move(onLoaded)](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        // A static cast is enough, as the maker above builds this very type; a null ad stays null
        // beside its error.
        if (cb) cb(std::static_pointer_cast<InterstitialAd>(std::move(ad)), std::move(error));
      });
}

void RewardedAd::Load(MobileAds& ads, const std::string& unitId, const AdRequest& request, LoadCallback onLoaded) {
  LoadInto(
      ads, unitId, request,
      [](std::weak_ptr<MobileAds> a, std::string u, ResponseInfo r) -> std::shared_ptr<FullScreenAd> {
        return std::make_shared<RewardedAd>(std::move(a), std::move(u), std::move(r));
      },
      [cb = std::move(onLoaded)](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        if (cb) cb(std::static_pointer_cast<RewardedAd>(std::move(ad)), std::move(error));
      });
}

}  // namespace engine::ads
