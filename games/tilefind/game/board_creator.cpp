/*
 * Fills a letter grid by inserting words one at a time into columns packed from the bottom, and
 * backs out of insertions that leave a later word without a place. Create checks the words, then
 * gives each attempt a fresh Board while one random generator runs on through them all. PlaceWords
 * recurses word by word: it lists candidates, opens an undo level, changes the grid and steps back
 * on failure. During the search, letters and column flags must change through ChangeCellLetter and
 * ChangePlacedVertical, or a failed try leaves traces. A filled grid is trimmed into BoardData.
 */
#include "games/tilefind/game/board_creator.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Tavolin::Tilefind {
namespace {
using Type = BoardCreator::Placement::Type;

// A letter the board cannot hold: 0 is the empty cell, and a surrogate half without its other
// half is no letter at all.
bool HoldsUnplaceableUnit(const engine::Text& word) {
  for (size_t i = 0; i < word.size(); ++i) {
    const char16_t c = word[i];
    if (c == 0) return true;
    if (c >= 0xD800 && c <= 0xDBFF) {
      // The bounds check comes first, so a high half at the very end is refused without reading
      // past the word. D83D DE00 passes; D83D followed by a plain letter does not.
      if (i + 1 >= word.size() || word[i + 1] < 0xDC00 || word[i + 1] > 0xDFFF) return true;
      ++i;  // the pair's low half
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      // Low halves that belong to a pair were skipped above, so one met here has no high half
      // before it.
      return true;
    }
  }
  return false;
}
}  // namespace

std::optional<BoardData> BoardCreator::Create(const std::vector<engine::Text>& words, int32_t preferredRows,
                                              int32_t preferredCols, int32_t seed, int32_t* attempts,
                                              const std::function<bool()>& stopRequested) {
  // Stays 0 when a word is refused below, since no attempt has been made by then.
  if (attempts) *attempts = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    if (HoldsUnplaceableUnit(words[i])) {
      engine::Log::Error("[BoardCreator] The word at index " + std::to_string(i) +
                         " holds U+0000 or half of a surrogate pair: no board is made");
      return std::nullopt;
    }
  }
  // An empty word has no place on any board and would fail every attempt: leave it out.
  std::vector<engine::Text> placeable;
  placeable.reserve(words.size());
  for (const engine::Text& w : words)
    if (!w.empty()) placeable.push_back(w);
  if (placeable.size() != words.size())
    engine::Log::Warning("[BoardCreator] Left out " + std::to_string(words.size() - placeable.size()) +
                         " empty word(s)");
  // One generator serves all attempts, so the draws of a failed attempt decide where the next
  // one's sequence begins. An added or dropped draw anywhere changes the board a seed gives.
  BoardRandom rand(seed);
  for (int32_t k = 0; k < 1000; ++k) {
    if (attempts) *attempts = k + 1;
    // The sum may be negative, and CreateBoard turns that into 0. With -2000 rows asked, even k =
    // 999 gives no rows, so a list with any word in it fails.
    int32_t rows = preferredRows + k;
    int32_t columns = preferredCols + k;
    if (k > 0) {
      engine::Log::Warning("[BoardCreator] Could not create valid board with rows:" + std::to_string(rows - 1) +
                           " cols:" + std::to_string(columns - 1) + "... Trying again with rows:" +
                           std::to_string(rows) + " cols" + std::to_string(columns));
    }
    Board board = CreateBoard(columns, rows, rand);
    // The board borrows the function by pointer, so it must not outlive this call.
    if (stopRequested) board.stopRequested = &stopRequested;
    if (PlaceWords(board, placeable, 0)) {
      PrintCells(board, "Board complete");
      return CreateBoardData(board);
    }
    // A stop must be told apart from a failed attempt, or the loop would start again on a larger
    // board.
    if (board.stopped) {
      engine::Log::Info("[BoardCreator] The search was stopped before a board was found");
      return std::nullopt;
    }
    if (board.placementsLeft <= 0)
      engine::Log::Info("[BoardCreator] Gave up on rows:" + std::to_string(rows) + " cols:" + std::to_string(columns) +
                        " after " + std::to_string(kPlacementsPerAttempt) + " placements");
  }
  engine::Log::Error("[BoardCreator] Failed creating a board with teh given input");
  return std::nullopt;
}

BoardCreator::Board BoardCreator::CreateBoard(int32_t columns, int32_t rows, BoardRandom& rand) {
  Board board;
  board.xCells = std::max(columns, 0);
  board.yCells = std::max(rows, 0);
  board.rand = &rand;
  board.grid.resize(static_cast<size_t>(board.xCells));
  for (int32_t x = 0; x < board.xCells; ++x) {
    auto& column = board.grid[static_cast<size_t>(x)];
    column.resize(static_cast<size_t>(board.yCells));
    for (int32_t y = 0; y < board.yCells; ++y) column[static_cast<size_t>(y)] = Cell{x, y, 0, 0};
  }
  board.placedVerticals.assign(static_cast<size_t>(board.xCells), false);
  // Stamps start at 0 and undo ids at 1, so the first change inside a level is never mistaken for
  // one already recorded.
  board.placedVerticalStamps.assign(static_cast<size_t>(board.xCells), 0);
  return board;
}

// Places words[i] and all later words, or returns false with letters and flags as it found them.
// The end-of-list test precedes the budget test, so a board completed by the last allowed
// placement still counts.
bool BoardCreator::PlaceWords(Board& board, const std::vector<engine::Text>& words, size_t i) {
  if (i >= words.size()) return true;
  const engine::Text& word = words[i];
  // The list stays valid for the whole loop because each failed try is undone before the next one
  // starts.
  Candidates candidates = GetPossibleStartingPlacements(board, static_cast<int32_t>(word.size()), i == 0);
  std::vector<Placement>& list = candidates.list;
  int32_t nh = candidates.nh;
  const int32_t count = static_cast<int32_t>(list.size());
  if (count == 0) return false;
  for (int32_t p = 0; p < count; ++p) {
    if (board.placementsLeft <= 0 || board.stopped) return false;
    if (board.stopRequested && (*board.stopRequested)()) {
      // The flag makes the outer calls give up too: each undoes its own placement, then returns
      // false.
      board.stopped = true;
      return false;
    }
    --board.placementsLeft;
    int32_t j;
    if (nh == 0) {
      j = board.rand->Range(p, count);
    } else if (i % 2 == 1) {
      // Odd words draw from the first nh entries only: tries may repeat, some never come.
      j = board.rand->Range(0, nh);
    } else {
      // Even word indexes try the horizontal end of the list first. With count 5 and nh 2, p = 0
      // draws from 3 to 4, p = 1 takes 4, and later tries draw from p to 4. Here j is never below
      // p, so tried entries collect before p and none comes twice.
      j = board.rand->Range(count - nh, count);
      --nh;
    }
    std::swap(list[static_cast<size_t>(p)], list[static_cast<size_t>(j)]);
    Placement placement = list[static_cast<size_t>(p)];
    // The level must be open before the first change, or the old values would be booked on the
    // previous word's level and survive this word's undo.
    PushUndoLevel(board);
    PlaceWordAt(board, word, placement);
    if (PlaceWords(board, words, i + 1)) return true;
    UndoChanges(board);
  }
  return false;
}

// A single pass, top row down and right to left, finds the candidates from running counts. Columns
// have no holes, so the empty cells counted by the time a letter is met are that column's whole
// free space.
BoardCreator::Candidates BoardCreator::GetPossibleStartingPlacements(Board& board, int32_t len, bool firstWord) {
  // Entries put "at the front" are gathered in reverse and come first; horizontals follow.
  std::vector<Placement> front;
  Candidates result;
  const int32_t cols = board.xCells;
  const int32_t rows = board.yCells;
  std::vector<int32_t> emptyAbove(static_cast<size_t>(cols), 0);
  auto letterAt = [&](int32_t x, int32_t y) { return board.grid[static_cast<size_t>(x)][static_cast<size_t>(y)].letter; };
  for (int32_t y = rows - 1; y >= 0; --y) {
    int32_t emptyBottom = 0, emptyRight = 0, h;
    if (y == 0) {
      for (int32_t x = 0; x < cols; ++x)
        if (letterAt(x, 0) == 0) ++emptyBottom;
      // No letter seen yet in the bottom row: h stays -1 and blocks horizontals until one turns
      // up, so a later word cannot lie apart from the rest.
      h = -1;
    } else {
      // Acts like a letter just past the right edge. A word long enough to reach it fails the run
      // check, so the span still needs a real letter.
      h = 1;
    }
    int32_t run = 0;
    for (int32_t x = cols - 1; x >= 0; --x) {
      const Cell& cell = board.grid[static_cast<size_t>(x)][static_cast<size_t>(y)];
      const bool hasLetter = cell.letter != 0;
      int32_t& above = emptyAbove[static_cast<size_t>(x)];
      if (hasLetter && y == 0 && rows >= len) {
        // Opening a gap at x needs a free column to the right to take the shifted ones, and a
        // filled column at x - 1 so that the gap lies between letters. The next test mirrors this:
        // emptyBottom - emptyRight is the number of empty columns left of x.
        if (emptyRight >= 1 && x != 0 && letterAt(x - 1, 0) != 0) front.push_back({cell, Type::ShiftRight});
        if (emptyBottom - emptyRight >= 1 && x < cols - 1 && letterAt(x + 1, 0) != 0)
          front.push_back({cell, Type::ShiftLeft});
      }
      if (!hasLetter) {
        ++above;
        if (y == 0) ++emptyRight;
      }
      // Counts neighbouring columns, from x rightwards, that have room for one more letter and
      // something to rest it on at this row.
      if (above >= 1 && (y == 0 || letterAt(x, y - 1) != 0)) ++run;
      else run = 0;
      if (firstWord || hasLetter) h = 1;
      else if (h != -1) ++h;
      // h is the distance to the nearest letter at or right of x, counting from 1. For len 3 and a
      // letter in column 4, h is 3 at column 2, whose word covers columns 2 to 4, but 4 at column
      // 1, whose word would miss it.
      if (h != -1 && h <= len && run >= len) {
        result.list.push_back({cell, Type::Horizontal});
        ++result.nh;
      }
      // The word goes in under the letter at this cell, so the column needs len free cells and no
      // earlier vertical word.
      if (!board.placedVerticals[static_cast<size_t>(x)] && above >= len && ((firstWord && y == 0) || hasLetter))
        front.push_back({cell, Type::Vertical});
    }
  }
  std::reverse(front.begin(), front.end());
  front.insert(front.end(), result.list.begin(), result.list.end());
  result.list = std::move(front);
  return result;
}

void BoardCreator::PlaceWordAt(Board& board, const engine::Text& word, const Placement& placement) {
  const int32_t x = placement.cell.x;
  const int32_t y = placement.cell.y;
  const int32_t len = static_cast<int32_t>(word.size());
  switch (placement.type) {
    case Type::Vertical: PushLettersUp(board, x, y, len); break;
    case Type::ShiftLeft: ShiftColumnsLeft(board, x); break;
    case Type::ShiftRight: ShiftColumnsRight(board, x); break;
    case Type::Horizontal: break;
  }
  // Drawn once per placement, whatever its type. When backwards, a three-letter word puts word[2]
  // at the left or bottom end.
  const bool forwards = board.rand->Range(0, 2) == 1;
  for (int32_t k = 0; k < len; ++k) {
    int32_t tx = x, ty = y + k;
    if (placement.type == Type::Horizontal) {
      tx = x + k;
      ty = y;
      // Each column is lifted by one on its own, just before its letter is written, as the columns
      // may differ in height.
      PushLettersUp(board, tx, ty, 1);
    }
    char16_t letter = forwards ? word[static_cast<size_t>(k)] : word[static_cast<size_t>(len - 1 - k)];
    ChangeCellLetter(board, GetCell(board, tx, ty), letter);
  }
  if (placement.type != Type::Horizontal) ChangePlacedVertical(board, x, true);
}

// Recurses to the top letter of the stack and moves letters on the way back, so none is
// overwritten before it has moved. With A and B in rows 0 and 1 and n = 2, B goes to row 3, then A
// to row 2.
void BoardCreator::PushLettersUp(Board& board, int32_t x, int32_t y, int32_t n) {
  char16_t letter = GetCell(board, x, y).letter;
  if (letter == 0) return;
  PushLettersUp(board, x, y + 1, n);
  // The source keeps its letter: the word's own letters overwrite it.
  ChangeCellLetter(board, GetCell(board, x, y + n), letter);
}

// Works from the right edge inwards so that each column is copied before its left neighbour
// replaces it. The last column must be empty, since its content is lost.
void BoardCreator::ShiftColumnsRight(Board& board, int32_t col) {
  for (int32_t x = board.xCells - 2; x >= col; --x) {
    for (int32_t y = 0; y < board.yCells; ++y) {
      char16_t letter = GetCell(board, x, y).letter;
      ChangeCellLetter(board, GetCell(board, x + 1, y), letter);
      // No other column is copied into col, so it has to be cleared by hand to make room for the
      // word.
      if (x == col) ChangeCellLetter(board, GetCell(board, x, y), 0);
    }
    ChangePlacedVertical(board, x + 1, board.placedVerticals[static_cast<size_t>(x)]);
  }
}

// Mirror of the right shift: column 0 must be empty, and the walk goes from left to right.
void BoardCreator::ShiftColumnsLeft(Board& board, int32_t col) {
  for (int32_t x = 1; x <= col; ++x) {
    for (int32_t y = 0; y < board.yCells; ++y) {
      char16_t letter = GetCell(board, x, y).letter;
      ChangeCellLetter(board, GetCell(board, x - 1, y), letter);
      if (x == col) ChangeCellLetter(board, GetCell(board, x, y), 0);
    }
    ChangePlacedVertical(board, x - 1, board.placedVerticals[static_cast<size_t>(x)]);
  }
}

void BoardCreator::ChangeCellLetter(Board& board, Cell& cell, char16_t letter) {
  SetUndoForCell(board, cell);
  cell.letter = letter;
}

void BoardCreator::ChangePlacedVertical(Board& board, int32_t x, bool value) {
  SetUndoForPV(board, x);
  board.placedVerticals[static_cast<size_t>(x)] = value;
}

void BoardCreator::SetUndoForCell(Board& board, Cell& cell) {
  if (board.undos.empty()) return;
  UndoLevel& level = board.undos.back();
  // A cell may change twice in one placement: a shift clears it, then the word fills it. Only the
  // first change is recorded, and as ids are never reused, a stamp from another level cannot
  // match.
  if (cell.undoStamp == level.id) return;
  level.cells.push_back({cell.x, cell.y, cell.letter, cell.undoStamp});
  cell.undoStamp = level.id;
}

void BoardCreator::SetUndoForPV(Board& board, int32_t x) {
  if (board.undos.empty()) return;
  UndoLevel& level = board.undos.back();
  uint64_t& stamp = board.placedVerticalStamps[static_cast<size_t>(x)];
  if (stamp == level.id) return;
  level.placedVerticals.push_back({x, board.placedVerticals[static_cast<size_t>(x)], stamp});
  stamp = level.id;
}

void BoardCreator::PushUndoLevel(Board& board) {
  UndoLevel level;
  level.id = board.nextUndoId++;
  board.undos.push_back(std::move(level));
}

void BoardCreator::UndoChanges(Board& board) {
  if (board.undos.empty()) return;
  UndoLevel& level = board.undos.back();
  // Each cell occurs at most once in a level, so the order of restoring does not matter. Old
  // stamps return with the letters.
  for (const auto& u : level.cells) {
    Cell& cell = board.grid[static_cast<size_t>(u.x)][static_cast<size_t>(u.y)];
    cell.letter = u.letter;
    cell.undoStamp = u.stamp;
  }
  for (const auto& u : level.placedVerticals) {
    board.placedVerticals[static_cast<size_t>(u.index)] = u.value;
    board.placedVerticalStamps[static_cast<size_t>(u.index)] = u.stamp;
  }
  board.undos.pop_back();
}

// Only y is extended; x must be a valid column. Adding a row can move the cells in memory, so
// don't hold a returned reference across another call.
BoardCreator::Cell& BoardCreator::GetCell(Board& board, int32_t x, int32_t y) {
  // A safeguard: the candidate rules keep every push inside the board. Rows added here stay.
  while (y >= board.yCells) {
    for (int32_t cx = 0; cx < board.xCells; ++cx)
      board.grid[static_cast<size_t>(cx)].push_back(Cell{cx, board.yCells, 0, 0});
    ++board.yCells;
  }
  return board.grid[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

BoardData BoardCreator::CreateBoardData(const Board& board) {
  BoardData data;
  data.rows = board.yCells;
  data.cols = board.xCells;
  data.board.assign(static_cast<size_t>(data.rows), std::vector<char16_t>(static_cast<size_t>(data.cols), 0));
  for (int32_t r = 0; r < data.rows; ++r)
    for (int32_t c = 0; c < data.cols; ++c)
      data.board[static_cast<size_t>(r)][static_cast<size_t>(c)] =
          board.grid[static_cast<size_t>(c)][static_cast<size_t>(r)].letter;
  // Columns empty at the bottom hold nothing (gravity): drop them.
  for (int32_t c = data.cols - 1; c >= 0; --c) {
    // With no rows, every column counts as empty. Going from right to left keeps the indexes of
    // unvisited columns valid after an erase.
    if (data.rows > 0 && data.board[0][static_cast<size_t>(c)] != 0) continue;
    for (auto& row : data.board) row.erase(row.begin() + c);
    --data.cols;
  }
  // Then the empty rows at the top.
  for (int32_t r = data.rows - 1; r >= 0; --r) {
    const auto& row = data.board[static_cast<size_t>(r)];
    // Stops at the highest row with a letter. If all columns were dropped, no row has one, so an
    // empty word list ends as a 0 by 0 board.
    if (std::any_of(row.begin(), row.end(), [](char16_t l) { return l != 0; })) break;
    data.board.erase(data.board.begin() + r);
    --data.rows;
  }
  return data;
}

std::string BoardCreator::CellsText(const Board& board, const std::string& title) {
  std::string text = title;
  // Rows are written from the top down, so the text shows the board upright with row 0 last.
  for (int32_t y = board.yCells - 1; y >= 0; --y) {
    text += "\n" + std::to_string(y);
    for (int32_t x = 0; x < board.xCells; ++x) {
      char16_t l = board.grid[static_cast<size_t>(x)][static_cast<size_t>(y)].letter;
      text += l == 0 ? std::string("_") : engine::ToUtf8(engine::TextView(&l, 1));
    }
  }
  text += "\n ";
  for (int32_t x = 0; x < board.xCells; ++x) text += std::to_string(x);
  return text;
}

void BoardCreator::PrintCells(const Board& board, const std::string& title) {
  engine::Log::Info(CellsText(board, title));
}

}  // namespace Tavolin::Tilefind
