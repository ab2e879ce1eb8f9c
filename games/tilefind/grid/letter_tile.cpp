/*
 * Keeps a tile's stored letter, its label and its face's visibility in step: Setup writes the
 * first two, then picks the virtual SetBlank or SetShown, which skip a missing face.
 */
#include "games/tilefind/grid/letter_tile.h"

#include "engine/core/scene_object.h"
#include "engine/ui/label.h"

namespace Tavolin::Tilefind {

void LetterTile::Setup(char16_t letter) {
  letter_ = letter;
  if (auto* label = letterText.get()) label->SetText(letter == 0 ? engine::Text() : engine::Text(1, letter));
  if (letter == 0) {
    SetBlank();
  } else {
    SetShown();
  }
}

void LetterTile::SetBlank() {
  if (auto* face = letterTileObj.get()) face->SetActive(false);
}

void LetterTile::SetShown() {
  if (auto* face = letterTileObj.get()) face->SetActive(true);
}

}  // namespace Tavolin::Tilefind
