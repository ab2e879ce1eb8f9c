// Show-incorrect: one rewarded advertisement kept loaded; watching it marks wrong characters.
#include "engine/ads/interstitial_ad.h"
#include "engine/ads/main_thread.h"
#include "engine/ads/mobile_ads.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "games/crossword/game/crossword_controller.h"
#include "games/crossword/game/grid_cell.h"

namespace CrosswordGame {
using engine::Log;
namespace ads = engine::ads;

void CrosswordController::InitialiseRewardedVideo() {
  if (rewardedAd) {
    rewardedAd->Destroy();
    rewardedAd.reset();
  }
  Log::Info("Loading the rewarded ad.");
  int generation = ++rewardedLoadGeneration_;
  ads::RewardedAd::Load(
      ads::MobileAds::For(runtime()), rewardedAdUnitId, ads::AdRequest{},
      ads::OnMainThread<std::shared_ptr<ads::RewardedAd>, std::optional<ads::AdError>>(
          *this, [this, generation](std::shared_ptr<ads::RewardedAd> ad, std::optional<ads::AdError> error) {
            if (generation != rewardedLoadGeneration_) {
              if (ad) ad->Destroy();  // a newer request is on its way
              return;
            }
            if (!ad || error) {
              Log::Error("Rewarded ad failed to load an ad with error : " + (error ? error->ToString() : std::string()));
              if (ad) ad->Destroy();
              return;
            }
            Log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
            rewardedAd = ad;
            RegisterReloadHandler(ad);
          }));
}

void CrosswordController::RegisterReloadHandler(const std::shared_ptr<ads::RewardedAd>& ad) {
  std::weak_ptr<ads::RewardedAd> which = ad;
  ad->OnAdFullScreenContentClosed.Add(ads::OnMainThread<>(*this, [this, which] {
    if (!rewardedAd || which.lock() != rewardedAd) return;
    Log::Info("Rewarded Ad full screen content closed.");
    InitialiseRewardedVideo();
  }));
  ad->OnAdFullScreenContentFailed.Add(ads::OnMainThread<const ads::AdError&>(*this, [this, which](const ads::AdError& e) {
    if (!rewardedAd || which.lock() != rewardedAd) return;
    Log::Error("Rewarded ad failed to open full screen content with error : " + e.ToString());
    InitialiseRewardedVideo();
  }));
}

void CrosswordController::OnShowIncorrectButtonClicked() {
  if (activeCrossword && activeCrossword->showIncorrect) return;
  if (rewardedAd && rewardedAd->CanShowAd()) {
    rewardedAd->Show(ads::OnMainThread<const ads::Reward&>(*this, [this](const ads::Reward&) { OnRewardGranted(); }));
    return;
  }
  if (auto* l = showIncorrectButtonText.get()) l->SetText(u"暫無廣告。再次觀看廣告以顯示錯字。");
}

void CrosswordController::OnRewardGranted() {
  // The reward belongs to the puzzle being played; after leaving the game screen it is dropped.
  if (!activeCrossword) return;
  activeCrossword->showIncorrect = !activeCrossword->showIncorrect;
  for (auto& row : activeCrossword->cells)
    for (auto& cell : row)
      if (GridCell* g = GridCellAt(cell.thisPos))
        g->SetIncorrect(activeCrossword->showIncorrect && cell.setCharacter != cell.correctCharacter);
  UpdateControlButtons();
}

}  // namespace CrosswordGame
