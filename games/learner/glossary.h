#pragma once
// The glossary: every idiom, saying, proverb and word the games teach, with its readings, our
// explanation and an example, read from content/glossary/glossary.tsv once per run.
//
// The file is UTF-8, lines starting with '#' are comments, one entry a line with 8 tab-separated
// columns: key, display, kind, pinyin, zhuyin, explanation, example, games. A line that breaks
// the rules is logged and skipped; a missing file is logged once and leaves the glossary empty.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/text.h"
#include "games/learner/learner.h"

namespace engine {
class Runtime;
}

namespace Learner {

// Where the glossary lives in the content folder.
inline constexpr const char* kGlossaryPath = "glossary/glossary.tsv";

// The entry kinds, in the order search results list them.
inline constexpr const char16_t* kKinds[] = {u"成語", u"歇後語", u"諺語", u"詞語"};

struct GlossaryEntry {
  engine::Text key;          // the text without spaces
  engine::Text display;      // how it is shown ("竹籃打水——一場空")
  engine::Text kind;         // one of kKinds
  engine::Text pinyin;       // numbered toned syllables: "yi1 ma3 dang1 xian1"
  engine::Text zhuyin;       // "ㄧ ㄇㄚˇ ㄉㄤ ㄒㄧㄢ"
  engine::Text explanation;
  engine::Text example;      // may be empty for kinds other than 成語
  std::vector<Game> games;   // the games that teach it
  // For search: each syllable's letters without tone ("yi", "ma", ...; ü written v) and each
  // zhuyin syllable without its tone mark.
  std::vector<engine::Text> pinyinLetters;
  std::vector<engine::Text> zhuyinBare;
};

// The glossary's key of a text: the text with its spaces (U+0020, U+3000) removed.
engine::Text KeyOf(engine::TextView text);

// "yi1 ma3 dang1 xian1" → "yī mǎ dāng xiān": the mark on a or e, on the o of "ou", otherwise on
// the last vowel; the neutral tone (5, or no digit) unmarked; v → ü.
engine::Text PinyinWithMarks(engine::TextView numbered);

// The player-facing name of a game ("成語填字"), and its name in the games column ("crossword").
engine::TextView GameTitle(Game game);
std::string_view GameColumnName(Game game);

class Glossary {
 public:
  // This run's glossary, read through the runtime's resources on first use.
  static const Glossary& Of(engine::Runtime& runtime);

  // Reads the file's text; `source` names it in log lines.
  static Glossary Parse(engine::TextView fileText, std::string_view source);

  // The entry for a text as a game writes it (spaces ignored); null when there is none.
  const GlossaryEntry* Find(engine::TextView text) const;
  const std::vector<GlossaryEntry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

  // Entries matching `query`: by characters (part of the key or the display text), by pinyin
  // without tones ("yimadangxian", "yi ma", "dang xian"; digits, spaces and tone marks ignored,
  // ü = v) or by zhuyin without tone marks. Readings match from the start of a syllable.
  // Ordered: exact matches, then those starting with the query, then the rest; within each,
  // by kind (kKinds' order) and key. An empty query gives every entry in that order.
  std::vector<const GlossaryEntry*> Search(engine::TextView query) const;

 private:
  std::vector<GlossaryEntry> entries_;  // in file order
  std::vector<size_t> byKey_;           // indexes into entries_, sorted by key
};

}  // namespace Learner
