#include "games/ads/game_interstitial.h"

#include "engine/ads/interstitial_ad.h"
#include "engine/ads/main_thread.h"
#include "engine/ads/mobile_ads.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/app_settings.h"

using engine::Log;
namespace ads = engine::ads;

GameInterstitial::~GameInterstitial() { Release(); }

void GameInterstitial::Release() {
  if (ad_) {
    ad_->Destroy();
    ad_.reset();
  }
}

bool GameInterstitial::IsReady() const { return ad_ && ad_->CanShowAd(); }

bool GameInterstitial::ShowIfReady() {
  if (!IsReady()) return false;
  ad_->Show();
  return true;
}

void GameInterstitial::RequestInterstitial(engine::Component& owner) {
  Release();
  engine::Runtime& runtime = owner.runtime();
  if (unitId.empty()) unitId = engine::AppSettings::Load(runtime.resources()).GetString(unitSettingKey_);
  int generation = ++generation_;
  engine::Component* ownerPtr = &owner;
  ads::InterstitialAd::Load(
      ads::MobileAds::For(runtime), unitId, ads::AdRequest{},
      ads::OnMainThread<std::shared_ptr<ads::InterstitialAd>, std::optional<ads::AdError>>(
          owner, [this, ownerPtr, generation](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError> error) {
            if (generation != generation_) {
              if (ad) ad->Destroy();
              return;
            }
            if (error) {
              Log::Info("Interstitial ad failed to load with error: " + error->GetMessage());
              return;
            }
            if (!ad) {
              Log::Info("Interstitial ad failed to load.");
              return;
            }
            Log::Info("Interstitial ad loaded.");
            ad_ = ad;
            std::weak_ptr<ads::InterstitialAd> which = ad;
            // After the ad is shown (or fails to open) the next one is loaded, as at start-up.
            auto reload = [this, ownerPtr, which] {
              if (!ad_ || which.lock() != ad_) return;
              RequestInterstitial(*ownerPtr);
            };
            ad->OnAdFullScreenContentClosed.Add(ads::OnMainThread<>(*ownerPtr, reload));
            ad->OnAdFullScreenContentFailed.Add(ads::OnMainThread<const ads::AdError&>(*ownerPtr, [reload](const ads::AdError&) { reload(); }));
          }));
}
