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
  RegisterReloadHandler();
  rewardedAd.Load(*this, rewardedAdUnitId);
}

void CrosswordController::RetryRewardedVideo() {
  if (!rewardedAd.IsReady()) rewardedAd.Load(*this, rewardedAdUnitId);
}

void CrosswordController::RegisterReloadHandler() {
  auto& h = rewardedAd.handlers;
  h.onLoading = [] { Log::Info("Loading the rewarded ad."); };
  // A failed load (no fill, say) is asked again after a wait, so the button works later.
  engine::Ref<CrosswordController> self(this);
  h.onLoadFailed = [self](const std::optional<ads::AdError>& error) {
    Log::Warning("Rewarded ad failed to load an ad with error : " + (error ? error->ToString() : std::string()));
    if (self) self->CallLater("RetryRewardedVideo", self->rewardedRetrySeconds);
  };
  h.onLoaded = [](ads::RewardedAd& ad) { Log::Info("Rewarded ad loaded with response : " + ad.GetResponseInfo().ToString()); };
  // The slot loads a fresh ad after every showing, successful or not.
  h.onShowEnded = [](const ads::AdError* failure) {
    if (failure) Log::Error("Rewarded ad failed to open full screen content with error : " + failure->ToString());
    else Log::Info("Rewarded Ad full screen content closed.");
  };
}

void CrosswordController::OnShowIncorrectButtonClicked() {
  if (activeCrossword && activeCrossword->showIncorrect) return;
  if (rewardedAd.IsReady()) {
    rewardedAd.held()->Show(ads::OnMainThread<const ads::Reward&>(*this, [this](const ads::Reward&) { OnRewardGranted(); }));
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
  if (activeCrossword->showIncorrect) NoteWordsRevealedByShowIncorrect();
  UpdateControlButtons();
}

}  // namespace CrosswordGame
