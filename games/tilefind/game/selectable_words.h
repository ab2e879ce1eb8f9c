#pragma once
// The search for the level words that still lie straight on the board (for the hints and the
// automatic reshuffle), the hints' choice of word, and the check that a saved board still
// belongs to its level. Plain functions over the board, so tests and benchmarks use them alone.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "games/tilefind/data/board_data.h"
#include "games/tilefind/game/game_controller.h"

namespace Tavolin::Tilefind {

// Letter -> the remaining level words that start (or end) with it, in level order.
using WordsByLetter = std::map<char16_t, std::vector<engine::Text>>;

// Walks `candidates` in order comparing letter i of each (from the end when !forwards) with c:
// a mismatch is dropped from the list; the first match that completes its word is returned.
std::optional<engine::Text> CheckWords(std::vector<engine::Text>& candidates, char16_t c, int32_t i, bool forwards);

// Reads the board from (row, col) rightwards (upwards when vertical) against the words that
// start with the cell's letter (byFirst) and those that end with it (byLast, found reversed). A
// find is removed from both maps under the cell's letter (an emptied list leaves its map).
std::optional<SelectableWord> CheckForWords(const BoardData& board, int32_t row, int32_t col, WordsByLetter* byFirst,
                                            WordsByLetter* byLast, bool vertical);

// Every remaining level word (not in `found`) that lies straight on the board, scanning the
// cells from row 0 upwards and each row from column 0. A one-letter word lies wherever its
// letter is: it is given at the first cell that holds it.
std::vector<SelectableWord> FindSelectableWords(const BoardData& board, const std::vector<engine::Text>& levelWords,
                                                const std::set<engine::Text>& found);

// The hints' choice over `words` in order: the word whose next letter index (its entry in
// `hints` + 1, or 0 without one) is smallest and still inside the word, the first on ties. The
// winner's entry becomes that index. False when every letter has been given.
bool SelectHint(const std::vector<SelectableWord>& words, std::map<engine::Text, int32_t>& hints,
                SelectableWord& chosen, int32_t& letterIndex);

// The [row, col] of letter i of a selectable word.
std::array<int32_t, 2> CellOfLetter(const SelectableWord& word, int32_t i);

// Whether a board can be played for these remaining words: rows and columns as it says, every
// column standing on row 0 without gaps, and exactly the letters of the words. `why` gets the
// first problem.
bool BoardFitsWords(const BoardData& board, const std::vector<engine::Text>& remainingWords, std::string* why = nullptr);

}  // namespace Tavolin::Tilefind
