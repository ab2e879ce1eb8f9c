#pragma once
// A stage menu: opens later stages of a series when a stored best score reaches `levelScore`.
// Stage k's best score (the float under its high-score key) opens the buttons of stages 2 up to
// k + 1 ("Button2" ... "Button<k+1>"); only the best qualifying stage counts. Buttons are only
// ever opened here: the scene starts the buttons of stages 2 and up closed.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
}

namespace Menus {

class StageMenu : public engine::Component {
 public:
  // `firstScene` is stage 1's scene ("Tebo_GameCY"); stage k >= 2 is that name followed by k.
  StageMenu(std::string firstScene, int keyedStages, int defaultLevelScore)
      : levelScore(defaultLevelScore), firstScene_(std::move(firstScene)), keyedStages_(keyedStages) {}

  int levelScore;

  // The high-score key of stage k (1-based): "Tebo_GameCYHighScore", "Tebo_GameCY2HighScore", ...
  std::string StageKey(int stage) const;
  int keyedStages() const { return keyedStages_; }
  // Number of the series' last button: one past the last keyed stage.
  int lastButton() const { return keyedStages_ + 1; }
  // Buttons found at start-up: index 0 is "Button2".
  const std::vector<engine::Ref<engine::Button>>& stageButtons() const { return buttons_; }

  void OnStart() override;

 private:
  std::string firstScene_;
  int keyedStages_;
  std::vector<engine::Ref<engine::Button>> buttons_;
};

}  // namespace Menus
