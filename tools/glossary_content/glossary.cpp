/*
 * Joins the taught items with the writers' lines and the reading tables into glossary entries, and
 * formats them as tab-separated text. BuildGlossary passes once over the items: it takes written
 * text or a fallback, asks ReadKey for the reading, turns the pinyin into zhuyin, and keeps an
 * entry only if nothing is lacking. What is dropped or unused goes into the result's lists and
 * counters, so the caller decides whether that is an error. FormatGlossary then needs only the
 * sorted entries and two of those counters.
 */
#include "tools/glossary_content/glossary.h"

#include <algorithm>
#include <set>

#include "tools/glossary_content/zhuyin.h"

namespace GlossaryContent {

namespace {

size_t HanCount(engine::TextView t) {
  return static_cast<size_t>(std::count_if(t.begin(), t.end(), [](char16_t c) { return IsHan(c); }));
}

// The position in GlossaryKinds is the sort rank. A kind that is not in the list gets the list's
// size and so sorts after the known ones.
size_t KindRank(const std::string& kind) {
  const std::vector<std::string>& kinds = GlossaryKinds();
  return static_cast<size_t>(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
}

// Tabs and line breaks cannot stand in a column.
engine::Text OneLine(engine::TextView t) {
  // Each character is replaced one for one, so the length stays the same and a CR LF pair becomes
  // two spaces.
  engine::Text out(t);
  for (char16_t& c : out)
    if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
  return out;
}

}  // namespace

// The order of the tests matters: a proverb of four Han characters is 諺語, not 成語. The size and the
// Han count must both be 4, so a key with four Han characters plus a comma falls through to 詞語.
std::string DefaultKind(const TaughtItem& item) {
  if (item.saying) return "歇後語";
  if (item.proverb) return "諺語";
  if (item.key.size() == 4 && HanCount(item.key) == 4) return "成語";
  return "詞語";
}

// Every path sets source, and never to kWritten; BuildGlossary relies on this when it turns source
// into an index.
engine::Text FallbackExplanation(const TaughtItem& item, ExplanationSource& source) {
  if (!item.wordGridMeaning.empty()) {
    source = ExplanationSource::kWordGrid;
    return item.wordGridMeaning;
  }
  if (!item.scrambleHint.empty()) {
    source = ExplanationSource::kScramble;
    return item.scrambleHint;
  }
  if (!item.crosswordClue.empty()) {
    source = ExplanationSource::kCrossword;
    return item.crosswordClue;
  }
  source = ExplanationSource::kNone;
  return {};
}

BuildResult BuildGlossary(const BuildInput& input) {
  BuildResult result;
  const TaughtItems& taught = *input.taught;

  // The first written line of each key counts; later ones are reported.
  std::map<engine::Text, const WrittenEntry*> written;
  for (const WrittenEntry& w : input.written) {
    const std::string where = w.file + ":" + std::to_string(w.line) + ": ";
    if (!taught.byKey.count(w.key)) {
      result.warnings.push_back(where + engine::ToUtf8(w.text) + ": no game teaches this text; line not used");
      continue;
    }
    // emplace keeps the first line and leaves the map unchanged for a repeat, so the iterator
    // gives the earlier place for the warning. A first line with no explanation still blocks a
    // later, fuller one. The map points into input.written, which must not change during the
    // build.
    auto [it, added] = written.emplace(w.key, &w);
    if (!added)
      result.warnings.push_back(where + engine::ToUtf8(w.text) + ": already written at " + it->second->file + ":" +
                                std::to_string(it->second->line) + "; line not used");
  }

  std::set<const PolyphoneTable::Line*> used;
  for (const TaughtItem& item : taught.items) {
    const std::string name = engine::ToUtf8(item.key);
    auto w = written.find(item.key);
    const WrittenEntry* text = w == written.end() ? nullptr : w->second;

    GlossaryEntry e;
    e.key = item.key;
    e.kind = text && !text->kind.empty() ? text->kind : DefaultKind(item);
    e.display = text && !text->display.empty() ? OneLine(text->display) : item.key;
    e.games = GamesColumn(item.games);
    if (text) e.example = OneLine(text->example);
    if (text && !text->explanation.empty()) {
      e.explanation = OneLine(text->explanation);
    } else {
      ExplanationSource source = ExplanationSource::kNone;
      e.explanation = OneLine(FallbackExplanation(item, source));
      ++result.fellBack;
      // kWritten is 0 and has no counter, hence the minus one: kWordGrid (1) goes to slot 0 and
      // kNone (4) to slot 3. Both fallback counts include items that are left out further down.
      ++result.fellBackBySource[static_cast<size_t>(source) - 1];
    }

    const KeyReading reading = ReadKey(item.key, *input.dictionary, *input.polyphones, *input.standard);
    // Recorded before the completeness checks, so a table line that helped only a left-out item
    // still counts as used.
    used.insert(reading.linesUsed.begin(), reading.linesUsed.end());
    result.settledByTable += static_cast<int>(reading.byTable.size());
    for (const KeyReading::Note& n : reading.unresolved) {
      std::string readings;
      for (const std::string& c : n.candidates) readings += (readings.empty() ? "" : " ") + c;
      // Positions are counted from 0 in the reading and from 1 in the report.
      result.unresolved.push_back(name + "\t" + std::to_string(n.pos + 1) + "\t" +
                                  engine::ToUtf8(engine::Text(1, n.ch)) + "\t" + readings);
    }
    // The three checks below all run before the item is dropped, so one item can add several
    // problems but raises leftOut only once.
    bool complete = true;
    if (!reading.missing.empty()) {
      std::string chars;
      for (const KeyReading::Note& n : reading.missing) chars += engine::ToUtf8(engine::Text(1, n.ch));
      result.problems.push_back(name + ": no reading for " + chars);
      complete = false;
    }
    if (!reading.unresolved.empty()) {
      std::string chars;
      for (const KeyReading::Note& n : reading.unresolved) chars += engine::ToUtf8(engine::Text(1, n.ch));
      result.problems.push_back(name + ": polyphonic " + chars + " not settled by the polyphone table");
      complete = false;
    }
    if (e.explanation.empty()) {
      result.problems.push_back(name + ": no explanation (none written, no game text)");
      complete = false;
    }
    if (!complete) {
      ++result.leftOut;
      continue;
    }
    // Taken only now, when no character is missing or unresolved.
    e.pinyin = reading.Pinyin();
    const std::optional<std::string> zhuyin = PinyinLineToZhuyin(e.pinyin);
    if (!zhuyin) {
      result.problems.push_back(name + ": reading '" + e.pinyin + "' has no zhuyin");
      ++result.leftOut;
      continue;
    }
    e.zhuyin = *zhuyin;
    if (e.kind == "成語" && e.example.empty()) ++result.idiomsWithoutExample;
    result.entries.push_back(std::move(e));
  }
  // Used lines are recognised by address, so this loop must visit the elements by reference; a
  // copy would have a different address and look unused.
  for (const PolyphoneTable::Line& l : input.polyphones->Lines()) {
    if (!used.count(&l))
      result.unusedTableLines.push_back("line " + std::to_string(l.line) + ": " + engine::ToUtf8(engine::Text(1, l.ch)) +
                                        "\t" + (l.context.empty() ? "*" : engine::ToUtf8(l.context)) + "\t" + l.reading);
  }
  std::stable_sort(result.entries.begin(), result.entries.end(), [](const GlossaryEntry& a, const GlossaryEntry& b) {
    const size_t ka = KindRank(a.kind), kb = KindRank(b.kind);
    if (ka != kb) return ka < kb;
    return a.key < b.key;
  });
  return result;
}

// Either count above 0 adds the draft line, which then shows both numbers, even if one of them is
// 0. The column order here must match the header line.
std::string FormatGlossary(const std::vector<GlossaryEntry>& entries, int leftOut, int idiomsWithoutExample) {
  std::string out =
      "# The glossary: every idiom, saying, proverb and word the games teach. Made by tools/glossary_content;\n"
      "# edit content/glossary/written_*.tsv or the tool's data tables, not this file. Readings: see NOTICE.\n"
      "# key\tdisplay\tkind\tpinyin\tzhuyin\texplanation\texample\tgames\n";
  if (leftOut > 0 || idiomsWithoutExample > 0)
    out += "# draft: " + std::to_string(leftOut) + " entries left out, " + std::to_string(idiomsWithoutExample) +
           " 成語 without an example\n";
  for (const GlossaryEntry& e : entries) {
    out += engine::ToUtf8(e.key) + '\t' + engine::ToUtf8(e.display) + '\t' + e.kind + '\t' + e.pinyin + '\t' +
           e.zhuyin + '\t' + engine::ToUtf8(e.explanation) + '\t' + engine::ToUtf8(e.example) + '\t' + e.games + '\n';
  }
  return out;
}

}  // namespace GlossaryContent
