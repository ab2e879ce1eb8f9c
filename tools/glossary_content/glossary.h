#pragma once
// The glossary file (content/glossary/glossary.tsv): one entry per item the games teach, with its
// kind, display form, reading in pinyin and zhuyin, explanation, example and the games that
// teach it. Entries are sorted by kind (成語, 歇後語, 諺語, 詞語), then by key in code unit order.
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "tools/glossary_content/readings.h"
#include "tools/glossary_content/sources.h"

namespace GlossaryContent {

struct GlossaryEntry {
  engine::Text key;
  engine::Text display;
  std::string kind;
  std::string pinyin;
  std::string zhuyin;
  engine::Text explanation;
  engine::Text example;
  std::string games;
};

// Where an entry's explanation came from.
enum class ExplanationSource { kWritten, kWordGrid, kScramble, kCrossword, kNone };

struct BuildInput {
  const TaughtItems* taught = nullptr;
  std::vector<WrittenEntry> written;
  const ReadingDictionary* dictionary = nullptr;
  const PolyphoneTable* polyphones = nullptr;
  const StandardReadings* standard = nullptr;
};

struct BuildResult {
  std::vector<GlossaryEntry> entries;
  // Entries left out (no complete reading, no explanation), each named with the reason.
  std::vector<std::string> problems;
  // Written lines not used (a text no game teaches, a repeat) and the like.
  std::vector<std::string> warnings;
  // Polyphonic characters no table line settles: "KEY<TAB>position<TAB>character<TAB>readings".
  std::vector<std::string> unresolved;
  int fellBack = 0;  // entries whose explanation is a game's text (no written one)
  std::vector<int> fellBackBySource = std::vector<int>(4, 0);  // word grid, scramble, crossword, none
  int settledByTable = 0;  // character positions the polyphone table settled
  std::vector<std::string> unusedTableLines;
  int leftOut = 0;               // entries not written out (see problems)
  int idiomsWithoutExample = 0;  // 成語 entries written out without an example
};

// The kind when the writer gives none: 歇後語 for a scramble saying, 諺語 for a scramble proverb,
// 成語 for four Han characters, else 詞語.
std::string DefaultKind(const TaughtItem& item);

// The explanation when the writer gives none: the word-grid meaning, else the scramble hint,
// else the crossword clue.
engine::Text FallbackExplanation(const TaughtItem& item, ExplanationSource& source);

BuildResult BuildGlossary(const BuildInput& input);

// The file's text: a comment header, then one line per entry. A file with entries left out or
// 成語 without an example is a draft: a comment line "# draft: ..." says so, and the content
// checker then only warns about what is missing.
std::string FormatGlossary(const std::vector<GlossaryEntry>& entries, int leftOut = 0, int idiomsWithoutExample = 0);

}  // namespace GlossaryContent
