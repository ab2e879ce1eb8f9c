/*
 * Ties one puzzle to one button: whoever fills the button in sets Crossword and
 * OnCrosswordButtonClicked, and a press hands that same puzzle back through the callback.
 */
#pragma once
// One puzzle button on a section page: the puzzle's icon, number, lock and best time.
#include <functional>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/crossword/model/crossword_model.h"

namespace CrosswordGame {

class CrosswordButtonUI : public engine::ComponentOf<CrosswordButtonUI> {
 public:
  static constexpr const char* kTypeName = "CrosswordButtonUI";
  engine::Ref<engine::Image> crosswordIcon;
  engine::Ref<engine::Button> crosswordButton;
  engine::Ref<engine::Label> levelNumberText, completeTimeText;
  engine::Ref<engine::SceneObject> lockedIndicator, completeTimeContainer, unavailableIndicator;

  CrosswordPtr Crossword;
  std::function<void(CrosswordPtr)> OnCrosswordButtonClicked;

  void OnClicked() {
    // A press before both the callback and the puzzle are set does nothing.
    if (OnCrosswordButtonClicked && Crossword) OnCrosswordButtonClicked(Crossword);
  }
  // Covers the scene references only; a new Ref field has to be added here too.
  void RemapRefs(const engine::RefMap& m) override {
    m.Remap(crosswordIcon, crosswordButton, levelNumberText, completeTimeText, lockedIndicator, completeTimeContainer,
            unavailableIndicator);
  }
};

}  // namespace CrosswordGame
