/*
 * Reads the glossary's tab-separated text into checked entries and answers lookups and searches on
 * them. Glossary::Of loads the file once per runtime and hands it to Parse, which drops faulty
 * lines with a warning and keeps each reading both as written and as bare syllables. Find goes
 * through an index sorted by key, while Search scans the entries and ranks them by how well they
 * match. Both sides of a comparison must be normalised alike: KeyOf removes spaces from stored
 * keys and from looked-up texts, and tones are left out of the stored syllables and of typed
 * readings.
 */
#include "games/learner/glossary.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"

namespace Learner {
using engine::Log;
using engine::Text;
using engine::TextView;

namespace {

// Counts the tab as a space, unlike KeyOf, so that a line holding only column separators passes
// for blank in Parse.
bool IsSpace(char16_t c) { return c == u' ' || c == u'\u3000' || c == u'\t'; }

// 0x3007 is the character 〇, which lies outside the ideograph blocks but is read as a syllable
// like the others.
bool IsHanUnit(char16_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || c == 0x3007;
}
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Han characters of a key, a character beyond the first plane (a surrogate pair) counted once.
size_t CountHan(TextView t) {
  size_t n = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    // A pair is two units but one character, hence the extra step over its second half.
    // Punctuation is not counted, so it needs no syllable in the readings.
    if (IsHighSurrogate(t[i]) && i + 1 < t.size()) {
      ++n;
      ++i;
    } else if (IsHanUnit(t[i])) {
      ++n;
    }
  }
  return n;
}

bool IsBopomofo(char16_t c) { return (c >= 0x3105 && c <= 0x312F) || (c >= 0x31A0 && c <= 0x31BF); }
// The first tone has no mark in zhuyin, so a syllable without one of these is complete.
bool IsZhuyinToneMark(char16_t c) { return c == 0x02CA || c == 0x02C7 || c == 0x02CB || c == 0x02D9; }

// A Latin letter with a pinyin tone mark, or ü, as its plain letter ('v' for ü); 0 for others.
char16_t PlainPinyinLetter(char16_t c) {
  // Folding case first lets the table hold lower-case letters almost alone; u'Ü' is listed too, so
  // it maps whether or not the folding covers it.
  c = engine::ToLowerUnit(c);
  if (c >= u'a' && c <= u'z') return c;
  static constexpr std::array<std::pair<char16_t, char16_t>, 26> kMarked = {{
      {u'ā', u'a'}, {u'á', u'a'}, {u'ǎ', u'a'}, {u'à', u'a'}, {u'ē', u'e'}, {u'é', u'e'}, {u'ě', u'e'},
      {u'è', u'e'}, {u'ī', u'i'}, {u'í', u'i'}, {u'ǐ', u'i'}, {u'ì', u'i'}, {u'ō', u'o'}, {u'ó', u'o'},
      {u'ǒ', u'o'}, {u'ò', u'o'}, {u'ū', u'u'}, {u'ú', u'u'}, {u'ǔ', u'u'}, {u'ù', u'u'}, {u'ü', u'v'},
      {u'ǖ', u'v'}, {u'ǘ', u'v'}, {u'ǚ', u'v'}, {u'ǜ', u'v'}, {u'Ü', u'v'},
  }};
  for (auto [marked, plain] : kMarked)
    if (c == marked) return plain;
  return 0;
}

// One numbered syllable ("lv4", "ma5") as its letters ("lv") and tone (1-5); false when malformed.
bool ParsePinyinSyllable(TextView s, Text& letters, int& tone) {
  // At least one letter and the tone digit. Capitals are refused, and both outputs count only when
  // the result is true, since they may be partly filled on failure.
  if (s.size() < 2) return false;
  char16_t last = s.back();
  if (last < u'1' || last > u'5') return false;
  tone = last - u'0';
  letters.clear();
  for (char16_t c : s.substr(0, s.size() - 1)) {
    if (c == u'ü') c = u'v';
    if (c < u'a' || c > u'z') return false;
    letters.push_back(c);
  }
  return true;
}

// One zhuyin syllable without its tone mark; false when it holds anything but zhuyin.
bool ParseZhuyinSyllable(TextView s, Text& bare) {
  bare.clear();
  for (char16_t c : s) {
    if (IsZhuyinToneMark(c)) continue;
    if (!IsBopomofo(c)) return false;
    bare.push_back(c);
  }
  // A syllable made of tone marks alone leaves nothing behind and is refused as well.
  return !bare.empty();
}

std::vector<Text> SplitSyllables(TextView t) {
  std::vector<Text> out;
  for (Text& part : engine::Split(t, u' '))
    if (!part.empty()) out.push_back(std::move(part));
  return out;
}

// The position in kKinds is also the order of kinds in search results. An unknown kind gets the
// position past the end, which Parse uses to reject the line.
int KindRank(TextView kind) {
  for (size_t i = 0; i < std::size(kKinds); ++i)
    if (kind == kKinds[i]) return static_cast<int>(i);
  return static_cast<int>(std::size(kKinds));
}

struct GameName {
  Game game;
  std::string_view column;
  const char16_t* title;
};
// The second value is the name used in the file's last column, the third the title for players. A
// game without a row here gets an empty title, and Parse ignores its name with a warning.
constexpr GameName kGameNames[] = {
    {Game::Crossword, "crossword", u"成語填字"},
    {Game::Scramble, "scramble", u"排字遊戲"},
    {Game::Matching, "matching", u"配對遊戲"},
    {Game::WordGrid, "wordgrid", u"連字找詞"},
};

// How well a text matches a query: 0 exact, 1 starts with it, 2 holds it, 3 not at all.
constexpr int kNoMatch = 3;
int TextMatch(TextView text, TextView query) {
  if (text == query) return 0;
  if (text.starts_with(query)) return 1;
  if (text.find(query) != TextView::npos) return 2;
  return kNoMatch;
}
// The same for a reading given as syllables: the query must start at a syllable's start.
int ReadingMatch(const std::vector<Text>& syllables, TextView query) {
  // For the syllables yi, ma, dang, xian the joined text is "yimadangxian" with starts 0, 2, 4 and
  // 8. The query "mad" matches at 2 and gives 2, though it ends inside a syllable; "adang" is
  // found only at 3, which is no start, and gives kNoMatch.
  if (syllables.empty() || query.empty()) return kNoMatch;
  Text joined;
  std::vector<size_t> starts;
  for (const Text& s : syllables) {
    starts.push_back(joined.size());
    joined += s;
  }
  if (joined == query) return 0;
  if (TextView(joined).starts_with(query)) return 1;
  for (size_t start : starts)
    if (joined.compare(start, query.size(), query) == 0 && start + query.size() <= joined.size()) return 2;
  return kNoMatch;
}

struct GlossaryState {
  bool loaded = false;
  bool told = false;           // the missing file was reported
  // Far enough in the past that the first call tries to read the file at once.
  double lastTry = -1e9;       // unscaled seconds of the last read that found no file
  Glossary glossary;
};

// A glossary not there yet is looked for again at most this often (the web build fetches it
// after the first screen is up).
constexpr double kGlossaryRetrySeconds = 1;

}  // namespace

// Removes the ordinary and the full-width space and keeps everything else, punctuation included.
// "竹籃 打水 一場空" becomes "竹籃打水一場空".
Text KeyOf(TextView text) {
  Text out;
  out.reserve(text.size());
  for (char16_t c : text)
    if (c != u' ' && c != u'\u3000') out.push_back(c);
  return out;
}

TextView GameTitle(Game game) {
  for (const GameName& g : kGameNames)
    if (g.game == game) return g.title;
  return u"";
}
std::string_view GameColumnName(Game game) {
  for (const GameName& g : kGameNames)
    if (g.game == game) return g.column;
  return "";
}

Text PinyinWithMarks(TextView numbered) {
  static constexpr std::array<std::pair<char16_t, std::array<char16_t, 4>>, 6> kMarks = {{
      {u'a', {u'ā', u'á', u'ǎ', u'à'}},
      {u'e', {u'ē', u'é', u'ě', u'è'}},
      {u'i', {u'ī', u'í', u'ǐ', u'ì'}},
      {u'o', {u'ō', u'ó', u'ǒ', u'ò'}},
      {u'u', {u'ū', u'ú', u'ǔ', u'ù'}},
      {u'ü', {u'ǖ', u'ǘ', u'ǚ', u'ǜ'}},
  }};
  auto isVowel = [](char16_t c) {
    return c == u'a' || c == u'e' || c == u'i' || c == u'o' || c == u'u' || c == u'ü';
  };
  Text out;
  for (const Text& raw : SplitSyllables(numbered)) {
    Text s;
    int tone = 0;
    for (char16_t c : raw) {
      c = engine::ToLowerUnit(c);
      // The digit is taken out of the text and only remembered, so "lv4" leaves "lü" with tone 4
      // and ends as "lǜ".
      if (c >= u'1' && c <= u'5') {
        tone = c - u'0';
        continue;
      }
      s.push_back(c == u'v' ? u'ü' : c);
    }
    // Tone 5 and a missing digit both leave the syllable unmarked.
    if (tone >= 1 && tone <= 4) {
      size_t at = Text::npos;
      // The mark goes on a, else on e, else on the o of "ou", else on the last vowel: "jiang4"
      // gives "jiàng", "gou3" gives "gǒu", "gui4" gives "guì" and "liu2" gives "liú". The order of
      // these tests decides the result.
      if (size_t a = s.find(u'a'); a != Text::npos) {
        at = a;
      } else if (size_t e = s.find(u'e'); e != Text::npos) {
        at = e;
      } else if (size_t ou = s.find(u"ou"); ou != Text::npos) {
        at = ou;
      } else {
        for (size_t i = s.size(); i-- > 0;)
          if (isVowel(s[i])) {
            at = i;
            break;
          }
      }
      // A syllable without a vowel has no place for the mark and stays as it is.
      if (at != Text::npos)
        for (auto& [vowel, marked] : kMarks)
          if (s[at] == vowel) s[at] = marked[tone - 1];
    }
    if (!out.empty()) out.push_back(u' ');
    out += s;
  }
  return out;
}

Glossary Glossary::Parse(TextView fileText, std::string_view source) {
  Glossary g;
  std::set<Text> keys;
  int lineNumber = 0;
  int skipped = 0;
  for (Text line : engine::Split(fileText, u'\n')) {
    // Counted before blank lines and comments are passed over, so the numbers in the warnings
    // agree with a text editor.
    ++lineNumber;
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    if (line.empty() || line[0] == u'#') continue;
    if (std::all_of(line.begin(), line.end(), IsSpace)) continue;
    // Only reports and counts. The caller has to follow it with continue, or the faulty entry
    // would still be stored.
    auto bad = [&](const std::string& why) {
      Log::Warning("[Glossary] " + std::string(source) + " line " + std::to_string(lineNumber) + ": " + why +
                   "; the line is skipped");
      ++skipped;
    };
    std::vector<Text> cols = engine::Split(line, u'\t');
    // Empty columns count too: an entry without an example or games must still have its tabs.
    if (cols.size() != 8) {
      bad("expected 8 tab-separated columns, found " + std::to_string(cols.size()));
      continue;
    }
    GlossaryEntry e;
    e.key = KeyOf(cols[0]);
    e.display = cols[1].empty() ? e.key : cols[1];
    e.kind = cols[2];
    e.pinyin = cols[3];
    e.zhuyin = cols[4];
    e.explanation = cols[5];
    e.example = cols[6];
    if (e.key.empty()) {
      bad("no key");
      continue;
    }
    if (KindRank(e.kind) >= static_cast<int>(std::size(kKinds))) {
      bad("unknown kind \"" + engine::ToUtf8(e.kind) + "\"");
      continue;
    }
    if (e.explanation.empty()) {
      bad("no explanation");
      continue;
    }
    // 一馬當先 has four characters, so its pinyin and its zhuyin must each have four syllables.
    const size_t han = CountHan(e.key);
    std::vector<Text> syllables = SplitSyllables(e.pinyin);
    bool readingOk = syllables.size() == han;
    for (const Text& s : syllables) {
      Text letters;
      int tone = 0;
      if (!ParsePinyinSyllable(s, letters, tone)) {
        readingOk = false;
        break;
      }
      e.pinyinLetters.push_back(std::move(letters));
    }
    if (!readingOk) {
      bad("the pinyin \"" + engine::ToUtf8(e.pinyin) + "\" is not one numbered syllable per character of " +
          engine::ToUtf8(e.key));
      continue;
    }
    std::vector<Text> zhuyin = SplitSyllables(e.zhuyin);
    readingOk = zhuyin.size() == han;
    for (const Text& s : zhuyin) {
      Text bare;
      if (!ParseZhuyinSyllable(s, bare)) {
        readingOk = false;
        break;
      }
      e.zhuyinBare.push_back(std::move(bare));
    }
    if (!readingOk) {
      bad("the zhuyin \"" + engine::ToUtf8(e.zhuyin) + "\" is not one syllable per character of " +
          engine::ToUtf8(e.key));
      continue;
    }
    for (const Text& name : engine::Split(cols[7], u',')) {
      Text trimmed = KeyOf(name);
      if (trimmed.empty()) continue;
      auto it = std::find_if(std::begin(kGameNames), std::end(kGameNames),
                             [&](const GameName& n) { return engine::ToUtf16(n.column) == trimmed; });
      // An unknown game costs the entry only that name; the line itself is kept, unlike with the
      // faults above.
      if (it == std::end(kGameNames)) {
        Log::Warning("[Glossary] " + std::string(source) + " line " + std::to_string(lineNumber) +
                     ": unknown game \"" + engine::ToUtf8(trimmed) + "\" ignored");
        continue;
      }
      if (std::find(e.games.begin(), e.games.end(), it->game) == e.games.end()) e.games.push_back(it->game);
    }
    // Done after the other checks, so a rejected line does not claim its key and a later correct
    // line for it is accepted. Of two correct lines the first one wins.
    if (!keys.insert(e.key).second) {
      bad("a second entry for " + engine::ToUtf8(e.key));
      continue;
    }
    g.entries_.push_back(std::move(e));
  }
  // The index holds positions, not pointers, so the entries keep the file's order and the index
  // stays right when the glossary is moved or copied.
  g.byKey_.resize(g.entries_.size());
  for (size_t i = 0; i < g.byKey_.size(); ++i) g.byKey_[i] = i;
  std::sort(g.byKey_.begin(), g.byKey_.end(), [&](size_t a, size_t b) { return g.entries_[a].key < g.entries_[b].key; });
  if (skipped > 0)
    Log::Warning("[Glossary] " + std::string(source) + ": " + std::to_string(skipped) + " line(s) skipped, " +
                 std::to_string(g.entries_.size()) + " entries read");
  return g;
}

const Glossary& Glossary::Of(engine::Runtime& runtime) {
  GlossaryState& state = runtime.State<GlossaryState>();
  // Unscaled time, because the scaled clock stands still while an entry card is open and the
  // retries would stop with it.
  const double now = runtime.time().unscaledTime;
  if (!state.loaded && now - state.lastTry >= kGlossaryRetrySeconds) {
    std::optional<Text> text = runtime.resources().LoadText(kGlossaryPath);
    if (!text) {
      state.lastTry = now;
      if (!state.told)
        Log::Error(std::string("[Glossary] The glossary ") + kGlossaryPath +
                   " is missing from the content; no entries until it is there");
      state.told = true;
    } else {
      // Set even if Parse kept no line. The glossary is thus assigned only once, and entry
      // pointers handed out stay good through later calls.
      state.loaded = true;
      state.glossary = Parse(*text, kGlossaryPath);
    }
  }
  return state.glossary;
}

const GlossaryEntry* Glossary::Find(TextView text) const {
  Text key = KeyOf(text);
  if (key.empty()) return nullptr;
  // The search relies on the order Parse sorted byKey_ in; the two comparisons have to stay the
  // same.
  auto it = std::lower_bound(byKey_.begin(), byKey_.end(), key,
                             [&](size_t i, const Text& k) { return entries_[i].key < k; });
  if (it == byKey_.end() || entries_[*it].key != key) return nullptr;
  return &entries_[*it];
}

std::vector<const GlossaryEntry*> Glossary::Search(TextView rawQuery) const {
  Text query;
  for (char16_t c : rawQuery)
    if (!IsSpace(c)) query.push_back(c);

  enum class By { All, Characters, Pinyin, Zhuyin } by = By::All;
  Text q;
  // A query that is empty or only spaces keeps By::All and lists the whole glossary.
  if (!query.empty()) {
    bool allZhuyin = true, allLatin = true;
    for (char16_t c : query) {
      if (!IsBopomofo(c) && !IsZhuyinToneMark(c)) allZhuyin = false;
      // Digits and apostrophes are allowed in pinyin but dropped below: "xi'an" searches for
      // "xian", and "ma3" finds ma in whatever tone. One Han character in the query makes it a
      // search by characters instead.
      if (!PlainPinyinLetter(c) && !(c >= u'0' && c <= u'9') && c != u'\'') allLatin = false;
    }
    if (allZhuyin) {
      by = By::Zhuyin;
      for (char16_t c : query)
        if (IsBopomofo(c)) q.push_back(c);
    } else if (allLatin) {
      by = By::Pinyin;
      for (char16_t c : query)
        if (char16_t plain = PlainPinyinLetter(c)) q.push_back(plain);
    } else {
      by = By::Characters;
      q = query;
    }
    if (q.empty()) return {};  // only tone digits or marks
  }

  struct Hit {
    int match;
    int kind;
    const GlossaryEntry* entry;
  };
  std::vector<Hit> hits;
  for (const GlossaryEntry& e : entries_) {
    int m = 0;
    switch (by) {
      case By::All: m = 0; break;
      // The better of two matches counts, so a saying is found with the punctuation of its display
      // text as well as without it.
      case By::Characters: m = std::min(TextMatch(e.key, q), TextMatch(KeyOf(e.display), q)); break;
      case By::Pinyin: m = ReadingMatch(e.pinyinLetters, q); break;
      case By::Zhuyin: m = ReadingMatch(e.zhuyinBare, q); break;
    }
    if (m < kNoMatch) hits.push_back({m, KindRank(e.kind), &e});
  }
  // Better matches come first, then the order of kinds, then the key. Keys are unique, so no two
  // hits tie and the order is the same on every run.
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.match != b.match) return a.match < b.match;
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.entry->key < b.entry->key;
  });
  std::vector<const GlossaryEntry*> out;
  out.reserve(hits.size());
  for (const Hit& h : hits) out.push_back(h.entry);
  return out;
}

}  // namespace Learner
