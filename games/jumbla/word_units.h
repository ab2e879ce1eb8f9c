#pragma once
// How an entry is cut into tiles. A word (no space) gives one tile per 16-bit unit; a sentence
// (at least one U+0020) gives one tile per space-separated part, empty parts included.
#include <vector>

#include "engine/core/text.h"
#include "games/jumbla/types/word_with_hints.h"

namespace Jumbla {

bool IsSentence(engine::TextView entry);
// Parts of a sentence: 1 + the number of spaces.
int SentenceUnitCount(engine::TextView entry);
// Tiles of a word or a sentence (unit count of an empty entry: 0).
int UnitCount(engine::TextView entry);
// The tile texts, in order.
std::vector<engine::Text> TileTexts(engine::TextView entry);

// What the start-up scan of a list finds: the smallest unit count (or `configured`, when that is
// smaller) and the longest entry, counted in characters or, for a sentence, parts.
struct ListScan {
  int lettersCount = 0;
  int longestWordLength = 0;
};
ListScan ScanList(const std::vector<Types::WordWithHints>& list, int configuredLettersCount);

}  // namespace Jumbla
