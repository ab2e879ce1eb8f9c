#pragma once
// View of one grid square of the active puzzle.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/crossword/model/crossword_model.h"

namespace CrosswordGame {

class GridCell : public engine::ComponentOf<GridCell> {
 public:
  static constexpr const char* kTypeName = "GridCell";
  engine::Ref<engine::Image> bkgImage;
  engine::Ref<engine::Label> numberText, characterText;
  engine::Ref<engine::SceneObject> blockObj, selectedObj;
  // Shown under a wrong character, so a wrong cell reads by shape as well as by colour.
  engine::Ref<engine::SceneObject> incorrectMark;
  engine::Ref<engine::Button> cellButton;
  engine::Color bkgNormalColor, bkgHighlightedColor, textNormalColor, textHighlightedColor, textIncorrectColor;
  // The background for a moment after the cell's word is completed.
  engine::Color bkgCompletedColor;

  Pos CellPos;
  std::function<void(Pos)> OnCellClicked;
  bool IsHighlighted = false, IsSelected = false, IsIncorrect = false, IsCompletedFlash = false;

  void UpdateUI();
  void SetSelected(bool on) {
    IsSelected = on;
    UpdateUI();
  }
  void SetHighlighted(bool on) {
    IsHighlighted = on;
    UpdateUI();
  }
  void SetCompletedFlash(bool on) {
    IsCompletedFlash = on;
    UpdateUI();
  }
  void SetIncorrect(bool on) {
    IsIncorrect = on;
    UpdateUI();
  }
  void OnClicked() {
    if (OnCellClicked) OnCellClicked(CellPos);
  }
  void RemapRefs(const engine::RefMap& m) override {
    m.Remap(bkgImage, numberText, characterText, blockObj, selectedObj, incorrectMark, cellButton);
  }
};

}  // namespace CrosswordGame
