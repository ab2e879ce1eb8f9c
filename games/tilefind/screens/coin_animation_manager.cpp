/*
 * Turns a growing balance into a flock of at most 60 pooled coins and lets the label count up as
 * they land. AnimateCoins works out how many coins to launch and starts one CoinRoutine for each,
 * which bursts outward, waits, flies to the marker and ends in CountCoinIn. The routines share
 * numCoinsAnimating and animCoinsAmount, so each coin added to the first must later be counted in,
 * or be cleared by OnDisabled. OnSingletonCreated has to run first, because without its pool the
 * balance changes with no flight.
 */
#include "games/tilefind/screens/coin_animation_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "games/tavolin/sound/sound_manager.h"
#include "games/tavolin/ui/object_pool.h"
#include "games/tavolin/ui/ui_animation.h"
#include "games/tavolin/utilities/utilities.h"
#include "games/tilefind/progress/game_manager.h"

namespace Tavolin::Tilefind {

namespace {

void PlaySound(engine::Runtime& runtime, const std::string& id, float delay) {
  if (!SoundManager::Exists(runtime)) return;
  if (SoundManager* sounds = SoundManager::Instance(runtime)) sounds->Play(id, false, std::max(0.0f, delay));
}

// Moves `rect` so that its pivot lies at `local` in its parent's space (parent pivot at origin).
void PlacePivotAt(engine::UiRect& rect, engine::Vec2 local) {
  // Shifting by the difference gives the right place whatever the anchors are, since
  // anchoredPosition and localPosition may have different origins.
  const engine::Vec2 now = rect.localPosition();
  rect.anchoredPosition.x += local.x - now.x;
  rect.anchoredPosition.y += local.y - now.y;
}

}  // namespace

// Copies the settings only. The pool, counters, random generator and last target start from their
// defaults, so a copy never shares coins in flight.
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

void CoinAnimationManager::OnSingletonCreated() {
  rng_.Seed(runtime().NextRandomSeed());
  if (engine::SceneObject* coin = coinTemplate.get()) {
    engine::SceneObject& container = ObjectPool::CreatePoolContainer(object(), "pool_container");
    coinPool = std::make_shared<ObjectPool>(*coin, 1, container);
  } else {
    engine::Log::Error("[CoinAnimationManager] coinTemplate is not set; coins will not fly");
  }
}

void CoinAnimationManager::Shift(int64_t change) {
  animCoinsAmount = static_cast<int32_t>(std::clamp<int64_t>(animCoinsAmount + change, INT32_MIN, INT32_MAX));
}

float CoinAnimationManager::RandomRange(float from, float to) { return from + (to - from) * rng_.Value01f(); }

void CoinAnimationManager::SetCoinsText(int32_t balance) {
  if (auto* label = coinsText.get()) label->SetText(std::to_string(balance));
}

int32_t CoinAnimationManager::SettledBalance() const {
  if (GameManager::Exists(runtime()))
    if (const GameManager* manager = GameManager::Instance(runtime())) return manager->NumCoins();
  return lastTarget_;
}

void CoinAnimationManager::AnimateCoins(int32_t fromBalance, int32_t toBalance, engine::UiRect& source,
                                        float explodeForce, float startDelay) {
  // Only an idle counter restarts from fromBalance. If 100 to 150 is still flying and shows 120, a
  // second call for 150 to 200 must go on from 120 instead of jumping to 150.
  if (numCoinsAnimating == 0) animCoinsAmount = fromBalance;
  lastTarget_ = toBalance;

  // Nothing to fly: no coin value, or a balance that does not grow. The counter takes the
  // change at once, so it never waits for coins that will not come.
  engine::SceneObject* container = animationContainer.get();
  engine::SceneObject* marker = animateToMarker.get();
  if (amountPerCoin <= 0 || toBalance <= fromBalance || !coinPool || !container || !marker) {
    if (toBalance > fromBalance && (amountPerCoin > 0) && (!container || !marker))
      engine::Log::Error("[CoinAnimationManager] animationContainer or animateToMarker is not set; coins will not fly");
    // The change may be negative while coins fly: at 120 with three coins of 10 to come, spending
    // 50 shows 70, and the landings bring it to 100.
    Shift(static_cast<int64_t>(toBalance) - fromBalance);
    SetCoinsText(numCoinsAnimating == 0 ? toBalance : animCoinsAmount);
    return;
  }

  const double span = static_cast<double>(toBalance) - static_cast<double>(fromBalance);
  // Rounding up covers a remainder: 25 at 10 per coin gives 3 coins. For 1000 at 10, the 100 coins
  // are cut to 60 worth 17 each. Both sums overshoot, which CountCoinIn hides by capping the
  // label.
  const int32_t n = static_cast<int32_t>(std::min<double>(std::ceil(span / amountPerCoin), kMaxCoinsPerAnimation));
  // A sum too big for that many coins: each coin stands for more (the last lands on the balance).
  const int32_t value = n < kMaxCoinsPerAnimation ? amountPerCoin
                                                  : std::max(amountPerCoin, static_cast<int32_t>(std::ceil(span / n)));
  // The whole batch is added before the loop, so a coin the pool can't supply, counted in at once,
  // doesn't bring the count to zero while others are still to launch.
  numCoinsAnimating += n;

  const engine::Vec2 at = Utilities::SwitchToRect(source, container->rect());
  const engine::Vec2 size = source.size();
  for (int32_t i = 0; i < n; ++i) {
    engine::SceneObject* coin = coinPool->GetObject(*container);
    if (!coin) {
      CountCoinIn(value);
      continue;
    }
    // A reused coin may still carry animations from its last flight, which would fight the new
    // placement and size.
    UIAnimation::DestroyAllAnimations(*coin);
    coin->rect().SetSize(size);
    PlacePivotAt(coin->rect(), at);
    StartRoutine(CoinRoutine(coin, startDelay, explodeForce, value));
  }
  PlaySound(runtime(), "coins-awarded", startDelay);
}

void CoinAnimationManager::AnimateExtraWordsCoins(int32_t fromBalance, int32_t toBalance) {
  engine::SceneObject* marker = extraWordsMarker.get();
  if (!marker) {
    engine::Log::Error("[CoinAnimationManager] extraWordsMarker is not set; the coins are counted without flying");
    lastTarget_ = toBalance;
    if (numCoinsAnimating == 0) animCoinsAmount = fromBalance;
    Shift(static_cast<int64_t>(toBalance) - fromBalance);
    SetCoinsText(numCoinsAnimating == 0 ? toBalance : animCoinsAmount);
    return;
  }
  // With zero force, the burst distance comes from the random explodeForceOffset part alone.
  AnimateCoins(fromBalance, toBalance, marker->rect(), 0, delayBeforeExtraWordsCoins);
}

engine::Routine CoinAnimationManager::CoinRoutine(engine::Ref<engine::SceneObject> coinRef, float startDelay,
                                                  float explodeForce, int32_t value) {
  // Burst outward in a random direction.
  engine::Vec2 dir{RandomRange(-1, 1), RandomRange(-1, 1)};
  const float lengthSq = dir.x * dir.x + dir.y * dir.y;
  // A near-zero vector is left as it is, which avoids dividing by zero; that coin hardly moves in
  // its burst.
  if (lengthSq > 0.00001f) {
    const float length = std::sqrt(lengthSq);
    dir = {dir.x / length, dir.y / length};
  }
  const float distance = explodeForce + RandomRange(0, explodeForceOffset);
  const float burst = std::max(0.0f, explodeAnimationDuration + RandomRange(-0.05f, 0.05f));
  if (engine::SceneObject* coin = coinRef.get()) {
    const engine::Vec2 from = coin->rect().anchoredPosition;
    UIAnimation& x = UIAnimation::PositionX(*coin, from.x + dir.x * distance, burst);
    x.style = UIAnimation::Style::EaseOut;
    x.Play();
    UIAnimation& y = UIAnimation::PositionY(*coin, from.y + dir.y * distance, burst);
    y.style = UIAnimation::Style::EaseOut;
    y.Play();
  }
  co_await engine::WaitSeconds(burst);
  // The delay comes after the burst, so coins spread at once and then hang until they fly.
  co_await engine::WaitSeconds(startDelay);

  // Flight into the counter.
  const float d = std::max(0.0f, animationDuration + RandomRange(-0.1f, 0.1f));
  // Both references are looked up again because either object may have gone during the waits.
  engine::SceneObject* coin = coinRef.get();
  engine::SceneObject* marker = animateToMarker.get();
  if (coin && marker) {
    const engine::Vec2 target = Utilities::SwitchToRect(marker->rect(), coin->parent() ? coin->parent()->rect() : coin->rect());
    const engine::Vec2 now = coin->rect().localPosition();
    const engine::Vec2 anchored = coin->rect().anchoredPosition;
    const engine::Vec2 size = marker->rect().size();
    // The listener holds its own share of the pool, keeping it alive until the animations let go
    // of it.
    std::shared_ptr<ObjectPool> pool = coinPool;
    // All four animations call this on finishing. The first returns the coin, and the isInPool
    // check turns the later calls into no-ops.
    auto goHome = [coinRef, pool](engine::SceneObject&) {
      engine::SceneObject* c = coinRef.get();
      if (!c || !pool) return;
      const PoolObject* pooled = c->GetComponent<PoolObject>();
      if (pooled && !pooled->isInPool) pool->ReturnObjectToPool(*c);
    };
    // The target is in local space but the animations drive anchored values, so the local offset
    // is added: anchored 40, local 100 and target 250 give 190.
    UIAnimation* moves[] = {&UIAnimation::PositionX(*coin, anchored.x + (target.x - now.x), d),
                            &UIAnimation::PositionY(*coin, anchored.y + (target.y - now.y), d),
                            &UIAnimation::Width(*coin, size.x, d), &UIAnimation::Height(*coin, size.y, d)};
    for (UIAnimation* move : moves) {
      move->style = UIAnimation::Style::EaseIn;
      move->OnAnimationFinished.AddListener(goHome);
      move->Play();
    }
  }
  PlaySound(runtime(), "coin", d - 0.1f);
  co_await engine::WaitSeconds(d);
  // Runs even when the coin or marker was missing, otherwise numCoinsAnimating would never return
  // to zero.
  CountCoinIn(value);
}

void CoinAnimationManager::CountCoinIn(int32_t value) {
  numCoinsAnimating = std::max(0, numCoinsAnimating - 1);
  animCoinsAmount = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(animCoinsAmount) + value, INT32_MIN, INT32_MAX));
  const int32_t settled = SettledBalance();
  // The last coin shows the settled balance exactly, and earlier ones can't pass it: from 0 to
  // 1000 at 17 per coin, the 59th reaches 1003 but the label shows 1000.
  if (numCoinsAnimating == 0 || animCoinsAmount > settled) {
    SetCoinsText(settled);
  } else {
    SetCoinsText(animCoinsAmount);
  }
}

void CoinAnimationManager::OnDisabled() {
  // Switched off with coins in flight: their routines are gone, so settle now rather than
  // leave the counter waiting for coins that will never land.
  if (numCoinsAnimating == 0) return;
  numCoinsAnimating = 0;
  // Coins still bursting or waiting have no goHome listener yet, so they are collected here.
  if (coinPool) coinPool->ReturnAllObjectsToPool();
  animCoinsAmount = SettledBalance();
  SetCoinsText(animCoinsAmount);
}

// A new Ref field must be added here as well as to the copy constructor.
void CoinAnimationManager::RemapRefs(const engine::RefMap& map) {
  map.Remap(coinsText, animationContainer, animateToMarker, extraWordsMarker, coinTemplate);
}

}  // namespace Tavolin::Tilefind
