#pragma once
// Parser of crossword puzzle files (tab-separated text, one file per puzzle).
//
//   line 0            title
//   line 1            grid size N
//   lines 2..1+N*N    one cell per line, row by row: block, numbered, number, answer,
//                     across start row, start col, length, (two unread fields),
//                     down start row, start col, length; further fields ignored
//   next line         across clue count A, then A lines: number, (unread), clue
//   next line         down clue count D, then D lines in the same form
//
// The parser checks the form only; numbering, extents and answers are the file's own data.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/text.h"
#include "games/crossword/model/crossword_model.h"

namespace CrosswordGame {

struct CrosswordParseError {
  int32_t lineNumber = 0;  // 1-based, as an editor shows it; 0 when no line applies
  std::string message;     // UTF-8, names the line ("line 5: ...")
};

struct CrosswordParseResult {
  CrosswordPtr crossword;  // a fresh object on success, null on failure
  CrosswordParseError error;
  bool ok() const { return crossword != nullptr; }
};

// Pure: parses decoded puzzle text into a fresh puzzle of the given section and level
// (nothing entered, timer 0, not completed, show-incorrect off). Never throws, never logs.
CrosswordParseResult ParseCrosswordText(engine::TextView text, engine::TextView sectionUniqueId,
                                        int32_t levelIndex);

// Reads a text resource by its path relative to the content folder; none when missing.
using TextResourceLoader = std::function<std::optional<engine::Text>(const std::string& path)>;

// Loads and parses the puzzle at `levelIndex` of the section's file list. On any failure
// (no such level, missing resource, malformed text) logs an error beginning
// "[CrosswordController]" and returns null.
CrosswordPtr ParseCrosswordFile(const SectionInfo& sectionInfo, int32_t levelIndex, const TextResourceLoader& load);

}  // namespace CrosswordGame
