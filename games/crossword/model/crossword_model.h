#pragma once
// In-memory model of a crossword puzzle and of a section of puzzles.
// A Crossword is shared (std::shared_ptr), never copied: the progress table, the active
// puzzle slot and the puzzle's button all see the same object and so the same progress.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/text.h"

namespace CrosswordGame {

enum class Direction : int32_t { Across = 0, Down = 1 };

// A grid position; row 0 is the top row, column 0 the leftmost column.
struct Pos {
  int32_t rowIndex = 0;
  int32_t colIndex = 0;

  Pos() = default;
  Pos(int32_t row, int32_t col) : rowIndex(row), colIndex(col) {}
  friend bool operator==(const Pos&, const Pos&) = default;
};

struct CrosswordClue {
  int32_t number = 0;
  engine::Text clue;
};

struct CrosswordCell {
  bool isBlock = false;
  bool isNumbered = false;
  int32_t number = 0;               // 0 when not numbered
  char16_t correctCharacter = 0;    // stored lower-cased
  char16_t setCharacter = 0;        // 0 means empty
  Pos thisPos;
  // The word containing this cell in each direction. A cell in no word of a direction
  // carries start == end (a run of one cell).
  Pos acrossStartPos;
  Pos acrossEndPos;
  Pos downStartPos;
  Pos downEndPos;
};

struct Crossword {
  engine::Text sectionUniqueId;
  int32_t levelIndex = 0;
  engine::Text name;
  int32_t size = 0;
  std::vector<std::vector<CrosswordCell>> cells;  // cells[row][col], size x size
  std::vector<CrosswordClue> acrossClues;         // file order
  std::vector<CrosswordClue> downClues;           // file order
  bool showIncorrect = false;
  float timer = 0.0f;  // seconds spent so far
  bool completed = false;
};

using CrosswordPtr = std::shared_ptr<Crossword>;

// One section as the designers set it up; never changed by the program.
struct SectionInfo {
  engine::Text displayName;
  engine::Text uniqueId;
  // Puzzle resources relative to the content folder, e.g. "crossword/section_1/level_00.txt";
  // the position in this list is the puzzle's level index.
  std::vector<std::string> crosswordFiles;
};

// The key under which a puzzle's progress is filed: "{0}_{1}" with the section id and the
// decimal level index ("section_2_0").
engine::Text SaveKey(engine::TextView sectionUniqueId, int32_t levelIndex);
engine::Text SaveKey(const Crossword& crossword);

// The first section whose uniqueId equals `uniqueId` (ordinal), or nullptr. The pointer
// stays valid while `sections` is not changed.
const SectionInfo* GetSectionInfo(const std::vector<SectionInfo>& sections, engine::TextView uniqueId);

}  // namespace CrosswordGame
