/*
 * Scans the text line by line and collects the cleaned words into a set.
 */
#include "games/tilefind/progress/extra_words.h"

#include "games/tilefind/data/clean_line.h"

namespace Tavolin::Tilefind {

ExtraWordSet ReadExtraWords(engine::TextView text, size_t* skipped) {
  ExtraWordSet words;
  if (skipped) *skipped = 0;
  // A guess at the word count to limit rehashing: 400 characters reserve 101 places.
  words.reserve(text.size() / 4 + 1);
  size_t start = 0;
  while (true) {
    const size_t end = text.find(u'\n', start);
    engine::Text word = CleanLine(text.substr(start, end == engine::TextView::npos ? engine::TextView::npos : end - start));
    if (word.find(u',') == engine::Text::npos) words.insert(std::move(word));
    else if (skipped) ++*skipped;
    // Tested after the insert, so a last line without a line feed still counts.
    if (end == engine::TextView::npos) break;
    start = end + 1;
  }
  return words;
}

}  // namespace Tavolin::Tilefind
