#pragma once
// The coin display: the balance, and coins that burst out of a source and fly into the counter,
// which counts up as they land.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/singleton_component.h"
#include "engine/ui/label.h"

namespace engine {
class SceneObject;
class UiRect;
}  // namespace engine

namespace Tavolin {
class ObjectPool;
}

namespace Tavolin::Tilefind {

class CoinAnimationManager
    : public engine::ComponentOf<CoinAnimationManager, engine::SingletonComponent<CoinAnimationManager>> {
 public:
  static constexpr const char* kTypeName = "CoinAnimationManager";
  // The most coins one animation flies; a bigger sum makes each coin stand for more.
  static constexpr int32_t kMaxCoinsPerAnimation = 60;
  CoinAnimationManager() = default;
  CoinAnimationManager(const CoinAnimationManager& o);

  engine::Ref<engine::Label> coinsText;
  engine::Ref<engine::SceneObject> animationContainer;
  engine::Ref<engine::SceneObject> animateToMarker;
  engine::Ref<engine::SceneObject> extraWordsMarker;
  engine::Ref<engine::SceneObject> coinTemplate;
  int32_t amountPerCoin = 0;
  float animationDuration = 0;
  float explodeAnimationDuration = 0;
  float delayBeforeExtraWordsCoins = 0;
  float explodeForceOffset = 0;

  void SetCoinsText(int32_t balance);
  void AnimateCoins(int32_t fromBalance, int32_t toBalance, engine::UiRect& source, float explodeForce, float startDelay);
  void AnimateExtraWordsCoins(int32_t fromBalance, int32_t toBalance);
  int32_t NumCoinsAnimating() const { return numCoinsAnimating; }
  // The balance the counter shows while coins arrive.
  int32_t AnimCoinsAmount() const { return animCoinsAmount; }

  void OnDisabled() override;
  void RemapRefs(const engine::RefMap& map) override;

 protected:
  void OnSingletonCreated() override;

  std::shared_ptr<ObjectPool> coinPool;
  int32_t numCoinsAnimating = 0;
  int32_t animCoinsAmount = 0;

 private:
  engine::Routine CoinRoutine(engine::Ref<engine::SceneObject> coin, float startDelay, float explodeForce, int32_t value);
  void CountCoinIn(int32_t value);
  // The balance to settle on: the game manager's NumCoins (the latest target without one).
  int32_t SettledBalance() const;
  float RandomRange(float from, float to);
  // Moves the shown amount by a change that needs no coins (clamped to the int32 range).
  void Shift(int64_t change);

  engine::Random rng_;
  int32_t lastTarget_ = 0;
};

}  // namespace Tavolin::Tilefind
