/*
 * Checks the glossary table line by line and then against the items the games teach.
 * CheckGlossaryContent reads the file and the taught items and passes both to CheckGlossaryText,
 * which does the checking and needs no file access. Faults in a line's form become findings at
 * once. Missing idiom examples and missing entries are held back until the whole text is read,
 * because a draft marker turns them into warnings. A line with the wrong column count or an empty
 * key is skipped after its finding, while other faults let the remaining checks of that line run.
 */
#include "tools/content_checker/glossary_check.h"

#include <algorithm>
#include <iostream>
#include <map>

#include "tools/content_checker/text_file.h"
#include "tools/glossary_content/readings.h"
#include "tools/glossary_content/sources.h"
#include "tools/glossary_content/zhuyin.h"

namespace ContentChecker {

namespace {

constexpr size_t kColumns = 8;
const char* const kGames[] = {"crossword", "scramble", "matching", "wordgrid"};

std::vector<std::string> Syllables(const std::string& s) { return engine::Split(std::string_view(s), ' '); }

// Turns each name into its 1-based place in kGames and requires the places to rise.
// "crossword,wordgrid" gives 1, 4 and passes; "wordgrid,crossword" gives 4, 1 and fails, and a
// repeated name fails because its place is not greater than the last.
bool ValidGames(const std::string& column) {
  if (column.empty()) return false;
  size_t last = 0;
  for (const std::string& g : engine::Split(std::string_view(column), ',')) {
    const auto it = std::find(std::begin(kGames), std::end(kGames), g);
    if (it == std::end(kGames)) return false;
    const size_t at = static_cast<size_t>(it - std::begin(kGames)) + 1;
    if (at <= last) return false;  // repeated or out of order
    last = at;
  }
  return true;
}

}  // namespace

void CheckGlossaryText(std::string_view text, const std::set<engine::Text>& taught, const std::string& file,
                       Report& report, std::vector<std::string>& warnings) {
  std::vector<std::string> lines = engine::Split(text, '\n');
  // A final line feed leaves one empty piece after the split; without this it would be reported as
  // an empty line.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  bool draft = false;
  std::map<engine::Text, int> keys;
  std::vector<int> idiomsWithoutExample;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    const int number = static_cast<int>(i + 1);
    if (!line.empty() && line.back() == '\r') {
      // The CR is reported and then removed, so it does not also spoil the games column, which
      // ends the line.
      report.Error(file, number, "CR line end");
      line.pop_back();
    }
    // The marker may stand on any line, since `draft` is not read until the loop is over.
    if (line.rfind("# draft:", 0) == 0) draft = true;
    if (line.empty()) {
      report.Error(file, number, "empty line");
      continue;
    }
    if (line[0] == '#') continue;
    const std::vector<std::string> f = engine::Split(std::string_view(line), '\t');
    if (f.size() != kColumns) {
      report.Error(file, number,
                   std::to_string(f.size()) + " columns, expected 8 (key display kind pinyin zhuyin explanation example games)");
      continue;
    }
    const engine::Text key = engine::ToUtf16(f[0]);
    const std::string& kind = f[2];
    if (key.empty()) {
      report.Error(file, number, "empty key");
      continue;
    }
    if (GlossaryContent::GlossaryKey(key) != key) report.Error(file, number, "the key '" + f[0] + "' holds a space");
    // emplace keeps the first entry, so each later duplicate names the line where the key first
    // stood.
    if (auto [it, added] = keys.emplace(key, number); !added)
      report.Error(file, number, "the key '" + f[0] + "' is already the key of line " + std::to_string(it->second));
    if (f[1].empty()) report.Error(file, number, f[0] + ": empty display");
    const std::vector<std::string>& kinds = GlossaryContent::GlossaryKinds();
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
      report.Error(file, number, f[0] + ": unknown kind '" + kind + "' (成語, 歇後語, 諺語 or 詞語)");

    // One valid syllable per Han character, and the zhuyin of each.
    const size_t han = static_cast<size_t>(std::count_if(key.begin(), key.end(), GlossaryContent::IsHan));
    const std::vector<std::string> pinyin = Syllables(f[3]);
    const std::vector<std::string> zhuyin = Syllables(f[4]);
    // An empty column is tested by itself so that it counts as 0 syllables whatever the split
    // returns.
    if (f[3].empty() || pinyin.size() != han) {
      report.Error(file, number, f[0] + ": " + std::to_string(f[3].empty() ? 0 : pinyin.size()) + " pinyin syllables for " +
                                     std::to_string(han) + " Han characters");
    } else {
      for (size_t k = 0; k < pinyin.size(); ++k) {
        const std::optional<std::string> z = GlossaryContent::ToZhuyin(pinyin[k]);
        if (!z) {
          report.Error(file, number, f[0] + ": '" + pinyin[k] + "' is not a toned pinyin syllable");
        } else if (zhuyin.size() != pinyin.size() || zhuyin[k] != *z) {
          report.Error(file, number, f[0] + ": the zhuyin of '" + pinyin[k] + "' is " + *z + ", not " +
                                         (k < zhuyin.size() ? "'" + zhuyin[k] + "'" : "missing"));
          // Stops at the first mismatch, because one missing syllable shifts all that follow and
          // would give a finding for each.
          break;
        }
      }
      if (zhuyin.size() > pinyin.size()) report.Error(file, number, f[0] + ": more zhuyin syllables than pinyin ones");
    }
    if (f[5].empty()) report.Error(file, number, f[0] + ": empty explanation");
    if (kind == "成語" && f[6].empty()) idiomsWithoutExample.push_back(number);
    // Searches for the key, f[0], and not the display form; an empty example is left to the rule
    // above.
    if (kind == "成語" && !f[6].empty() && f[6].find(f[0]) == std::string::npos)
      report.Error(file, number, f[0] + ": the example sentence does not use the idiom as written");
    if (!ValidGames(f[7]))
      report.Error(file, number, f[0] + ": games '" + f[7] + "' is not a list of crossword,scramble,matching,wordgrid in that order");
  }

  // Rules that wait for the writers while the file is a draft.
  auto rule = [&](int line, const std::string& message) {
    if (draft) warnings.push_back(file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message);
    else report.Error(file, line, message);
  };
  for (int line : idiomsWithoutExample) rule(line, "a 成語 without an example sentence");
  std::vector<engine::Text> missing;
  for (const engine::Text& k : taught)
    if (!keys.count(k)) missing.push_back(k);
  for (const engine::Text& k : missing) rule(0, "no entry for '" + engine::ToUtf8(k) + "', which a game teaches");
}

void CheckGlossaryContent(const std::filesystem::path& contentDir, Report& report) {
  const std::filesystem::path path = contentDir / "glossary" / "glossary.tsv";
  const std::string file = path.string();
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    report.Error(file, 0, "cannot read the glossary");
    return;
  }
  std::vector<std::string> errors;
  const GlossaryContent::TaughtItems items = GlossaryContent::ReadTaughtItems(contentDir, errors);
  // Read errors do not end the check: the glossary is still compared with the items that could be
  // read.
  for (const std::string& e : errors) report.Error(file, 0, "cannot read what the games teach: " + e);
  std::set<engine::Text> taught;
  // The set merges items that share a key, so a missing entry is named once even if several games
  // teach it.
  for (const GlossaryContent::TaughtItem& item : items.items) taught.insert(item.key);
  std::vector<std::string> warnings;
  CheckGlossaryText(*text, taught, file, report, warnings);
  // Prints at most 10 warnings and sums up the rest: with 25, ten are shown and the last line says
  // 15 more.
  const size_t shown = std::min<size_t>(warnings.size(), 10);
  for (size_t i = 0; i < shown; ++i) std::cout << "warning: " << warnings[i] << "\n";
  if (warnings.size() > shown)
    std::cout << "warning: " << warnings.size() - shown << " more glossary warning(s) (the file is a draft)\n";
}

}  // namespace ContentChecker
