/*
 * Reads a level's text on first use and answers questions about its hint and words. The first call
 * that needs either one parses the file; later calls use the stored result. Letter count and
 * longest word are worked out separately on demand and kept, with -1 marking a value not yet
 * computed.
 */
#include "games/tilefind/data/level_data.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "games/tilefind/data/clean_line.h"

namespace Tavolin::Tilefind {

LevelData::LevelData(std::shared_ptr<const TextAsset> file, int32_t number)
    : levelFile(std::move(file)), levelNumber(number) {}

const engine::Text& LevelData::Hint() {
  if (!isLevelFileLoaded) LoadLevelFile();
  return hint;
}

const std::vector<engine::Text>& LevelData::Words() {
  if (!isLevelFileLoaded) LoadLevelFile();
  return words;
}

// Adds up UTF-16 units, so words of 2, 2 and 3 units give 7.
int32_t LevelData::NumLettersInLevel() {
  if (numLettersInLevel == -1) {
    int32_t sum = 0;
    for (const engine::Text& w : Words()) sum += static_cast<int32_t>(w.size());
    numLettersInLevel = sum;
  }
  return numLettersInLevel;
}

int32_t LevelData::MaxWordLength() {
  if (maxWordLength == -1) {
    // With no words this starting value is the result, so a caller must expect a negative length
    // for an empty level.
    int32_t longest = std::numeric_limits<int32_t>::min();
    for (const engine::Text& w : Words()) longest = std::max(longest, static_cast<int32_t>(w.size()));
    maxWordLength = longest;
  }
  return maxWordLength;
}

bool LevelData::IsWordInLevel(engine::TextView word) {
  for (const engine::Text& w : Words())
    if (w == word) return true;
  return false;
}

void LevelData::LoadLevelFile() {
  // Set before the work, so a level without a file is also read just once and stays empty.
  isLevelFileLoaded = true;
  const engine::Text empty;
  const engine::Text& text = levelFile ? levelFile->text : empty;
  std::vector<engine::Text> pieces = engine::Split(text, u'\n');
  // The first line is the hint even when it is blank; no later line takes its place.
  hint = pieces.empty() ? engine::Text() : CleanLine(pieces[0]);
  words.clear();
  for (size_t i = 1; i < pieces.size(); ++i) {
    engine::Text word = CleanLine(pieces[i]);
    if (word.empty()) continue;
    // The saved progress joins found words with "," and writes an empty board cell as "-".
    if (word.find_first_of(u",-") != engine::Text::npos) {
      engine::Log::Error("[LevelData] The word \"" + engine::ToUtf8(word) + "\" in level \"" +
                         (levelFile ? levelFile->name : std::string()) +
                         "\" holds \",\" or \"-\", which the saved progress cannot keep; it is skipped.");
      continue;
    }
    // Compared after cleaning, so two words that differ only in outer white space count as
    // duplicates, and the first is kept.
    if (std::find(words.begin(), words.end(), word) != words.end()) {
      engine::Log::Warning("[LevelData] The word \"" + engine::ToUtf8(word) + "\" is duplicated in level \"" +
                           (levelFile ? levelFile->name : std::string()) + "\", removing one of the duplicates.");
      continue;
    }
    words.push_back(std::move(word));
  }
  // Shorter words come first, and words of equal length keep their order in the file.
  std::stable_sort(words.begin(), words.end(),
                   [](const engine::Text& a, const engine::Text& b) { return a.size() < b.size(); });
}

}  // namespace Tavolin::Tilefind
