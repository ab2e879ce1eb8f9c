#pragma once
// Checks of the crossword content: content/crossword/sections.txt and every puzzle file.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/text.h"
#include "games/crossword/model/crossword_model.h"
#include "tools/content_checker/report.h"

namespace ContentChecker {

// Checks one parsed puzzle against the keyboard its level is played with: extents agree
// with the blocks, grid numbers and clue lists agree, every answer character is on the
// keyboard, no clue holds its answer's characters in order or shares more than one of them
// (function characters aside), no empty or repeated entries.
// `file` names the puzzle in findings; cell (r, c) is reported at its line in the file.
void CheckCrosswordPuzzle(const CrosswordGame::Crossword& crossword, engine::TextView keyboard,
                          const std::string& file, Report& report);

// Parses and checks a puzzle file's text as level `levelIndex` of `sectionUniqueId`, with
// that level's keyboard.
void CheckCrosswordFile(const std::string& utf8, const std::string& sectionUniqueId, int levelIndex,
                        const std::string& file, Report& report);

// Checks the sections list and every puzzle under contentDir/crossword.
void CheckCrosswordContent(const std::filesystem::path& contentDir, Report& report);

// Hook for the check that a puzzle can be played to the end through the on-screen keyboard
// in the headless runtime; set by code that links the game scene. Not set: skipped.
using CrosswordPlayCheck = std::function<void(const std::filesystem::path& contentDir,
                                              const CrosswordGame::SectionInfo& section, int levelIndex,
                                              const std::string& file, Report& report)>;
void SetCrosswordPlayCheck(CrosswordPlayCheck check);

// True when `text` holds all characters of `answer` in order (not necessarily together).
bool ContainsInOrder(engine::TextView text, engine::TextView answer);

// The characters of `answer` that `clue` also holds, each once, in the order the clue first
// uses them, compared lower-cased. Function characters (kClueFunctionCharacters) are left out.
engine::Text SharedCharacters(engine::TextView clue, engine::TextView answer);

// Characters a clue may share with its answer freely: grammatical words that an explanation
// in plain Chinese can hardly avoid and that tell a learner nothing about the idiom.
extern const char16_t kClueFunctionCharacters[];

}  // namespace ContentChecker
