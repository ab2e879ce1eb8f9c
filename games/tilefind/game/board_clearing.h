#pragma once
// Test helper: the grid's rules for taking a found word off a board at rest (the tiles above
// drop into the gap; when the word touched the bottom row, an inner empty column closes up
// towards the side with more empty columns, the left on a tie). Pure board data, no tiles.
#include <algorithm>
#include <utility>
#include <vector>

#include "games/tilefind/data/board_data.h"

namespace Tavolin::Tilefind::testing {

inline char16_t& At(BoardData& b, int r, int c) { return b.board[static_cast<size_t>(r)][static_cast<size_t>(c)]; }

inline void DropColumn(BoardData& b, int col, int firstRow, int n) {
  for (int r = firstRow; r < b.rows && At(b, r, col) != 0; ++r) {
    At(b, r - n, col) = At(b, r, col);
    At(b, r, col) = 0;
  }
}

inline bool IsShiftNeeded(BoardData& b, int& first, int& last) {
  first = -1;
  last = -1;
  int gap = -1;
  for (int c = 0; c < b.cols; ++c) {
    bool tile = At(b, 0, c) != 0;
    if (first == -1) {
      if (tile) first = c;
      continue;
    }
    if (tile) last = c;
    else if (gap == -1) gap = c;
  }
  return gap != -1 && gap < last;
}

inline void ShiftColumn(BoardData& b, int col, int amount) {
  for (int r = 0; r < b.rows && At(b, r, col) != 0; ++r) {
    At(b, r, col + amount) = At(b, r, col);
    At(b, r, col) = 0;
  }
}

inline void ShiftTiles(BoardData& b, int first, int last) {
  int blanks = 0;
  if (b.cols - last > first + 1) {
    for (int c = last; c >= first; --c) {
      if (At(b, 0, c) == 0) ++blanks;
      else if (blanks > 0) ShiftColumn(b, c, blanks);
    }
  } else {
    for (int c = first; c <= last; ++c) {
      if (At(b, 0, c) == 0) ++blanks;
      else if (blanks > 0) ShiftColumn(b, c, -blanks);
    }
  }
}

// `cells` as [row, col] pairs.
inline void RemoveWord(BoardData& b, const std::vector<std::pair<int, int>>& cells) {
  int minR = b.rows, maxR = -1, minC = b.cols, maxC = -1;
  for (auto [r, c] : cells) {
    At(b, r, c) = 0;
    minR = std::min(minR, r);
    maxR = std::max(maxR, r);
    minC = std::min(minC, c);
    maxC = std::max(maxC, c);
  }
  for (int c = minC; c <= maxC; ++c) DropColumn(b, c, maxR + 1, maxR - minR + 1);
  int first, last;
  if (minR == 0 && IsShiftNeeded(b, first, last)) ShiftTiles(b, first, last);
}

}  // namespace Tavolin::Tilefind::testing
