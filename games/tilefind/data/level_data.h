#pragma once
// One word-grid level: a hint line and a list of words, parsed from its file on first use.
// File: the first line is the hint; every further non-blank line is one word. Words are kept
// shortest first; a word given twice is kept once, with a warning.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/text.h"
#include "games/tilefind/data/text_asset.h"

namespace Tavolin::Tilefind {

class LevelData {
 public:
  LevelData(std::shared_ptr<const TextAsset> levelFile, int32_t levelNumber);

  const engine::Text& Hint();
  const std::vector<engine::Text>& Words();
  int32_t LevelNumber() const { return levelNumber; }
  int32_t NumLettersInLevel();
  // Length of the longest word; the smallest 32-bit integer for a level without words.
  int32_t MaxWordLength();
  bool IsWordInLevel(engine::TextView word);

  std::shared_ptr<const TextAsset> levelFile;
  int32_t levelNumber = 0;
  bool isLevelFileLoaded = false;
  int32_t numLettersInLevel = -1;
  int32_t maxWordLength = -1;
  engine::Text hint;
  std::vector<engine::Text> words;

 private:
  void LoadLevelFile();
};

}  // namespace Tavolin::Tilefind
