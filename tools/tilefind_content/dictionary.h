#pragma once
// The word-grid game's extra-word dictionary: real Traditional words of 2 to 4 characters that a
// player may trace beyond the level's words. Built from a phrase list of a Traditional Chinese
// input method (Debian's libchewing3-data, dictionary.dat: UTF-8 phrases separated by NUL bytes),
// keeping words of 2 to 4 common ideographs in Taiwan standard forms and dropping offensive ones.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text.h"

namespace TilefindContent {

// The phrases of the list, in file order (empty pieces skipped).
std::vector<std::string> ReadPhraseList(std::string_view bytes);

// What the dictionary leaves out, read from a reviewed table (data/word_filter.tsv):
//   block<TAB>TEXT<TAB>reason     a word holding TEXT is dropped (one character or a sequence)
//   variant<TAB>X<TAB>STANDARD     X is a variant where the Ministry's standard form is STANDARD;
//                                  a word holding X is dropped
struct WordFilter {
  std::vector<engine::Text> blocked;
  std::set<char16_t> variants;
  // Also drops a word when set and true for it: the content checker's reviewed variant table,
  // so that no word the checker would reject ships in the dictionary.
  std::function<bool(engine::TextView)> holdsVariant;
};

// Malformed lines are appended to `errors` as "line N: message".
WordFilter ParseWordFilter(std::string_view text, std::vector<std::string>& errors);

// 2 to 4 units, each a CJK unified ideograph of the basic block (U+4E00 to U+9FFF), holding no
// blocked text and no variant.
bool IsCandidate(engine::TextView word, const WordFilter& filter);

// Turns lines of text into Taiwan Traditional forms (opencc s2tw); none with `error` set when it
// cannot run.
using Converter =
    std::function<std::optional<std::vector<std::string>>(const std::vector<std::string>&, std::string& error)>;

// The dictionary file's text: the candidates that the converter leaves unchanged (so no
// Simplified or non-Taiwan form slips in), without repeats, in code point order, one per line.
std::optional<std::string> BuildExtraWords(const std::vector<std::string>& phrases, const WordFilter& filter,
                                           const Converter& convert, std::string& error);

}  // namespace TilefindContent
