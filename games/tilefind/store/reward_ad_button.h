#pragma once
// Buttons that trade a rewarded advertisement for coins. RewardAdButton shows itself only while a
// rewarded ad is ready; RewardAdButtonStore (in the store popup) is always there and answers
// "no_ad" when none is ready. The coins are credited when the ad's reward arrives; the popup
// "reward_ad_granted" then flies them into the coin counter.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
}

namespace Tavolin::Tilefind {

class RewardAdButton : public engine::ComponentOf<RewardAdButton> {
 public:
  static constexpr const char* kTypeName = "RewardAdButton";
  RewardAdButton() = default;
  RewardAdButton(const RewardAdButton& o)
      : ComponentOf(o), coinsToReward(o.coinsToReward), testMode(o.testMode), button(o.button) {}

  int32_t coinsToReward = 0;
  // Development builds only: a click grants the reward at once, without an advertisement.
  bool testMode = false;
  engine::Ref<engine::Button> button;  // the object's own button when unset

  // testMode as it applies in this build (never in a release build).
  bool TestModeActive() const;

  void OnClick();

  void RemapRefs(const engine::RefMap& map) override { map.Remap(button); }
  void OnStart() override;
  void OnDestroyed() override;

 protected:
  // The always-visible variant neither hides itself nor waits for a load.
  virtual bool HidesItself() const { return true; }
  void Grant();

 private:
  void Show(bool visible);
  int loadedListener_ = 0;
  bool started_ = false;
};

class RewardAdButtonStore : public engine::ComponentOf<RewardAdButtonStore, RewardAdButton> {
 public:
  static constexpr const char* kTypeName = "RewardAdButtonStore";

 protected:
  bool HidesItself() const override { return false; }
};

}  // namespace Tavolin::Tilefind
