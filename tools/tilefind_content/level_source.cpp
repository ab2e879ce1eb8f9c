/*
 * Reads the level table into packs, levels and explanations, and makes the game's text files from
 * the result. ParseLevelSource goes through the lines once, adding each word to the last level of
 * the last pack, and then runs the checks that need the whole table. It reports problems but still
 * returns what it has read, so the error list should be looked at before the result goes to
 * MakeLevelFiles.
 */
#include "tools/tilefind_content/level_source.h"

#include <cstdio>
#include <set>

#include "engine/core/text.h"

namespace TilefindContent {
namespace {

// The error text in endLevel spells this limit out as 8, so the two have to change together.
constexpr size_t kMaxWords = 8;

std::string Trim(const std::string& s) {
  const char* ws = " \t\r";
  const size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return "";
  // The line holds some other character at this point, so find_last_not_of finds a position too.
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

}  // namespace

std::string LevelFileName(int index) {
  char name[32];
  // Pads to two digits without cutting longer numbers: 7 gives level_07.txt and 100 gives
  // level_100.txt.
  std::snprintf(name, sizeof name, "level_%02d.txt", index);
  return name;
}

LevelSource ParseLevelSource(std::string_view text, std::vector<std::string>& errors) {
  LevelSource source;
  std::vector<SourcePack>& packs = source.packs;
  std::set<std::string> folders;
  std::map<std::string, int> wordsInPack;   // word -> line of its first use in the current pack
  std::map<std::string, int> explainedAt;   // word -> line of its explanation
  std::map<std::string, int> firstUse;      // word -> line of its first use anywhere
  auto error = [&](int line, const std::string& message) {
    errors.push_back("line " + std::to_string(line) + ": " + message);
  };
  // Checks the word count of the level being closed. It has to run before a new pack or level is
  // added, because it looks at the last one in the list.
  auto endLevel = [&]() {
    if (packs.empty() || packs.back().levels.empty()) return;
    const SourceLevel& l = packs.back().levels.back();
    if (l.words.empty() || l.words.size() > kMaxWords)
      error(l.line, "the level has " + std::to_string(l.words.size()) + " words; a level has 1 to 8");
  };
  const std::vector<std::string> lines = engine::Split(text, '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    std::string line = lines[i];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Trim(line).empty() || line[0] == '#') continue;
    const std::vector<std::string> f = engine::Split(std::string_view(line), '\t');
    if (line[0] == '@') {
      endLevel();
      if (f.size() != 3 || f[0] != "@pack" || Trim(f[1]).empty() || Trim(f[2]).empty()) {
        error(n, "expected @pack<TAB>FOLDER<TAB>DISPLAY NAME");
        continue;
      }
      SourcePack pack{Trim(f[1]), Trim(f[2]), {}, n};
      // A repeated folder is reported but the pack is still added, so that the lines after it are
      // checked as well.
      if (!folders.insert(pack.folder).second) error(n, "the folder '" + pack.folder + "' is used by an earlier pack");
      packs.push_back(std::move(pack));
      // Repeats are forbidden only within a pack, so the record starts afresh with each one.
      wordsInPack.clear();
      continue;
    }
    if (line[0] == ':') {
      endLevel();
      if (packs.empty()) {
        error(n, "a level before the first @pack line");
        continue;
      }
      SourceLevel level{Trim(line.substr(1)), {}, n};
      if (level.hint.empty()) error(n, "the level has no hint");
      packs.back().levels.push_back(std::move(level));
      continue;
    }
    if (packs.empty() || packs.back().levels.empty()) {
      error(n, "a word before the first :HINT line");
      continue;
    }
    if (f.size() > 2) {
      error(n, "expected WORD<TAB>EXPLANATION");
      continue;
    }
    const std::string word = Trim(f[0]);
    const std::string explanation = f.size() == 2 ? Trim(f[1]) : "";
    // Counted in UTF-16 units, because the byte length of a UTF-8 word would be about three times
    // its number of characters.
    const size_t units = engine::ToUtf16(word).size();
    if (units < 2 || units > 4) error(n, "'" + word + "' has " + std::to_string(units) + " characters; words have 2 to 4");
    // emplace leaves an existing entry alone, so the message can name the line where the word
    // first stood in this pack.
    auto [at, fresh] = wordsInPack.emplace(word, n);
    if (!fresh) error(n, "'" + word + "' is already in this pack (line " + std::to_string(at->second) + ")");
    firstUse.emplace(word, n);
    if (!explanation.empty()) {
      // The first explanation is kept. Giving the same text again is accepted, and a different one
      // is reported with the line of the first.
      auto [it, added] = source.explanations.emplace(word, explanation);
      if (added) explainedAt[word] = n;
      else if (it->second != explanation)
        error(n, "'" + word + "' is explained differently at line " + std::to_string(explainedAt[word]));
    }
    packs.back().levels.back().words.push_back(word);
  }
  // No later pack or level line follows the last level, so it is closed here.
  endLevel();
  // This waits for the end of the table, so an explanation given at a later use of the word counts
  // too. These errors come in word order, not line order.
  for (const auto& [word, line] : firstUse)
    if (!source.explanations.count(word)) error(line, "'" + word + "' has no explanation");
  for (const SourcePack& p : packs)
    if (p.levels.empty()) error(p.line, "the pack '" + p.folder + "' has no levels");
  return source;
}

// Expects a source that was parsed without errors: two packs with the same folder would write to
// the same paths, and the later text would replace the earlier.
std::map<std::string, std::string> MakeLevelFiles(const LevelSource& source) {
  std::map<std::string, std::string> files;
  const std::string madeBy = "# Made by tilefind_content levels from tools/tilefind_content/data/levels.tsv; edit that.\n";
  std::string list = "# The word-grid packs in play order: FOLDER<TAB>DISPLAY NAME<TAB>LEVEL COUNT.\n" + madeBy;
  for (const SourcePack& p : source.packs) {
    list += p.folder + "\t" + p.displayName + "\t" + std::to_string(p.levels.size()) + "\n";
    for (size_t i = 0; i < p.levels.size(); ++i) {
      std::string text = p.levels[i].hint + "\n";
      for (const std::string& w : p.levels[i].words) text += w + "\n";
      // File numbers start at 1, so the level at index 0 becomes level_01.txt.
      files[p.folder + "/" + LevelFileName(static_cast<int>(i) + 1)] = std::move(text);
    }
  }
  files["packs.txt"] = std::move(list);
  std::string glossary = "# What each level word means: WORD<TAB>EXPLANATION.\n" + madeBy;
  // UTF-8 byte order is code point order.
  for (const auto& [word, explanation] : source.explanations) glossary += word + "\t" + explanation + "\n";
  files["glossary.tsv"] = std::move(glossary);
  return files;
}

}  // namespace TilefindContent
