#pragma once
// Readings of glossary keys in numbered toned pinyin, one syllable per Han character.
//
// The source is a pinyin dictionary of single characters (each reading with a weight) and
// phrases. A key is read as one phrase when the dictionary has it; otherwise it is cut into the
// dictionary's phrases so that they cover as many characters as possible (fewest phrases on a
// tie, longer phrases first), and the rest is read character by character. A character with
// more than one reading that no phrase settles is polyphonic here: only a line of our reviewed
// table settles it. Readings are stored in citation tones: the dictionary's sandhi tones of
// 一 (yi2, yi4) and 不 (bu2, and bu5 where it is toneless) become yi1 and bu4.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text.h"

namespace GlossaryContent {

// True for the CJK ideographs a reading is given for (basic block, extension A, compatibility).
bool IsHan(char16_t c);

// The key of a text: the text without its spaces (U+0020, U+3000).
engine::Text GlossaryKey(engine::TextView text);

class ReadingDictionary {
 public:
  struct Reading {
    std::vector<std::string> syllables;
    int weightPercent = -1;  // -1: none given
  };

  // Reads the dictionary file: a YAML header up to a line "...", then
  // "text<TAB>syllables[<TAB>weight%]" lines; '#' lines are comments. The header's comment
  // lines are kept (they carry the licence). Malformed lines are appended to `errors`.
  static ReadingDictionary Parse(std::string_view text, std::vector<std::string>& errors);

  // Adds one reading (sandhi tones of 一 and 不 turned to citation tones; a repeated reading of
  // the same text is merged).
  void Add(engine::TextView text, std::vector<std::string> syllables, int weightPercent = -1);

  // The readings of a text, none when the dictionary lacks it.
  const std::vector<Reading>* Find(engine::TextView text) const;
  size_t LongestPhrase() const { return longest_; }
  // The header's comment lines, without the leading "# ".
  const std::vector<std::string>& HeaderComments() const { return header_; }
  size_t Size() const { return entries_.size(); }

 private:
  std::map<engine::Text, std::vector<Reading>> entries_;
  std::vector<std::string> header_;
  size_t longest_ = 1;
};

// Character-wide readings of the Ministry of Education's standard where the dictionary gives
// another one: `character<TAB>dictionary reading<TAB>standard reading<TAB>note`. Applied to
// every reading the dictionary gives for that character, in phrases too.
class StandardReadings {
 public:
  static StandardReadings Parse(std::string_view text, std::vector<std::string>& errors);
  void Add(char16_t ch, std::string from, std::string to) { map_[{ch, std::move(from)}] = std::move(to); }
  // `syllable` as the standard reads `ch`.
  std::string Apply(char16_t ch, const std::string& syllable) const;

 private:
  std::map<std::pair<char16_t, std::string>, std::string> map_;
};

// Our reviewed readings of polyphonic characters: `character<TAB>context<TAB>reading`.
// The context is a word around the character (or a whole key): the line settles the character
// wherever the context stands in a key around it, over the dictionary's phrases too; where
// several lines fit, the longest context wins (a whole-key line overrides a word line). The
// context "*" gives the character's reading where no other line fits and no phrase settles it.
class PolyphoneTable {
 public:
  struct Line {
    char16_t ch = 0;
    engine::Text context;  // empty for "*"
    std::string reading;
    int line = 0;
  };

  // Malformed lines, invalid readings, a context without its character and repeated lines are
  // appended to `errors`.
  static PolyphoneTable Parse(std::string_view text, std::vector<std::string>& errors);
  void Add(Line line) { lines_.push_back(std::move(line)); }

  // The line that settles key[pos] by its context (longest first; first in the file on a tie).
  const Line* ByContext(engine::TextView key, size_t pos) const;
  // The "*" line of a character.
  const Line* Default(char16_t ch) const;
  const std::vector<Line>& Lines() const { return lines_; }

 private:
  std::vector<Line> lines_;
};

struct KeyReading {
  struct Note {
    size_t pos = 0;  // index in the key
    char16_t ch = 0;
    std::vector<std::string> candidates;  // the dictionary's readings there
  };
  std::vector<std::string> syllables;  // one per Han character; "" where missing or unresolved
  std::vector<Note> unresolved;        // polyphonic here and not settled by the table
  std::vector<Note> missing;           // no reading in the dictionary (or none valid)
  std::vector<Note> byTable;           // settled by a table line (polyphonic or overriding)
  std::vector<const PolyphoneTable::Line*> linesUsed;
  std::vector<engine::Text> phrases;   // dictionary phrases the key was read with

  bool Complete() const { return unresolved.empty() && missing.empty(); }
  // "yi1 ma3 dang1 xian1"
  std::string Pinyin() const;
};

KeyReading ReadKey(engine::TextView key, const ReadingDictionary& dictionary, const PolyphoneTable& table,
                   const StandardReadings& standard);

}  // namespace GlossaryContent
