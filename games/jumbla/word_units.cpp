/*
 * Cuts entries into tiles and measures lists by the same rule, so that counts and tile texts
 * agree.
 */
#include "games/jumbla/word_units.h"

#include <algorithm>

namespace Jumbla {

bool IsSentence(engine::TextView entry) { return entry.find(u' ') != engine::TextView::npos; }

int SentenceUnitCount(engine::TextView entry) {
  // Doubled spaces count: "a  b" has two spaces and so 3 parts, the middle one empty.
  return 1 + static_cast<int>(std::count(entry.begin(), entry.end(), u' '));
}

int UnitCount(engine::TextView entry) {
  return IsSentence(entry) ? SentenceUnitCount(entry) : static_cast<int>(entry.size());
}

std::vector<engine::Text> TileTexts(engine::TextView entry) {
  if (IsSentence(entry)) return engine::Split(entry, u' ');
  std::vector<engine::Text> out;
  for (char16_t c : entry) out.emplace_back(1, c);
  return out;
}

ListScan ScanList(const std::vector<Types::WordWithHints>& list, int configuredLettersCount) {
  ListScan scan{configuredLettersCount, 0};
  for (const auto& entry : list) {
    const int length = static_cast<int>(entry.word.size());
    scan.longestWordLength = std::max(scan.longestWordLength, length);
    if (IsSentence(entry.word)) {
      const int units = SentenceUnitCount(entry.word);
      // Parts outnumber characters only in an entry made of spaces alone: one space is 1 character
      // but 2 parts.
      scan.longestWordLength = std::max(scan.longestWordLength, units);
      if (length >= 1 && units < scan.lettersCount) scan.lettersCount = units;
    } else if (length >= 1 && length < scan.lettersCount) {
      scan.lettersCount = length;
    }
  }
  return scan;
}

}  // namespace Jumbla
