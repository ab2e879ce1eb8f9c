#pragma once
// The crossword builder's input files (UTF-8, '#' starts a comment line, empty lines skipped):
//
//   idiom list      idiom <TAB> explanation                      (one idiom a line)
//   puzzle input    title <TAB> puzzle title                     (once)
//                   answer [<TAB> clue]                          (one answer a line; without a
//                                                                 clue the idiom list's explanation)
//   batch list      section <TAB> level <TAB> title <TAB> answer answer ...   (clues from the list)
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "tools/crossword_builder/puzzle_writer.h"

namespace CrosswordBuilder {

struct Idiom {
  engine::Text text;
  engine::Text explanation;
};

struct IdiomList {
  std::vector<Idiom> idioms;  // file order
  const Idiom* Find(engine::TextView text) const;
};

struct PuzzleInput {
  engine::Text title;
  std::vector<Entry> entries;
};

struct BatchItem {
  std::string section;
  int32_t level = 0;
  engine::Text title;
  std::vector<engine::Text> answers;
};

// Each returns false and sets `error` (naming the line) on malformed input.
bool ParseIdiomList(engine::TextView text, IdiomList& out, std::string& error);
bool ParsePuzzleInput(engine::TextView text, const IdiomList& idioms, PuzzleInput& out, std::string& error);
bool ParseBatchList(engine::TextView text, std::vector<BatchItem>& out, std::string& error);

// Idioms of the list made only of keyboard characters, in list order.
std::vector<const Idiom*> IdiomsOnKeyboard(engine::TextView keyboard, const IdiomList& idioms);
// Keyboard characters (spaces aside) that none of `answers` uses, in keyboard order.
engine::Text UnusedKeys(engine::TextView keyboard, const std::vector<engine::Text>& answers);

}  // namespace CrosswordBuilder
