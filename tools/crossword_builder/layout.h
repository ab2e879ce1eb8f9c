#pragma once
// Lays out a set of answers as a small square crossword: every answer is an across or down
// run bounded by blocks or the edge, answers cross only on equal characters, every maximal
// run of two or more letters in a row or column is exactly one answer, and all answers are
// connected through crossings. The grid is as small as the answers allow.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/text.h"
#include "games/crossword/model/crossword_model.h"

namespace CrosswordBuilder {

struct Placement {
  int32_t row = 0;  // first cell of the answer
  int32_t col = 0;
  CrosswordGame::Direction direction = CrosswordGame::Direction::Across;
  friend bool operator==(const Placement&, const Placement&) = default;
};

struct Layout {
  int32_t size = 0;                    // the grid is size x size
  std::vector<Placement> placements;   // one per answer, same order as the answers
  // The grid: 0 for a block, else the letter.
  std::vector<std::vector<char16_t>> Grid(const std::vector<engine::Text>& answers) const;
};

// Searches grid sizes from the longest answer up to `maxSize`. Answers must have at least
// two characters and be distinct. None when no layout fits.
std::optional<Layout> FindLayout(const std::vector<engine::Text>& answers, int32_t maxSize = 12);

// Checks the layout rules above for a finished layout; empty when valid, else the first
// broken rule (UTF-8). Used by the tests and as a final guard before writing.
std::string CheckLayout(const std::vector<engine::Text>& answers, const Layout& layout);

}  // namespace CrosswordBuilder
