/*
 * Gathers the texts that four games teach from their content folders, and parses the written
 * glossary entries. ReadTaughtItems reads crossword, scramble, matching and word grid in that
 * order and passes each text to TaughtItems::Note, which merges texts that differ only in spaces.
 * The first non-empty clue, hint or meaning is kept, so the sorted file order decides which one an
 * item gets. An absent folder or unreadable file is an error but does not stop the rest.
 * ParseWritten stands apart and gives a warning for each malformed line it skips.
 */
#include "tools/glossary_content/sources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/glossary_content/readings.h"

namespace fs = std::filesystem;

namespace GlossaryContent {

namespace {

// `out` is replaced only on success. ReadTaughtItems reuses one buffer for all files, so after a
// failure it still holds the previous file's text and must not be parsed.
bool ReadAll(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// Empty lines are kept, so index + 1 is the line number ParseWritten reports.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines = engine::Split(std::string_view(text), '\n');
  for (std::string& l : lines)
    if (!l.empty() && l.back() == '\r') l.pop_back();
  return lines;
}

// The files of `dir` whose names start with `prefix` and end with ".txt", by name.
std::vector<fs::path> Files(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> out;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception; the callers report that for scramble and matching.
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name.rfind(prefix, 0) == 0 && name.size() > 4 && name.ends_with(".txt"))
      out.push_back(e.path());
  }
  // Directory order is unspecified, so sorting keeps the result the same between runs. The order
  // is textual: level_10 comes before level_2.
  std::sort(out.begin(), out.end());
  return out;
}

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Names follow the table's order whatever order the bits were set in: matching and crossword give
// "crossword,matching". No games give an empty string.
std::string GamesColumn(unsigned games) {
  static const std::pair<Game, const char*> kNames[] = {
      {kCrossword, "crossword"}, {kScramble, "scramble"}, {kMatching, "matching"}, {kWordGrid, "wordgrid"}};
  std::string out;
  for (const auto& [bit, name] : kNames) {
    if (!(games & bit)) continue;
    if (!out.empty()) out += ',';
    out += name;
  }
  return out;
}

// The first text met for a key supplies the item's spacing; later ones only add their game bit.
// Use the returned reference before the next call, which may grow `items`.
TaughtItem& TaughtItems::Note(engine::TextView text, Game game) {
  const engine::Text key = GlossaryKey(text);
  auto it = byKey.find(key);
  if (it == byKey.end()) {
    // The index is taken before the push below, so it is the place the new item will get. An index
    // stays right as `items` grows.
    it = byKey.emplace(key, items.size()).first;
    TaughtItem item;
    item.text = engine::Text(text);
    item.key = key;
    items.push_back(std::move(item));
  }
  TaughtItem& item = items[it->second];
  item.games |= game;
  return item;
}

TaughtItems ReadTaughtItems(const fs::path& contentDir, std::vector<std::string>& errors) {
  TaughtItems taught;
  std::string text;

  // Crossword: after the grid, "n<TAB>answer<TAB>clue" lines.
  std::vector<fs::path> sections;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(contentDir / "crossword", ec))
    if (e.is_directory() && e.path().filename().string().rfind("section_", 0) == 0) sections.push_back(e.path());
  std::sort(sections.begin(), sections.end());
  if (sections.empty()) errors.push_back((contentDir / "crossword").string() + ": no section folders");
  for (const fs::path& section : sections) {
    for (const fs::path& file : Files(section, "level_")) {
      if (!ReadAll(file, text)) {
        errors.push_back(file.string() + ": cannot read");
        continue;
      }
      for (const std::string& line : Lines(text)) {
        const std::vector<std::string> f = engine::Split(std::string_view(line), '\t');
        // This test also passes over the grid above the clues: a line counts only with three
        // columns, a number first and an answer. The number itself is not used.
        if (f.size() != 3 || !AllDigits(f[0]) || f[1].empty()) continue;
        TaughtItem& item = taught.Note(engine::ToUtf16(f[1]), kCrossword);
        // A later clue is taken only while none is set, so an empty first clue can still be filled
        // in.
        if (item.crosswordClue.empty()) item.crosswordClue = engine::ToUtf16(f[2]);
      }
    }
  }

  // Scramble: "entry<TAB>hint[<TAB>picture]"; the series is in the file name.
  const std::vector<fs::path> scramble = Files(contentDir / "jumbla", "Tebo_Game");
  if (scramble.empty()) errors.push_back((contentDir / "jumbla").string() + ": no stage files");
  for (const fs::path& file : scramble) {
    const std::string name = file.stem().string();
    const bool saying = name.rfind("Tebo_GameXHY", 0) == 0;
    const bool proverb = name.rfind("Tebo_GameYY", 0) == 0;
    if (!ReadAll(file, text)) {
      errors.push_back(file.string() + ": cannot read");
      continue;
    }
    for (const std::string& line : Lines(text)) {
      if (line.empty() || line[0] == '#' || line[0] == '@') continue;
      const std::vector<std::string> f = engine::Split(std::string_view(line), '\t');
      if (f[0].empty()) continue;
      TaughtItem& item = taught.Note(engine::ToUtf16(f[0]), kScramble);
      // A text may stand in files of several series. The flags are only ever switched on, so an
      // item can be both a saying and a proverb.
      item.saying = item.saying || saying;
      item.proverb = item.proverb || proverb;
      if (item.scrambleHint.empty() && f.size() > 1) item.scrambleHint = engine::ToUtf16(f[1]);
    }
  }

  // Matching: picture stage "recipe<TAB>idiom", text stages "card<TAB>card".
  const std::vector<fs::path> matching = Files(contentDir / "pairo", "Tebo_Game");
  if (matching.empty()) errors.push_back((contentDir / "pairo").string() + ": no stage files");
  for (const fs::path& file : matching) {
    // In the picture stage the first column is a recipe, not a taught text, so only the second is
    // noted. In the text stages both cards are.
    const bool pictures = file.stem().string() == "Tebo_GameImageText";
    if (!ReadAll(file, text)) {
      errors.push_back(file.string() + ": cannot read");
      continue;
    }
    for (const std::string& line : Lines(text)) {
      if (line.empty() || line[0] == '#' || line[0] == '@') continue;
      const std::vector<std::string> f = engine::Split(std::string_view(line), '\t');
      if (f.size() != 2) continue;
      if (!pictures && !f[0].empty()) taught.Note(engine::ToUtf16(f[0]), kMatching);
      if (!f[1].empty()) taught.Note(engine::ToUtf16(f[1]), kMatching);
    }
  }

  // Word grid: "word<TAB>meaning".
  const fs::path wordGrid = contentDir / "tilefind" / "glossary.tsv";
  // The else matters: after a failed read the buffer still holds an earlier file, whose lines
  // would be taken for word grid entries.
  if (!ReadAll(wordGrid, text)) {
    errors.push_back(wordGrid.string() + ": cannot read");
  } else {
    for (const std::string& line : Lines(text)) {
      if (line.empty() || line[0] == '#') continue;
      const std::vector<std::string> f = engine::Split(std::string_view(line), '\t');
      if (f[0].empty()) continue;
      TaughtItem& item = taught.Note(engine::ToUtf16(f[0]), kWordGrid);
      if (item.wordGridMeaning.empty() && f.size() > 1) item.wordGridMeaning = engine::ToUtf16(f[1]);
    }
  }
  return taught;
}

// ParseWritten accepts just these labels, compared byte for byte, or an empty kind. The list is
// built on the first call and shared after that.
const std::vector<std::string>& GlossaryKinds() {
  static const std::vector<std::string> kinds = {"成語", "歇後語", "諺語", "詞語"};
  return kinds;
}

// Repeated texts are not checked: two lines with the same key give two entries, in file order.
// Only the text column must be filled in.
std::vector<WrittenEntry> ParseWritten(std::string_view text, const std::string& file,
                                       std::vector<std::string>& warnings) {
  std::vector<WrittenEntry> out;
  const std::vector<std::string> lines = Lines(std::string(text));
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == '#') continue;
    const std::string where = file + ":" + std::to_string(i + 1) + ": ";
    const std::vector<std::string> f = engine::Split(std::string_view(line), '\t');
    if (f.size() != 5) {
      warnings.push_back(where + std::to_string(f.size()) + " columns, expected 5 (text, kind, explanation, example, display); line skipped");
      continue;
    }
    if (f[0].empty()) {
      warnings.push_back(where + "empty text; line skipped");
      continue;
    }
    const std::vector<std::string>& kinds = GlossaryKinds();
    // An empty kind passes and is stored empty, so users of the entries must expect it.
    if (!f[1].empty() && std::find(kinds.begin(), kinds.end(), f[1]) == kinds.end()) {
      warnings.push_back(where + "unknown kind '" + f[1] + "'; line skipped");
      continue;
    }
    WrittenEntry e;
    e.text = engine::ToUtf16(f[0]);
    // Made by the same function as the keys of taught items, so an entry matches its item even if
    // the two are spaced differently.
    e.key = GlossaryKey(e.text);
    e.kind = f[1];
    e.explanation = engine::ToUtf16(f[2]);
    e.example = engine::ToUtf16(f[3]);
    e.display = engine::ToUtf16(f[4]);
    e.file = file;
    e.line = static_cast<int>(i + 1);
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace GlossaryContent
