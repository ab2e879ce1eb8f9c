#pragma once
// Makes the board of a word-grid level: every word lies in one straight line (left to right or
// bottom to top, forwards or backwards) and the letters stand in columns under gravity. Words are
// inserted one after another, pushing the letters in their way up or whole columns aside; a
// backtracking search with random choices finds insertions that fit every word, and a board that
// cannot be filled is retried one row and one column larger (1000 attempts). Removing the words
// in reverse order, with the grid's dropping and column-closing rules, clears the board again.
//
// The creation runs on a worker thread (CreateBoardAsync); the result reaches the caller's
// callback on the main thread in a later frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/text.h"
#include "games/tilefind/data/board_data.h"
#include "games/tilefind/game/board_random.h"

namespace engine {
class Runtime;
}

namespace Tavolin::Tilefind {

class BoardCreator : public engine::ComponentOf<BoardCreator> {
 public:
  static constexpr const char* kTypeName = "BoardCreator";

  // The backtracking of one attempt can grow without bound on a tight board (a shuffle asks for
  // the trimmed size of the board in play); an attempt that has tried this many placements
  // gives up, and the next, larger attempt follows. Counted, not timed, so a seed still gives
  // the same board on every machine.
  static constexpr int64_t kPlacementsPerAttempt = 50000;

  struct Cell {
    int32_t x = 0;
    int32_t y = 0;
    char16_t letter = 0;
    uint64_t undoStamp = 0;  // id of the undo level that holds this cell's old letter
  };

  struct Placement {
    enum class Type { Horizontal = 0, Vertical = 1, ShiftLeft = 2, ShiftRight = 3 };
    Cell cell;  // where the word starts (coordinates only)
    Type type = Type::Horizontal;
  };

  // One tentative word placement's old values: only the first change of each cell or column
  // flag is recorded, so a record always holds the value from before the placement.
  struct UndoLevel {
    uint64_t id = 0;
    struct CellUndo {
      int32_t x, y;
      char16_t letter;
      uint64_t stamp;  // the cell's stamp before this level, put back on undo
    };
    struct PVUndo {
      int32_t index;
      bool value;
      uint64_t stamp;
    };
    std::vector<CellUndo> cells;
    std::vector<PVUndo> placedVerticals;
  };

  // The working board of one attempt; grid is indexed by column x, then row y (0 at the bottom).
  struct Board {
    int32_t xCells = 0;
    int32_t yCells = 0;
    std::vector<std::vector<Cell>> grid;
    BoardRandom* rand = nullptr;
    std::vector<bool> placedVerticals;
    std::vector<uint64_t> placedVerticalStamps;
    std::vector<UndoLevel> undos;
    uint64_t nextUndoId = 1;
    // Tentative placements this attempt may still make (see kPlacementsPerAttempt).
    int64_t placementsLeft = kPlacementsPerAttempt;
    // Asked before each placement; once it says yes the search unwinds (stopped is set).
    const std::function<bool()>* stopRequested = nullptr;
    bool stopped = false;
  };

  struct Candidates {
    std::vector<Placement> list;
    int32_t nh = 0;  // horizontal candidates; they are the last nh entries
  };

  using FinishedCallback = std::function<void(std::optional<BoardData>)>;

  // The whole synchronous creation; none after 1000 failed attempts. `attempts`, when given,
  // receives how many attempts were made (benchmarks). Empty words are left out; a word that
  // holds U+0000 (the empty-cell letter) or half of a surrogate pair without its other half is
  // refused with an error (none). `stopRequested`, when set, is asked as the search goes: once
  // it says yes the search ends with none (the worker's stop, when its runtime ends).
  static std::optional<BoardData> Create(const std::vector<engine::Text>& words, int32_t preferredRows,
                                         int32_t preferredCols, int32_t seed, int32_t* attempts = nullptr,
                                         const std::function<bool()>& stopRequested = {});
  // Runs Create on a worker thread and calls `finished` on the main thread of `runtime` with the
  // result (none when the search failed or threw).
  static void CreateBoardAsync(engine::Runtime& runtime, const std::vector<engine::Text>& words,
                               int32_t preferredRows, int32_t preferredCols, FinishedCallback finished);
  static void CreateBoardAsync(engine::Runtime& runtime, const std::vector<engine::Text>& words,
                               int32_t preferredRows, int32_t preferredCols, int32_t seed,
                               FinishedCallback finished);

  // --- Steps of the search, on one working board ----------------------------------------
  static Board CreateBoard(int32_t columns, int32_t rows, BoardRandom& rand);
  static bool PlaceWords(Board& board, const std::vector<engine::Text>& words, size_t i);
  static Candidates GetPossibleStartingPlacements(Board& board, int32_t len, bool firstWord);
  static void PlaceWordAt(Board& board, const engine::Text& word, const Placement& placement);
  static void PushLettersUp(Board& board, int32_t x, int32_t y, int32_t n);
  static void ShiftColumnsLeft(Board& board, int32_t col);
  static void ShiftColumnsRight(Board& board, int32_t col);
  static void ChangeCellLetter(Board& board, Cell& cell, char16_t letter);
  static void ChangePlacedVertical(Board& board, int32_t x, bool value);
  static void SetUndoForCell(Board& board, Cell& cell);
  static void SetUndoForPV(Board& board, int32_t x);
  static void PushUndoLevel(Board& board);
  static void UndoChanges(Board& board);
  static Cell& GetCell(Board& board, int32_t x, int32_t y);
  static BoardData CreateBoardData(const Board& board);
  static void PrintCells(const Board& board, const std::string& title);
  // The text PrintCells writes.
  static std::string CellsText(const Board& board, const std::string& title);
};

}  // namespace Tavolin::Tilefind
