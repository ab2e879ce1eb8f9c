#pragma once
// The level-complete overlay: the next level's number, and on a first completion the level's
// place in its pack on a progress bar, with the pack reward paid when the pack is done; and the
// level's words that have a glossary entry, each a button that opens it.
#include <cstdint>
#include <vector>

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

// One word of the overlay: a tap opens the word's glossary entry.
class LevelWordButton : public engine::ComponentOf<LevelWordButton> {
 public:
  static constexpr const char* kTypeName = "LevelWordButton";
  LevelWordButton() = default;
  LevelWordButton(const LevelWordButton& o) : ComponentOf(o), wordText(o.wordText) {}
  engine::Ref<engine::Label> wordText;
  engine::Text word;
  void OnClicked();
  void RemapRefs(const engine::RefMap& map) override { map.Remap(wordText); }
};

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
        progressBarAnimDuration(o.progressBarAnimDuration),
        wordButtons(o.wordButtons),
        wordsContainer(o.wordsContainer) {}

  engine::Ref<engine::Label> nextLevelText;
  engine::Ref<engine::Label> rewardProgressText;
  engine::Ref<engine::Slider> rewardProgressSlider;
  engine::Ref<engine::SceneObject> coinContainer;
  engine::Ref<engine::SceneObject> coinMarker;
  engine::Ref<engine::Label> coinAmountText;
  float fadeInAnimDuration = 0;
  float progressBarAnimDuration = 0;
  // The word buttons, in order (each with a LevelWordButton); words beyond their count are left out.
  std::vector<engine::Ref<engine::SceneObject>> wordButtons;
  engine::Ref<engine::SceneObject> wordsContainer;

  // Called by the level controller after the game manager's LevelCompleted(levelNumber).
  void ShowLevelComplete(int32_t levelNumber);
  // One button for each of `words` that the glossary knows; the block hides when none does.
  void ShowWords(const std::vector<engine::Text>& words);
  // Alpha 0, not interactive, not blocking input.
  void Hide();
  // While hidden, the texts and words it will show once `levelNumber` is completed (showing it
  // sets them again), so that what it draws first is made ready ahead (engine::DrawAhead).
  void PrepareFor(int32_t levelNumber, const std::vector<engine::Text>& words);

  void OnCreated() override;
  void RemapRefs(const engine::RefMap& map) override {
    map.Remap(nextLevelText, rewardProgressText, rewardProgressSlider, coinContainer, coinMarker, coinAmountText,
              wordsContainer);
    for (auto& b : wordButtons) b.Remap(map);
  }

 private:
  engine::Routine OverlayRoutine(float fromValue, float toValue);
  void FillWords(const std::vector<engine::Text>& words, bool noteLeftOut);
  engine::Routine FadeCoinContainer(float delay);
  engine::RoutineHandle overlay_, coinFade_;
};

}  // namespace Tavolin::Tilefind
