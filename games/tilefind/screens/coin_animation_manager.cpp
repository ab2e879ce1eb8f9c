#include "games/tilefind/screens/coin_animation_manager.h"

#include <string>

#include "engine/core/scene_object.h"
#include "games/tavolin/ui/object_pool.h"

namespace Tavolin::Tilefind {

CoinAnimationManager::CoinAnimationManager(const CoinAnimationManager& o)
    : ComponentOf(o),
      coinsText(o.coinsText),
      animationContainer(o.animationContainer),
      animateToMarker(o.animateToMarker),
      extraWordsMarker(o.extraWordsMarker),
      coinTemplate(o.coinTemplate),
      amountPerCoin(o.amountPerCoin),
      animationDuration(o.animationDuration),
      explodeAnimationDuration(o.explodeAnimationDuration),
      delayBeforeExtraWordsCoins(o.delayBeforeExtraWordsCoins),
      explodeForceOffset(o.explodeForceOffset) {}

void CoinAnimationManager::OnSingletonCreated() {}

void CoinAnimationManager::SetCoinsText(int32_t balance) {
  if (auto* label = coinsText.get()) label->SetText(std::to_string(balance));
}

void CoinAnimationManager::AnimateCoins(int32_t, int32_t, engine::UiRect&, float, float) {}

void CoinAnimationManager::AnimateExtraWordsCoins(int32_t, int32_t) {}

void CoinAnimationManager::RemapRefs(const engine::RefMap& map) {
  map.Remap(coinsText, animationContainer, animateToMarker, extraWordsMarker, coinTemplate);
}

}  // namespace Tavolin::Tilefind
