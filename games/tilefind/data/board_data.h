#pragma once
// The letters of a board, row by row: board[r][c] is the letter at row r (0 at the bottom,
// counting upward) and column c (0 at the left); 0 is an empty cell.
#include <cstdint>
#include <vector>

namespace Tavolin::Tilefind {

struct BoardData {
  int32_t rows = 0;
  int32_t cols = 0;
  std::vector<std::vector<char16_t>> board;

  bool operator==(const BoardData& o) const { return rows == o.rows && cols == o.cols && board == o.board; }
};

}  // namespace Tavolin::Tilefind
