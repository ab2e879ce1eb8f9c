/*
 * Carries the trade of an ad for coins from button start to credit. OnStart hooks the click and,
 * for the self-hiding variant, the ads manager's loaded event, which brings the hidden button
 * back. OnClick then shows an ad whose reward callback reaches Grant, or opens a popup when none
 * is loaded; in test mode it goes straight to Grant. Grant credits the game manager first and
 * announces the amount afterwards.
 */
#include "games/tilefind/store/reward_ad_button.h"

#include <any>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "games/tavolin/ads/mobile_ads_manager.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tilefind/progress/game_manager.h"

namespace Tavolin::Tilefind {

namespace {

void OpenPopup(engine::Runtime& runtime, const char* id, std::vector<std::any> data = {}) {
  PopupManager* popups = PopupManager::Exists(runtime) ? PopupManager::Instance(runtime) : nullptr;
  if (!popups) {
    engine::Log::Error(std::string("[RewardAdButton] No popup manager to open \"") + id + "\"");
    return;
  }
  popups->Show(id, data);
}

}  // namespace

bool RewardAdButton::TestModeActive() const { return testMode && runtime().developmentBuild(); }

void RewardAdButton::OnStart() {
  // A second start would add another click listener, and one press would then run OnClick twice.
  if (started_) return;
  started_ = true;
  engine::Button* b = button.get();
  if (!b) b = object().GetComponent<engine::Button>();
  if (b) {
    engine::Ref<RewardAdButton> self(this);
    b->onClick.AddListener([self] {
      if (RewardAdButton* r = self.get()) r->OnClick();
    });
  } else {
    engine::Log::Error("[RewardAdButton] No button on " + object().name());
  }
  if (testMode && !runtime().developmentBuild())
    engine::Log::Warning("[RewardAdButton] testMode is ignored outside a development build");
  if (TestModeActive()) {
    // Test mode returns before subscribing to the ads manager, so loadedListener_ stays 0 and
    // OnDestroyed has nothing to remove.
    Show(true);
    return;
  }
  if (!HidesItself()) return;
  Show(false);
  MobileAdsManager& ads = MobileAdsManager::Instance(runtime());
  engine::Ref<RewardAdButton> self(this);
  loadedListener_ = ads.OnRewardAdLoaded.AddListener([self] {
    if (RewardAdButton* r = self.get()) r->Show(true);
  });
  // An ad that finished loading before this button started (the ads manager outlives scenes).
  if (ads.RewardAdState() == AdState::Loaded) Show(true);
}

void RewardAdButton::OnDestroyed() {
  if (!loadedListener_) return;
  // The ads manager is kept across scene loads: stop listening when this button goes.
  if (MobileAdsManager* ads = runtime().FindComponent<MobileAdsManager>()) ads->OnRewardAdLoaded.RemoveListener(loadedListener_);
  loadedListener_ = 0;
}

void RewardAdButton::Show(bool visible) { object().SetActive(visible); }

void RewardAdButton::OnClick() {
  if (TestModeActive()) {
    Grant();
    return;
  }
  MobileAdsManager& ads = MobileAdsManager::Instance(runtime());
  // The state is read again at the click: the store variant is visible without an ad too.
  if (ads.RewardAdState() == AdState::Loaded) {
    engine::Ref<RewardAdButton> self(this);
    const bool hides = HidesItself();
    ads.ShowRewardAd(
        [self, hides] {
          if (RewardAdButton* r = self.get(); r && hides) r->Show(false);
        },
        [self](const std::string&, double) {
          if (RewardAdButton* r = self.get()) r->Grant();
        });
    return;
  }
  if (HidesItself()) Show(false);
  OpenPopup(runtime(), "no_ad");
}

void RewardAdButton::Grant() {
  GameManager* manager = GameManager::Exists(runtime()) ? GameManager::Instance(runtime()) : nullptr;
  // Without a game manager the reward ends here, and no popup claims that coins were added.
  if (!manager) {
    engine::Log::Error("[RewardAdButton] No game manager to credit " + std::to_string(coinsToReward) + " coins");
    return;
  }
  manager->AddCoins(coinsToReward, false);
  // The amount must stay an int32_t inside the std::any: RewardAdGrantedPopup casts it back by
  // exact type, so a wider integer here would show as 0.
  OpenPopup(runtime(), "reward_ad_granted", {std::any(coinsToReward)});
}

}  // namespace Tavolin::Tilefind
