#pragma once
// The level-complete overlay: the next level's number, and on a first completion the level's
// place in its pack on a progress bar, with the pack reward paid when the pack is done.
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/routine.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "games/tavolin/ui/ui_helper.h"

namespace engine {
class SceneObject;
}

namespace Tavolin::Tilefind {

class LevelCompleteHandler : public engine::ComponentOf<LevelCompleteHandler, UIHelper> {
 public:
  static constexpr const char* kTypeName = "LevelCompleteHandler";
  LevelCompleteHandler() = default;
  LevelCompleteHandler(const LevelCompleteHandler& o)
      : ComponentOf(o),
        nextLevelText(o.nextLevelText),
        rewardProgressText(o.rewardProgressText),
        rewardProgressSlider(o.rewardProgressSlider),
        coinContainer(o.coinContainer),
        coinMarker(o.coinMarker),
        coinAmountText(o.coinAmountText),
        fadeInAnimDuration(o.fadeInAnimDuration),
        progressBarAnimDuration(o.progressBarAnimDuration) {}

  engine::Ref<engine::Label> nextLevelText;
  engine::Ref<engine::Label> rewardProgressText;
  engine::Ref<engine::Slider> rewardProgressSlider;
  engine::Ref<engine::SceneObject> coinContainer;
  engine::Ref<engine::SceneObject> coinMarker;
  engine::Ref<engine::Label> coinAmountText;
  float fadeInAnimDuration = 0;
  float progressBarAnimDuration = 0;

  // Called by the level controller after the game manager's LevelCompleted(levelNumber).
  void ShowLevelComplete(int32_t levelNumber);
  // Alpha 0, not interactive, not blocking input.
  void Hide();

  void OnCreated() override;
  void RemapRefs(const engine::RefMap& map) override {
    map.Remap(nextLevelText, rewardProgressText, rewardProgressSlider, coinContainer, coinMarker, coinAmountText);
  }

 private:
  engine::Routine OverlayRoutine(float fromValue, float toValue);
  engine::Routine FadeCoinContainer(float delay);
  engine::RoutineHandle overlay_, coinFade_;
};

}  // namespace Tavolin::Tilefind
