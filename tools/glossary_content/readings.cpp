/*
 * Turns a glossary key into numbered pinyin, one syllable per Han character. Three text tables are
 * parsed beforehand, each appending errors with line numbers and carrying on with the next line.
 * ReadKey cuts each run of Han characters into dictionary phrases, gathers the candidate readings
 * of every position with the standard readings applied, and then lets the polyphone table override
 * or choose. A character that stays undecided is recorded with its position instead of being
 * guessed. The result points into the PolyphoneTable, so that table must outlive it and stay
 * unchanged meanwhile.
 */
#include "tools/glossary_content/readings.h"

#include <algorithm>

#include "tools/glossary_content/zhuyin.h"

namespace GlossaryContent {

namespace {

// Removes one '\r', so CRLF files parse like LF ones; otherwise the "..." line would not match and
// the last column would end in '\r'. Tabs and spaces stay, since they separate columns and
// syllables.
std::string Trimmed(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Repeated, leading and trailing spaces yield no empty items: "yi1  ma3" gives two syllables.
// Parse compares this count with the text's length, so an empty item would make it drop a good
// line.
std::vector<std::string> SplitSpaces(std::string_view s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < s.size()) {
    size_t end = s.find(' ', start);
    if (end == std::string_view::npos) end = s.size();
    if (end > start) out.emplace_back(s.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::string Where(int line) { return "line " + std::to_string(line) + ": "; }

// Citation tones for the characters whose sandhi the dictionary writes out (and 不 where it
// writes it toneless, as in 說不出).
std::string CitationTone(char16_t ch, const std::string& syllable) {
  // Only these exact spellings change; any other reading of the two characters, and every other
  // character, passes through.
  if (ch == u'一' && (syllable == "yi2" || syllable == "yi4")) return "yi1";
  if (ch == u'不' && (syllable == "bu2" || syllable == "bu5")) return "bu4";
  return syllable;
}

}  // namespace

// Tests one UTF-16 unit. A character stored as a surrogate pair is therefore not Han here: it gets
// no syllable and ends a run in ReadKey. U+3007 (〇) needs its own test because it lies outside the
// three ranges.
bool IsHan(char16_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) || c == 0x3007;
}

// Punctuation stays in the key; ReadKey gives it no syllable, but no phrase is matched across it.
engine::Text GlossaryKey(engine::TextView text) {
  engine::Text out;
  for (char16_t c : text)
    if (c != u' ' && c != u'\u3000') out += c;
  return out;
}

ReadingDictionary ReadingDictionary::Parse(std::string_view text, std::vector<std::string>& errors) {
  ReadingDictionary dict;
  const std::vector<std::string> lines = engine::Split(text, '\n');
  bool inBody = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = Trimmed(lines[i]);
    const int number = static_cast<int>(i + 1);
    if (!inBody) {
      // "# x" loses two characters, "#x" one, and a bare "#" is kept as an empty line. Other
      // header lines are dropped.
      if (line == "...") inBody = true;
      else if (line.rfind("#", 0) == 0 && line != "#") dict.header_.push_back(line.substr(line.rfind("# ", 0) == 0 ? 2 : 1));
      else if (line == "#") dict.header_.push_back("");
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = engine::Split(std::string_view(line), '\t');
    if (f.size() < 2 || f.size() > 3 || f[0].empty() || f[1].empty()) {
      errors.push_back(Where(number) + "expected TEXT<TAB>PINYIN[<TAB>WEIGHT%]");
      continue;
    }
    int weight = -1;
    if (f.size() == 3) {
      std::string w = f[2];
      if (!w.empty() && w.back() == '%') w.pop_back();
      double d = 0;
      if (!engine::ParseFloat(w, d) || d < 0) {
        errors.push_back(Where(number) + "bad weight '" + f[2] + "'");
        continue;
      }
      // Rounds half up, as the cast cuts off the fraction: 12.5 becomes 13 and 0.4 becomes 0,
      // which still differs from -1, no weight.
      weight = static_cast<int>(d + 0.5);
    }
    // The length counts UTF-16 units, so a character outside the basic plane counts as two and its
    // line fails the test below without an error. For lines that pass, syllable k belongs to
    // text[k], which Candidates relies on.
    const engine::Text t = engine::ToUtf16(f[0]);
    std::vector<std::string> syllables = SplitSpaces(f[1]);
    if (syllables.size() != t.size()) continue;  // not one syllable a unit (a rare form): not usable here
    dict.Add(t, std::move(syllables), weight);
  }
  // Without the "..." line the whole file was taken as header, so the dictionary is empty and this
  // is the one error given.
  if (!inBody) errors.push_back("no line \"...\" ending the header");
  return dict;
}

// Tones are normalised before the comparison, so yi1, yi2 and yi4 of 一 become one reading and no
// longer look polyphonic.
void ReadingDictionary::Add(engine::TextView text, std::vector<std::string> syllables, int weightPercent) {
  for (size_t i = 0; i < syllables.size() && i < text.size(); ++i) syllables[i] = CitationTone(text[i], syllables[i]);
  std::vector<Reading>& list = entries_[engine::Text(text)];
  for (Reading& r : list) {
    if (r.syllables == syllables) {
      // Weights of merged readings add up: 60 and then 30 gives 90. The max turns an unset -1 into
      // 0 first, so -1 and then 30 gives 30, not 29. ReadKey does not look at weights.
      if (weightPercent >= 0) r.weightPercent = std::max(0, r.weightPercent) + weightPercent;
      return;
    }
  }
  list.push_back({std::move(syllables), weightPercent});
  // Segment tries no phrase longer than this. The early return above may skip it because a
  // repeated reading's text was already counted.
  longest_ = std::max(longest_, text.size());
}

// Null means the text is absent; a list that is found has at least one reading, as Add fills each
// entry it creates. The pointer refers into the dictionary and must not outlive it.
const std::vector<ReadingDictionary::Reading>* ReadingDictionary::Find(engine::TextView text) const {
  auto it = entries_.find(engine::Text(text));
  return it == entries_.end() ? nullptr : &it->second;
}

StandardReadings StandardReadings::Parse(std::string_view text, std::vector<std::string>& errors) {
  StandardReadings table;
  const std::vector<std::string> lines = engine::Split(text, '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = Trimmed(lines[i]);
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = engine::Split(std::string_view(line), '\t');
    const std::string where = Where(static_cast<int>(i + 1));
    const engine::Text ch = f.empty() ? engine::Text() : engine::ToUtf16(f[0]);
    // The note must be filled in, though it is only checked and not stored.
    if (f.size() != 4 || ch.size() != 1 || f[3].empty()) {
      errors.push_back(where + "expected CHARACTER<TAB>DICTIONARY READING<TAB>STANDARD READING<TAB>NOTE");
      continue;
    }
    if (!ParseSyllable(f[1]) || !ParseSyllable(f[2]) || f[1] == f[2]) {
      errors.push_back(where + "the readings must be two different toned syllables");
      continue;
    }
    // A character may have several lines if their dictionary readings differ. The check comes
    // before Add, which would overwrite the earlier line, so the first one stays.
    if (table.map_.count({ch[0], f[1]})) {
      errors.push_back(where + "the same character and reading twice");
      continue;
    }
    table.Add(ch[0], f[1], f[2]);
  }
  return table;
}

// Looks up once and does not follow chains: with lines a to b and b to c, a becomes b.
std::string StandardReadings::Apply(char16_t ch, const std::string& syllable) const {
  auto it = map_.find({ch, syllable});
  return it == map_.end() ? syllable : it->second;
}

PolyphoneTable PolyphoneTable::Parse(std::string_view text, std::vector<std::string>& errors) {
  PolyphoneTable table;
  const std::vector<std::string> lines = engine::Split(text, '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = Trimmed(lines[i]);
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = engine::Split(std::string_view(line), '\t');
    const std::string where = Where(static_cast<int>(i + 1));
    const engine::Text ch = f.empty() ? engine::Text() : engine::ToUtf16(f[0]);
    if (f.size() != 3 || ch.size() != 1 || f[1].empty()) {
      errors.push_back(where + "expected CHARACTER<TAB>CONTEXT<TAB>READING");
      continue;
    }
    if (!ParseSyllable(f[2])) {
      errors.push_back(where + "'" + f[2] + "' is not a toned syllable");
      continue;
    }
    // "*" is stored as an empty context, which ByContext skips and Default looks for. Other
    // contexts are compared as written, so one with a space cannot match a key made by
    // GlossaryKey.
    Line l{ch[0], f[1] == "*" ? engine::Text() : engine::ToUtf16(f[1]), f[2], static_cast<int>(i + 1)};
    // ByContext needs the context to lie over the character, so a context without it could never
    // match.
    if (!l.context.empty() && l.context.find(l.ch) == engine::Text::npos) {
      errors.push_back(where + "the context does not hold the character");
      continue;
    }
    bool repeated = false;
    // The reading is left out of the comparison: two lines giving different readings for the same
    // character and context are a repeat too, and the first is kept.
    for (const Line& other : table.lines_) repeated = repeated || (other.ch == l.ch && other.context == l.context);
    if (repeated) {
      errors.push_back(where + "the character and context are listed twice");
      continue;
    }
    table.Add(std::move(l));
  }
  return table;
}

const PolyphoneTable::Line* PolyphoneTable::ByContext(engine::TextView key, size_t pos) const {
  const Line* best = nullptr;
  for (const Line& l : lines_) {
    if (l.context.empty() || pos >= key.size() || l.ch != key[pos]) continue;
    // The >= keeps the earlier line when two contexts are equally long.
    if (best && best->context.size() >= l.context.size()) continue;
    // Some occurrence of the context must hold this very position.
    const size_t lo = pos + 1 >= l.context.size() ? pos + 1 - l.context.size() : 0;
    // Tries each start at which the context covers pos. For 行 at 2 in 重新行走 and the context 行走, lo
    // is 2 + 1 - 2 = 1: start 1 reads 新行 and fails, start 2 matches. Near the key's start lo is 0,
    // as the subtraction would wrap. If the context holds the character twice, the line settles
    // both places.
    for (size_t start = lo; start <= pos && start + l.context.size() <= key.size(); ++start) {
      if (key.substr(start, l.context.size()) == l.context) {
        best = &l;
        break;
      }
    }
  }
  return best;
}

// Parse rejects a second "*" line for a character; Add does not check, and then the first one
// counts.
const PolyphoneTable::Line* PolyphoneTable::Default(char16_t ch) const {
  for (const Line& l : lines_)
    if (l.ch == ch && l.context.empty()) return &l;
  return nullptr;
}

std::string KeyReading::Pinyin() const {
  std::string out;
  for (const std::string& s : syllables) {
    // An empty syllable leaves its space only after some text: "zou3" and "" give "zou3 ", but ""
    // and "zou3" give "zou3". Positions in an incomplete reading must come from the notes, not
    // from this string.
    if (!out.empty()) out += ' ';
    out += s;
  }
  return out;
}

namespace {

// The distinct valid readings of position `i` of a phrase among its dictionary readings.
std::vector<std::string> Candidates(const std::vector<ReadingDictionary::Reading>& readings, size_t i, char16_t ch,
                                    const StandardReadings& standard) {
  std::vector<std::string> out;
  for (const ReadingDictionary::Reading& r : readings) {
    if (i >= r.syllables.size()) continue;
    // The standard is applied before duplicates are dropped, so two dictionary readings can become
    // one: with dang4 read as dang1, 當 is no longer polyphonic.
    const std::string s = standard.Apply(ch, r.syllables[i]);
    // If no reading is valid the list ends up empty, and ReadKey reports the character as missing
    // unless a context line settles it.
    if (!ParseSyllable(s)) continue;
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  }
  return out;
}

// Cuts one run of Han characters into dictionary phrases: most characters covered, then fewest
// phrases, then the longest phrase first. Returns the phrase length starting at each position
// (1 where a character is read alone).
std::vector<size_t> Segment(engine::TextView run, const ReadingDictionary& dictionary) {
  // Works from the right: best[i] is the best cut of the run from i to its end, and best[n] is the
  // empty rest. With the phrases 大人 and 人行道, 大人行道 is cut as 大 + 人行道 (3 covered), where taking the
  // first phrase from the left would cover 2.
  const size_t n = run.size();
  struct Best {
    size_t covered = 0;
    size_t phrases = 0;
    size_t take = 1;
  };
  std::vector<Best> best(n + 1);
  for (size_t i = n; i-- > 0;) {
    // Starts with the character read alone, which adds neither coverage nor a phrase.
    Best b{best[i + 1].covered, best[i + 1].phrases, 1};
    const size_t maxLen = std::min(dictionary.LongestPhrase(), n - i);
    for (size_t len = maxLen; len >= 2; --len) {
      if (!dictionary.Find(run.substr(i, len))) continue;
      const Best& rest = best[i + len];
      // With only AB and BC as phrases, ABC at A ties: alone and then BC covers 2 with one phrase,
      // and so does AB. The take == 1 test below lets AB win.
      const size_t covered = rest.covered + len;
      const size_t phrases = rest.phrases + 1;
      // On a tie a phrase here beats a lone character (the longest phrase, tried first, stays).
      const bool better = covered > b.covered ||
                          (covered == b.covered && (phrases < b.phrases || (phrases == b.phrases && b.take == 1)));
      if (better) b = {covered, phrases, len};
    }
    best[i] = b;
  }
  std::vector<size_t> take(n, 1);
  // Only the starts of pieces get their length; positions inside a piece keep 1. The caller must
  // step by take[p] from 0.
  for (size_t i = 0; i < n; i += best[i].take) take[i] = best[i].take;
  return take;
}

}  // namespace

// Works in two passes: the first collects candidates run by run, the second decides each character
// against the whole key, so a context may reach over punctuation that ends a run.
KeyReading ReadKey(engine::TextView key, const ReadingDictionary& dictionary, const PolyphoneTable& table,
                   const StandardReadings& standard) {
  KeyReading out;
  std::vector<size_t> hanPositions;
  std::vector<std::string> reading(key.size());
  std::vector<std::vector<std::string>> candidates(key.size());
  size_t i = 0;
  while (i < key.size()) {
    if (!IsHan(key[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < key.size() && IsHan(key[end])) ++end;
    const engine::TextView run = key.substr(i, end - i);
    const std::vector<size_t> take = Segment(run, dictionary);
    for (size_t p = 0; p < run.size(); p += take[p]) {
      const engine::TextView piece = run.substr(p, take[p]);
      const std::vector<ReadingDictionary::Reading>* readings = dictionary.Find(piece);
      if (piece.size() > 1) out.phrases.emplace_back(piece);
      for (size_t k = 0; k < piece.size(); ++k) {
        const size_t at = i + p + k;
        // Inside a phrase only that phrase's readings count, which is how it settles a polyphonic
        // character. If the phrase has two readings, just the positions where they differ keep two
        // candidates.
        if (readings) candidates[at] = Candidates(*readings, k, key[at], standard);
      }
    }
    for (size_t k = i; k < end; ++k) hanPositions.push_back(k);
    i = end;
  }
  for (size_t at : hanPositions) {
    const char16_t ch = key[at];
    const std::vector<std::string>& c = candidates[at];
    const PolyphoneTable::Line* line = table.ByContext(key, at);
    // A context line applies whatever the candidates are, even none. The "*" line is asked only
    // when several remain, so it neither overrides a phrase nor fills in a missing character.
    if (!line && c.size() > 1) line = table.Default(ch);
    if (line) {
      reading[at] = line->reading;
      // Noted only where the line chose between candidates or changed the single one; a line that
      // agrees with the dictionary still counts as used below.
      if (c.size() > 1 || (c.size() == 1 && c[0] != line->reading)) out.byTable.push_back({at, ch, c});
      if (std::find(out.linesUsed.begin(), out.linesUsed.end(), line) == out.linesUsed.end())
        out.linesUsed.push_back(line);
    } else if (c.empty()) {
      out.missing.push_back({at, ch, {}});
    } else if (c.size() > 1) {
      out.unresolved.push_back({at, ch, c});
    } else {
      reading[at] = c[0];
    }
    // Added in every case, as "" when undecided, so syllables stay in step with the key's Han
    // characters.
    out.syllables.push_back(reading[at]);
  }
  return out;
}

}  // namespace GlossaryContent
