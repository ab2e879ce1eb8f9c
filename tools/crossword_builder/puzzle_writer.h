#pragma once
// Writes a laid-out crossword in the game's puzzle file format (UTF-8, LF line endings).
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "tools/crossword_builder/layout.h"

namespace CrosswordBuilder {

struct Entry {
  engine::Text answer;
  engine::Text clue;
};

// Cells are numbered in reading order (row by row, left to right): a number for each cell
// that starts an across or a down answer. Block cells carry "#" as their character and the
// cell itself as both extents; so does a letter for a direction in which it is in no answer.
// Fields 7 and 8 of a cell line hold the numbers of its across and down answers (0 for none);
// field 1 of a clue line holds the answer.
std::string WritePuzzle(const engine::Text& title, const std::vector<Entry>& entries, const Layout& layout);

}  // namespace CrosswordBuilder
