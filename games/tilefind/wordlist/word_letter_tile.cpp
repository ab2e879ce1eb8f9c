#include "games/tilefind/wordlist/word_letter_tile.h"

namespace Tavolin::Tilefind {

void WordLetterTile::Setup(char16_t letter) { LetterTile::Setup(letter); shownAsHint = false; }
void WordLetterTile::SetBlank() { LetterTile::SetBlank(); }
void WordLetterTile::SetShown() { LetterTile::SetShown(); }
void WordLetterTile::ShowAsHint(bool) { shownAsHint = true; }
void WordLetterTile::Show(int) {}
engine::Routine WordLetterTile::PlayShowHintAnimation() { co_return; }

}  // namespace Tavolin::Tilefind
