/*
 * Shows a granted reward and closes simple message popups. The reward popup takes the amount from
 * its opening data in OnShowing and keeps it in coinsRewarded until the claim, which animates the
 * counter without touching the balance.
 */
#include "games/tilefind/store/reward_popups.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/ui_rect.h"
#include "engine/core/text.h"
#include "games/tilefind/progress/game_manager.h"
#include "games/tilefind/screens/coin_animation_manager.h"

namespace Tavolin::Tilefind {

void RewardAdGrantedPopup::OnShowing(const std::vector<std::any>& inData) {
  // Reset first, so missing or unreadable data shows "x 0" instead of the previous reward.
  coinsRewarded = 0;
  if (!inData.empty()) {
    if (const int32_t* coins = std::any_cast<int32_t>(&inData[0])) coinsRewarded = *coins;
    else if (const int* c = std::any_cast<int>(&inData[0])) coinsRewarded = static_cast<int32_t>(*c);
    else engine::Log::Error("[RewardAdGrantedPopup] The popup's data is not a number of coins");
  }
  if (engine::Label* text = coinsRewardedText.get()) text->text = engine::ToUtf16("x " + std::to_string(coinsRewarded));
  if (engine::SceneObject* marker = coinMarker.get()) marker->SetActive(true);
}

void RewardAdGrantedPopup::OnClaimButtonClicked() {
  GameManager* manager = GameManager::Exists(runtime()) ? GameManager::Instance(runtime()) : nullptr;
  CoinAnimationManager* coins = CoinAnimationManager::Exists(runtime()) ? CoinAnimationManager::Instance(runtime()) : nullptr;
  engine::SceneObject* marker = coinMarker.get();
  if (manager && coins && marker) {
    // The balance already holds the reward, so the count starts below it: with a balance of 150
    // and a reward of 50 it runs from 100 to 150. Without a marker to fly from, the counter is set
    // to the balance directly.
    const int32_t balance = manager->NumCoins();
    coins->AnimateCoins(balance - coinsRewarded, balance, marker->rect(), 100, 0);
  } else if (manager && coins) {
    coins->SetCoinsText(manager->NumCoins());
  }
  if (marker) marker->SetActive(false);
  Hide(false);
}

void MessagePopup::Initialize() {
  if (isInitialized()) return;
  Popup::Initialize();
  engine::Button* button = closeButton.get();
  if (!button) return;
  engine::Ref<MessagePopup> self(this);
  button->onClick.AddListener([self] {
    if (MessagePopup* p = self.get()) p->OnCloseClicked();
  });
}

}  // namespace Tavolin::Tilefind
