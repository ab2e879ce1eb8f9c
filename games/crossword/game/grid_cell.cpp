/*
 * Redraws a cell from its state flags, skipping view parts that are not set.
 */
#include "games/crossword/game/grid_cell.h"

#include "engine/core/scene_object.h"

namespace CrosswordGame {

void GridCell::UpdateUI() {
  if (auto* s = selectedObj.get()) s->SetActive(IsSelected);
  // The completed flash wins over the highlight, which wins over the normal colour.
  if (auto* b = bkgImage.get()) b->color = IsCompletedFlash ? bkgCompletedColor : IsHighlighted ? bkgHighlightedColor : bkgNormalColor;
  engine::Color text = IsHighlighted ? textHighlightedColor : textNormalColor;
  if (auto* n = numberText.get()) n->color = text;
  // Incorrect outranks highlighted for the character, but not the number.
  if (auto* c = characterText.get()) c->color = IsIncorrect ? textIncorrectColor : text;
  if (auto* m = incorrectMark.get()) m->SetActive(IsIncorrect);
}

}  // namespace CrosswordGame
