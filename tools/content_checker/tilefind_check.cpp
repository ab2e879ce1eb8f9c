/*
 * Checks the word-grid content by running the game's own parsers and board creator over it and
 * turning what goes wrong into findings. CheckTilefindContent leads: it checks the settings and
 * the dictionary, loads the word sources, then reads the levels of each pack. The words a level
 * yields go on to the board check, which makes one board per seed and searches for an order of
 * tracing that empties it. The words of all levels are collected on the way, because the reviewed
 * list can be judged only once they are known.
 */
#include "tools/content_checker/tilefind_check.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <unordered_set>

#include "engine/core/log.h"
#include "games/tilefind/data/content_files.h"
#include "games/tilefind/data/game_settings.h"
#include "games/tilefind/data/level_data.h"
#include "games/tilefind/game/board_clearing.h"
#include "games/tilefind/game/board_creator.h"
#include "tools/content_checker/text_file.h"

namespace ContentChecker {
namespace {

namespace fs = std::filesystem;
using Tavolin::Tilefind::BoardData;

// The finding about the word count spells this limit out as "1 to 8", so the two must change
// together.
constexpr size_t kMaxWords = 8;
constexpr size_t kMinThemes = 4;

std::string Utf8(engine::TextView t) { return engine::ToUtf8(t); }

std::string Quote(engine::TextView t) { return "'" + Utf8(t) + "'"; }

// Tests a single UTF-16 unit, so either half of a surrogate pair is outside the range and fails.
bool IsIdeograph(char16_t c) { return c >= 0x4E00 && c <= 0x9FFF; }

// Words of a one-word-per-line file (comments and blank lines skipped; a tab ends the word).
std::set<engine::Text> ReadWordSet(const fs::path& path, Report& report, bool required) {
  std::set<engine::Text> words;
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    if (required) report.Error(path.string(), 0, "missing");
    return words;
  }
  for (std::string line : engine::Split(std::string_view(*text), '\n')) {
    // Splitting at the newline leaves the '\r' of a CRLF line on the word, and lookups would then
    // miss it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // Without a tab, find gives npos and substr takes the whole line.
    words.insert(engine::ToUtf16(line.substr(0, line.find('\t'))));
  }
  return words;
}

// The board's letters as one string, for the set of boards already tried.
std::u16string Key(const BoardData& b, uint32_t left) {
  // The mask of remaining words leads the key, because the same letters with other words still to
  // trace are a different state.
  std::u16string k(1, static_cast<char16_t>(left));
  for (const auto& row : b.board) {
    k.append(row.begin(), row.end());
    // The row mark keeps boards apart whose rows divide the same letters differently: 甲乙|丙| is not
    // 甲|乙丙|.
    k.push_back(u'|');
  }
  return k;
}

using Cells = std::vector<std::pair<int, int>>;

// Every straight run of `word` on the board, as [row, col] cells in word order.
std::vector<Cells> StraightRuns(BoardData& b, const engine::Text& word) {
  std::vector<Cells> runs;
  const int n = static_cast<int>(word.size());
  // Row and column steps, forward and backward along both axes; diagonals do not count.
  const int dirs[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c)
      for (const auto& d : dirs) {
        Cells cells;
        // Stops at the board's edge or at the first letter that differs; only a run that reached
        // the word's full length is kept.
        for (int k = 0; k < n; ++k) {
          const int rr = r + d[0] * k, cc = c + d[1] * k;
          if (rr < 0 || cc < 0 || rr >= b.rows || cc >= b.cols ||
              Tavolin::Tilefind::testing::At(b, rr, cc) != word[static_cast<size_t>(k)])
            break;
          cells.emplace_back(rr, cc);
        }
        if (static_cast<int>(cells.size()) == n) runs.push_back(std::move(cells));
      }
  return runs;
}

// Depth-first search with one bit of `left` for each word still to be traced. A step takes one
// word off at one of its runs and recurses with that bit cleared: with three words, 7 becomes 5
// after word 1. `tried` and `budget` are shared by the whole search, not by one branch.
bool ClearFrom(BoardData& b, const std::vector<engine::Text>& words, uint32_t left,
               std::unordered_set<std::u16string>& tried, int& budget) {
  // No words left is a success only when no letters are left either; 0 marks an empty cell.
  if (left == 0) {
    for (const auto& row : b.board)
      for (char16_t ch : row)
        if (ch != 0) return false;
    return true;
  }
  // A state met before has already failed or is still being searched, since a success returns
  // straight up through the callers. The budget bounds the calls that get this far, repeats
  // included, and once it is used up the answer is false.
  if (--budget < 0 || !tried.insert(Key(b, left)).second) return false;
  for (size_t i = 0; i < words.size(); ++i) {
    if (!(left & (1u << i))) continue;
    for (const Cells& run : StraightRuns(b, words[i])) {
      // The runs were found on `b`, and taking a word off moves other letters, so each run is
      // tried on a fresh copy.
      BoardData next = b;
      Tavolin::Tilefind::testing::RemoveWord(next, run);
      if (ClearFrom(next, words, left & ~(1u << i), tried, budget)) return true;
    }
  }
  return false;
}

// A reader's problem "FILE:LINE: message" (or "FILE: message") as a finding.
void AddProblem(Report& report, const std::string& problem) {
  const size_t sep = problem.find(": ");
  if (sep == std::string::npos) {
    report.Error(problem, 0, "problem");
    return;
  }
  std::string where = problem.substr(0, sep);
  int32_t line = 0;
  // Searched from the end, because a path may hold a colon of its own, such as that of a drive
  // letter. If no number follows, the location stays whole and the line is 0.
  const size_t colon = where.rfind(':');
  if (colon != std::string::npos && engine::ParseInt32(std::string_view(where).substr(colon + 1), line)) where.resize(colon);
  else line = 0;
  report.Error(where, line, problem.substr(sep + 2));
}

// Takes the values by copy because it sorts them. An empty list gives 0.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Rounds to the nearest index without interpolating. With 40 values and p = 0.99, 0.99 * 39 +
  // 0.5 = 39.11 picks index 39, the largest; with four values the median is index 2, the upper of
  // the middle two.
  const size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

void CheckSettings(const fs::path& dir, Report& report) {
  const fs::path path = dir / "settings.txt";
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    report.Error(path.string(), 0, "missing");
    return;
  }
  std::vector<std::string> problems;
  const Tavolin::Tilefind::GameSettings s = Tavolin::Tilefind::ParseGameSettings(*text, path.string(), problems);
  for (const std::string& p : problems) AddProblem(report, p);
  if (s.themes.size() < kMinThemes)
    report.Error(path.string(), 0,
                 "there are " + std::to_string(s.themes.size()) + " themes; the game offers at least " +
                     std::to_string(kMinThemes));
  for (const char* id : {"letter", "tile", "shuffle"})
    if (std::none_of(s.hintInfos.begin(), s.hintInfos.end(), [&](const auto& h) { return h.id == id; }))
      report.Error(path.string(), 0, std::string("the hint '") + id + "' has no settings; the game offers it");
}

// Stricter than ReadWordSet, which reads the same file for lookups: here a comment, a blank line
// between words or a trailing '\r' is a finding.
void CheckDictionary(const fs::path& dir, Report& report) {
  const fs::path path = dir / "extra_words.txt";
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    report.Error(path.string(), 0, "missing");
    return;
  }
  if (!fs::exists(dir / "extra_words.NOTICE"))
    report.Error((dir / "extra_words.NOTICE").string(), 0, "missing: the phrase list's licence notice goes with the dictionary");
  std::set<engine::Text> seen;
  const std::vector<std::string> lines = engine::Split(std::string_view(*text), '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    const engine::Text w = engine::ToUtf16(lines[i]);
    // An empty last piece is what follows the file's final newline, not a word.
    if (w.empty() && i + 1 == lines.size()) break;
    const int n = static_cast<int>(i) + 1;
    // A malformed word is not added to `seen`, so its repeat is again reported as malformed and
    // not as listed twice.
    if (w.size() < 2 || w.size() > 4 || !std::all_of(w.begin(), w.end(), IsIdeograph))
      report.Error(path.string(), n, Quote(w) + " is not a word of 2 to 4 Chinese characters");
    else if (!seen.insert(w).second)
      report.Error(path.string(), n, Quote(w) + " is listed twice");
  }
}

}  // namespace

// Maps each variant to its standard form. The table is built on the first call and lives until the
// program ends, so the reference stays valid.
const std::map<char16_t, char16_t>& TilefindVariants() {
  static const std::map<char16_t, char16_t> variants = {
      {u'唇', u'脣'}, {u'樑', u'梁'}, {u'昇', u'升'}, {u'唸', u'念'}, {u'秘', u'祕'}, {u'佔', u'占'}, {u'兇', u'凶'},
  };
  return variants;
}

// The attempts are copied to doubles so that Percentile serves both figures. With no boards the
// figures are 0; the test for empty keeps max_element's end iterator from being read.
std::string TilefindBoardFigures::Summary() const {
  std::vector<double> att(attempts.begin(), attempts.end());
  char line[200];
  std::snprintf(line, sizeof line, "%zu boards: attempts median %.0f, worst %.0f; time median %.3f ms, p99 %.3f ms",
                attempts.size(), Percentile(att, 0.5), att.empty() ? 0.0 : *std::max_element(att.begin(), att.end()),
                Percentile(milliseconds, 0.5), Percentile(milliseconds, 0.99));
  return line;
}

std::vector<engine::Text> CheckTilefindLevelText(engine::TextView text, const std::string& file,
                                                 const TilefindWordSources& sources, Report& report) {
  auto asset = std::make_shared<Tavolin::Tilefind::TextAsset>(Tavolin::Tilefind::TextAsset{file, engine::Text(text)});
  Tavolin::Tilefind::LevelData level(asset, 1);
  // Opened before Words(), so that the warnings logged while the words are read become findings.
  engine::LogCapture log;
  const std::vector<engine::Text> words = level.Words();
  for (const engine::LogLine& l : log.Lines())
    if (l.level != engine::LogLevel::Info) report.Error(file, 0, "the game warns: " + l.text);
  if (level.Hint().empty()) report.Error(file, 1, "the level has no hint (its first line names the theme)");
  // Counts the words the parser handed back, so a level whose only word was refused is reported as
  // having 0.
  if (words.empty() || words.size() > kMaxWords)
    report.Error(file, 0, "the level has " + std::to_string(words.size()) + " words; a level has 1 to 8");
  for (const engine::Text& w : words) {
    // A word of the wrong length gets this one finding and skips the character and list checks.
    if (w.size() < 2 || w.size() > 4) {
      report.Error(file, 0, Quote(w) + " has " + std::to_string(w.size()) + " characters; a word has 2 to 4");
      continue;
    }
    bool chinese = true;
    for (char16_t c : w) {
      // The variants are themselves in the ideograph range, so they must be looked for before the
      // general test, which would let them pass. The loop goes on after a bad character so that
      // each one is named.
      if (auto v = TilefindVariants().find(c); v != TilefindVariants().end()) {
        report.Error(file, 0, Quote(w) + " holds the variant " + Utf8(engine::TextView(&c, 1)) +
                                  "; the standard form is " + Utf8(engine::TextView(&v->second, 1)));
        chinese = false;
      } else if (!IsIdeograph(c)) {
        report.Error(file, 0, Quote(w) + " holds " + Quote(engine::TextView(&c, 1)) + ", which is not a Chinese character");
        chinese = false;
      }
    }
    // The sources are not consulted for such a word; its characters are already reported.
    if (!chinese) continue;
    if (!sources.dictionary.count(w) && !sources.reviewed.count(w))
      report.Error(file, 0, Quote(w) + " is neither in extra_words.txt nor in reviewed_words.txt");
    if (!sources.explained.count(w)) report.Error(file, 0, Quote(w) + " has no explanation in glossary.tsv");
  }
  // Returned even when there were findings, so the caller can still check repeats and boards.
  return words;
}

bool CanClearByTracing(const BoardData& board, const std::vector<engine::Text>& words) {
  // The mask has 32 bits, and shifting 1u by 32 is undefined; longer lists are answered with
  // false, without a search.
  if (words.size() > 31) return false;
  BoardData b = board;
  std::unordered_set<std::u16string> tried;
  int budget = 200000;
  // Eight words start the mask at 255. With no words it is 0, and the answer is true only for a
  // board that is already empty.
  return ClearFrom(b, words, words.size() == 0 ? 0u : ((1u << words.size()) - 1u), tried, budget);
}

void CheckTilefindBoards(const std::vector<engine::Text>& words, const std::string& file, Report& report,
                         TilefindBoardFigures& figures, int32_t maxAttempts) {
  if (words.empty()) return;
  int32_t longest = 0;
  for (const engine::Text& w : words) longest = std::max(longest, static_cast<int32_t>(w.size()));
  // Eight words of two letters need max(8, 4) = 8 rows and 2 columns; three words of four letters
  // need max(3, 6) = 6 rows and 4 columns.
  const int32_t rows = std::max(static_cast<int32_t>(words.size()), longest + 2);
  const int32_t cols = longest;
  for (int32_t seed = 1; seed <= kTilefindBoardSeeds; ++seed) {
    int32_t attempts = 0;
    const auto t0 = std::chrono::steady_clock::now();
    std::optional<BoardData> board = Tavolin::Tilefind::BoardCreator::Create(words, rows, cols, seed, &attempts);
    // Time and attempts are recorded before the result is tested, so the figures include seeds for
    // which no board came out.
    figures.milliseconds.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    figures.attempts.push_back(attempts);
    const std::string at = " (seed " + std::to_string(seed) + ", " + std::to_string(rows) + " rows, " +
                           std::to_string(cols) + " columns)";
    if (!board) {
      report.Error(file, 0, "no board could be made" + at);
      continue;
    }
    // A board over the limit is still tested for clearing, so one seed can give two findings.
    if (attempts > maxAttempts)
      report.Error(file, 0, "the board took " + std::to_string(attempts) + " attempts; at most " +
                                std::to_string(maxAttempts) + " are allowed" + at);
    if (!CanClearByTracing(*board, words)) report.Error(file, 0, "the board cannot be cleared by tracing its words" + at);
  }
}

void CheckTilefindContent(const fs::path& contentDir, Report& report) {
  TilefindBoardFigures figures;
  CheckTilefindContent(contentDir, report, figures);
  std::cout << "word-grid board creation, " << kTilefindBoardSeeds << " seeds per level: " << figures.Summary() << "\n";
}

void CheckTilefindContent(const fs::path& contentDir, Report& report, TilefindBoardFigures& figures) {
  const fs::path dir = contentDir / "tilefind";
  CheckSettings(dir, report);
  CheckDictionary(dir, report);

  TilefindWordSources sources;
  // Not required here: CheckDictionary has already reported an absent dictionary, and an absent
  // reviewed list is allowed.
  sources.dictionary = ReadWordSet(dir / "extra_words.txt", report, false);
  sources.reviewed = ReadWordSet(dir / "reviewed_words.txt", report, false);
  // Without a glossary `explained` stays empty, so level words that reach the lookup are each
  // reported as unexplained too.
  if (const std::optional<std::string> g = ReadTextFile(dir / "glossary.tsv")) {
    std::vector<std::string> problems;
    for (const auto& [word, explanation] : Tavolin::Tilefind::ParseGlossary(*g, (dir / "glossary.tsv").string(), problems))
      sources.explained.insert(word);
    for (const std::string& p : problems) AddProblem(report, p);
  } else {
    report.Error((dir / "glossary.tsv").string(), 0, "missing: every level word needs an explanation");
  }

  const fs::path listPath = dir / "packs.txt";
  const std::optional<std::string> list = ReadTextFile(listPath);
  // The levels are known only through the list, so without it the check ends here, before the
  // reviewed list is judged.
  if (!list) {
    report.Error(listPath.string(), 0, "missing");
    return;
  }
  std::vector<std::string> problems;
  const std::vector<Tavolin::Tilefind::PackEntry> packs = Tavolin::Tilefind::ParsePackList(*list, listPath.string(), problems);
  for (const std::string& p : problems) AddProblem(report, p);
  if (packs.empty()) report.Error(listPath.string(), 0, "no packs");

  const engine::LogLevel quiet = engine::LogLevel::Error;  // the creator logs every board it makes
  // Put back to Info after the pack loop; a return added inside that loop would have to restore it
  // as well.
  engine::Log::SetEchoLevel(quiet);
  std::set<engine::Text> levelWords;
  for (const Tavolin::Tilefind::PackEntry& pack : packs) {
    const fs::path packDir = dir / pack.folder;
    // Begun anew for each pack, so a word may come back in another pack but not within one.
    std::map<engine::Text, std::string> inPack;  // word -> level file of its first use
    for (int32_t i = 1; i <= pack.levelCount; ++i) {
      const fs::path path = packDir / Tavolin::Tilefind::LevelFileName(i);
      const std::string file = path.string();
      const std::optional<std::string> text = ReadTextFile(path);
      if (!text) {
        report.Error(listPath.string(), pack.line,
                     "the pack '" + pack.folder + "' lists " + std::to_string(pack.levelCount) + " levels but " +
                         path.filename().string() + " is missing");
        continue;
      }
      const std::vector<engine::Text> words = CheckTilefindLevelText(engine::ToUtf16(*text), file, sources, report);
      for (const engine::Text& w : words) {
        levelWords.insert(w);
        // emplace keeps an existing entry, so on a repeat it->second still names the level that
        // used the word first.
        auto [it, fresh] = inPack.emplace(w, path.filename().string());
        if (!fresh) report.Error(file, 0, Quote(w) + " is already in this pack (" + it->second + ")");
      }
      CheckTilefindBoards(words, file, report, figures);
    }
    std::error_code ec;
    // The loop above finds listed levels without a file; this one finds level files that the list
    // does not cover.
    for (const auto& e : fs::directory_iterator(packDir, ec)) {
      const std::string name = e.path().filename().string();
      int32_t index = 0;
      // "level_" is 6 characters and the ending 4, so a longer name has something between them:
      // "level_05.txt" is 12 long, and the 2 characters from position 6 parse as 5.
      const bool levelFile = name.rfind("level_", 0) == 0 && name.size() > 10 &&
                             engine::ParseInt32(std::string_view(name).substr(6, name.size() - 10), index);
      // Comparing the full name also catches another spelling of a valid number, such as
      // level_4.txt where level_04.txt is meant.
      if (levelFile && (index < 1 || index > pack.levelCount || name != Tavolin::Tilefind::LevelFileName(index)))
        report.Error(e.path().string(), 0,
                     "not one of the pack's " + std::to_string(pack.levelCount) + " levels (packs.txt line " +
                         std::to_string(pack.line) + ")");
    }
    // An unreadable folder gives an empty loop and sets `ec`, so the failure is reported here
    // instead of being thrown.
    if (ec) report.Error(packDir.string(), 0, "the pack's folder cannot be read: " + ec.message());
  }
  engine::Log::SetEchoLevel(engine::LogLevel::Info);

  // The reviewed list holds only what the levels need beyond the dictionary.
  const std::string reviewedFile = (dir / "reviewed_words.txt").string();
  // Needs the words of all packs, hence its place after the loop. An entry gets at most one
  // finding, and the dictionary is asked first.
  for (const engine::Text& w : sources.reviewed) {
    if (sources.dictionary.count(w))
      report.Error(reviewedFile, 0, Quote(w) + " is in extra_words.txt already; it needs no review entry");
    else if (!levelWords.count(w))
      report.Error(reviewedFile, 0, Quote(w) + " is no level's word; remove it from the reviewed list");
  }
}

}  // namespace ContentChecker
