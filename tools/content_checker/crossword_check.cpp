/*
 * Checks crossword puzzles and reports grids that contradict themselves, answers the keyboard
 * cannot type and clues that give their answers away. CheckCrosswordContent reads the sections
 * list and hands each puzzle's text to CheckCrosswordFile, which parses it, looks up its keyboard
 * text and passes both to a PuzzleChecker. That class compares the stored extents and numbers with
 * the grid, collects the answers from it, then tests clues and answers against that collection.
 * Findings go to the Report passed along, and an optional hook runs after each file that could be
 * read.
 */
#include "tools/content_checker/crossword_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "games/crossword/model/crossword_parser.h"
#include "games/crossword/model/keyboard_table.h"
#include "games/crossword/model/sections_file.h"
#include "tools/content_checker/text_file.h"

namespace ContentChecker {
namespace {

using CrosswordGame::Crossword;
using CrosswordGame::CrosswordClue;
using CrosswordGame::Direction;
using CrosswordGame::Pos;
using engine::Text;

// Holds the one hook shared by SetCrosswordPlayCheck and CheckCrosswordContent; it starts empty,
// and then no play check runs.
CrosswordPlayCheck& PlayCheck() {
  static CrosswordPlayCheck check;
  return check;
}

std::string Utf8(engine::TextView t) { return engine::ToUtf8(t); }
std::string PosText(const Pos& p) { return "(" + std::to_string(p.rowIndex) + ", " + std::to_string(p.colIndex) + ")"; }
const char* DirName(Direction d) { return d == Direction::Across ? "across" : "down"; }

// "甲, 乙, 丙" for the characters of `chars`.
std::string Listed(engine::TextView chars) {
  std::string out;
  for (char16_t ch : chars) out += (out.empty() ? "" : ", ") + Utf8(Text(1, ch));
  return out;
}

// A run of at least two open cells read off the grid; number is 0 when its start cell is
// unnumbered.
struct Answer {
  Direction direction;
  int32_t number;
  Pos start;
  Text text;
};

class PuzzleChecker {
 public:
  PuzzleChecker(const Crossword& c, engine::TextView keyboard, const std::string& file, Report& report)
      : c_(c), keyboard_(engine::ToLower(keyboard)), file_(file), report_(report), n_(c.size) {}

  void Run() {
    if (c_.name.empty()) Error(1, "the title is empty");
    if (n_ <= 0 || static_cast<int32_t>(c_.cells.size()) != n_) {
      Error(2, "the grid is empty");
      return;
    }
    CheckCells();
    // Must come before the clue and answer checks, which read answers_.
    CollectAnswers();
    CheckClueList(Direction::Across, c_.acrossClues);
    CheckClueList(Direction::Down, c_.downClues);
    CheckAnswers();
  }

 private:
  // Positions outside the grid count as closed, so the search for a run can step past an edge and
  // simply stop there.
  bool Open(int32_t r, int32_t c) const { return r >= 0 && c >= 0 && r < n_ && c < n_ && !c_.cells[r][c].isBlock; }
  int CellLine(int32_t r, int32_t c) const { return 3 + r * n_ + c; }
  int ClueLine(Direction d, size_t index) const {
    const int across = static_cast<int>(c_.acrossClues.size());
    const int first = n_ * n_ + 4;  // 1-based line of the first across clue
    return d == Direction::Across ? first + static_cast<int>(index) : first + across + 1 + static_cast<int>(index);
  }
  void Error(int line, const std::string& message) { report_.Error(file_, line, message); }

  // The maximal run of open cells through (r, c) in direction d.
  std::pair<Pos, Pos> Run(int32_t r, int32_t c, Direction d) const {
    // Grows both ends from (r, c) until the next cell is closed: in a row of five with blocks at
    // columns 0 and 4, cell (2, 2) gives (2, 1)-(2, 3) across.
    const int32_t dr = d == Direction::Down ? 1 : 0, dc = d == Direction::Across ? 1 : 0;
    int32_t sr = r, sc = c, er = r, ec = c;
    while (Open(sr - dr, sc - dc)) sr -= dr, sc -= dc;
    while (Open(er + dr, ec + dc)) er += dr, ec += dc;
    return {Pos(sr, sc), Pos(er, ec)};
  }
  static int32_t Length(const std::pair<Pos, Pos>& run) {
    // A run changes only one coordinate, so the larger difference is its extent: (2, 1)-(2, 3)
    // gives max(0, 2) + 1 = 3.
    return std::max(run.second.rowIndex - run.first.rowIndex, run.second.colIndex - run.first.colIndex) + 1;
  }

  void CheckCells() {
    std::map<int32_t, Pos> numbers;
    for (int32_t r = 0; r < n_; ++r) {
      for (int32_t c = 0; c < n_; ++c) {
        const auto& cell = c_.cells[r][c];
        const std::string at = "cell " + PosText(Pos(r, c)) + ": ";
        if (cell.isBlock) {
          if (cell.isNumbered) Error(CellLine(r, c), at + "a block cell is numbered");
          continue;
        }
        bool startsWord = false;
        for (Direction d : {Direction::Across, Direction::Down}) {
          auto run = Run(r, c, d);
          if (Length(run) < 2) run = {Pos(r, c), Pos(r, c)};
          const Pos start = d == Direction::Across ? cell.acrossStartPos : cell.downStartPos;
          const Pos end = d == Direction::Across ? cell.acrossEndPos : cell.downEndPos;
          // Extents are compared even where there is no word: a lone open cell must store itself
          // as both start and end.
          if (start != run.first || end != run.second) {
            Error(CellLine(r, c), at + DirName(d) + " extent " + PosText(start) + "-" + PosText(end) +
                                      " does not match the grid, which gives " + PosText(run.first) + "-" +
                                      PosText(run.second));
          }
          if (run.first == Pos(r, c) && Length(run) >= 2) startsWord = true;
        }
        if (startsWord && !cell.isNumbered) Error(CellLine(r, c), at + "starts an answer but has no number");
        if (!startsWord && cell.isNumbered) Error(CellLine(r, c), at + "is numbered but starts no answer");
        if (cell.isNumbered) {
          if (cell.number <= 0) Error(CellLine(r, c), at + "clue number must be positive");
          // emplace keeps the first cell that has a number, so the error lands on the later one. A
          // cell that starts both an across and a down answer is entered once.
          if (!numbers.emplace(cell.number, Pos(r, c)).second)
            Error(CellLine(r, c), at + "number " + std::to_string(cell.number) + " is used twice in the grid");
        }
      }
    }
  }

  void CollectAnswers() {
    for (int32_t r = 0; r < n_; ++r) {
      for (int32_t c = 0; c < n_; ++c) {
        if (!Open(r, c)) continue;
        for (Direction d : {Direction::Across, Direction::Down}) {
          const auto run = Run(r, c, d);
          // Taking a run only at its first cell collects it once, though each of its cells is
          // visited.
          if (run.first != Pos(r, c) || Length(run) < 2) continue;
          Answer answer{d, c_.cells[r][c].isNumbered ? c_.cells[r][c].number : 0, Pos(r, c), {}};
          const int32_t dr = d == Direction::Down ? 1 : 0, dc = d == Direction::Across ? 1 : 0;
          for (int32_t k = 0; k < Length(run); ++k) answer.text.push_back(c_.cells[r + dr * k][c + dc * k].correctCharacter);
          answers_.push_back(std::move(answer));
        }
      }
    }
  }

  void CheckClueList(Direction d, const std::vector<CrosswordClue>& clues) {
    std::set<int32_t> listed;
    for (size_t i = 0; i < clues.size(); ++i) {
      const CrosswordClue& clue = clues[i];
      const std::string what = std::string(DirName(d)) + " clue " + std::to_string(clue.number);
      const int line = ClueLine(d, i);
      if (!listed.insert(clue.number).second) Error(line, what + " is listed twice");
      if (clue.clue.empty()) Error(line, what + " is empty");
      // clueTexts_ is shared by both directions, so a down clue repeating an across clue is
      // caught; empty clues are kept out, as they have their own error.
      if (!clue.clue.empty() && !clueTexts_.insert(clue.clue).second) Error(line, what + " repeats another clue's text");
      const auto answer = std::find_if(answers_.begin(), answers_.end(), [&](const Answer& a) {
        // Unnumbered answers carry 0, so without the last test a clue numbered 0 would match one
        // of them.
        return a.direction == d && a.number == clue.number && a.number > 0;
      });
      if (answer == answers_.end()) {
        Error(line, what + " has no " + DirName(d) + " answer starting at a cell numbered " + std::to_string(clue.number));
        continue;
      }
      // Function characters count in this test, unlike in SharedCharacters. The else below keeps a
      // clue to one give-away message.
      if (ContainsInOrder(clue.clue, answer->text)) {
        Error(line, what + " gives away the answer " + Utf8(answer->text) + ": it holds its characters in order");
      } else if (const Text shared = SharedCharacters(clue.clue, answer->text); shared.size() > 1) {
        Error(line, what + " gives away the answer " + Utf8(answer->text) + ": it shares " + Listed(shared) +
                        " with it; a clue may share at most one character with its answer, function characters (" +
                        Listed(kClueFunctionCharacters) + ") aside");
      }
    }
    // The opposite lookup finds answers that no clue in this list names. Those without a positive
    // number are left out because CheckCells has already reported their start cells.
    for (const Answer& a : answers_) {
      if (a.direction != d || a.number <= 0 || listed.count(a.number)) continue;
      Error(CellLine(a.start.rowIndex, a.start.colIndex),
            "missing " + std::string(DirName(d)) + " clue " + std::to_string(a.number) + " for the answer " + Utf8(a.text));
    }
  }

  void CheckAnswers() {
    std::set<Text> seen;
    for (const Answer& a : answers_) {
      const int line = CellLine(a.start.rowIndex, a.start.colIndex);
      if (!seen.insert(a.text).second) Error(line, "duplicate answer " + Utf8(a.text));
      for (char16_t ch : a.text) {
        // Both sides are lower-cased, keyboard_ in the constructor, so case does not matter. A
        // space is refused even if the keyboard text contains one.
        if (ch == u' ' || keyboard_.find(engine::ToLowerUnit(ch)) == Text::npos) {
          Error(line, "character " + Utf8(Text(1, ch)) + " of the answer " + Utf8(a.text) + " is not on the keyboard");
        }
      }
    }
    if (answers_.size() < 2) Error(2, "a puzzle needs at least two answers");
  }

  const Crossword& c_;
  const Text keyboard_;
  const std::string& file_;
  Report& report_;
  const int32_t n_;
  std::vector<Answer> answers_;
  std::set<Text> clueTexts_;
};

}  // namespace

// 不 (not), 之 (the linking particle), 一 (one; also in 一樣, 一下子, 一起), 而 (and, yet),
// 以 (by, so as to), 於 (at, than) and 其 (its, his): each turns up in most plain explanations,
// so sharing one of them gives nothing away.
const char16_t kClueFunctionCharacters[] = u"不之一而以於其";

// Returns each shared character once, lower-cased, in the order of the clue. For the clue 水在山中 and
// the answer 山水 it gives 水山, two characters, which CheckClueList reports although they are out of
// order.
engine::Text SharedCharacters(engine::TextView clue, engine::TextView answer) {
  const Text lowerAnswer = engine::ToLower(answer);
  const engine::TextView functions(kClueFunctionCharacters);
  Text shared;
  for (char16_t ch : clue) {
    const char16_t lower = engine::ToLowerUnit(ch);
    if (lowerAnswer.find(lower) == Text::npos || functions.find(lower) != engine::TextView::npos) continue;
    if (shared.find(lower) == Text::npos) shared.push_back(lower);
  }
  return shared;
}

// Gaps are allowed: 山上有水 contains 山水. Taking the earliest match for each character is enough,
// since it leaves the most text for the rest. The size test stops indexing once the answer is used
// up; an empty answer matches any text.
bool ContainsInOrder(engine::TextView text, engine::TextView answer) {
  size_t matched = 0;
  for (char16_t ch : text) {
    if (matched < answer.size() && engine::ToLowerUnit(ch) == engine::ToLowerUnit(answer[matched])) ++matched;
  }
  return matched == answer.size();
}

void CheckCrosswordPuzzle(const Crossword& crossword, engine::TextView keyboard, const std::string& file, Report& report) {
  PuzzleChecker(crossword, keyboard, file, report).Run();
}

void CheckCrosswordFile(const std::string& utf8, const std::string& sectionUniqueId, int levelIndex,
                        const std::string& file, Report& report) {
  if (utf8.find('\r') != std::string::npos) report.Error(file, 0, "uses carriage returns; shipped files use LF line endings");
  const Text section = engine::ToUtf16(sectionUniqueId);
  CrosswordGame::CrosswordParseResult parsed = CrosswordGame::ParseCrosswordText(engine::ToUtf16(utf8), section, levelIndex);
  if (!parsed.ok()) {
    report.Error(file, parsed.error.lineNumber, "does not parse: " + parsed.error.message);
    return;
  }
  const std::optional<Text> keyboard = CrosswordGame::KeyboardTextFor(section, levelIndex);
  if (!keyboard) {
    report.Error(file, 0, "no keyboard text for " + sectionUniqueId + " level " + std::to_string(levelIndex));
    return;
  }
  CheckCrosswordPuzzle(*parsed.crossword, *keyboard, file, report);
}

void CheckCrosswordContent(const std::filesystem::path& contentDir, Report& report) {
  const std::string listFile = CrosswordGame::kSectionsFile;
  const std::optional<std::string> list = ReadTextFile(contentDir / listFile);
  if (!list) {
    report.Error(listFile, 0, "missing");
    return;
  }
  // The callback tells the parser whether a path from the list is a regular file under contentDir.
  const CrosswordGame::SectionsParseResult sections = CrosswordGame::ParseSectionsText(
      engine::ToUtf16(*list), [&](const std::string& path) { return std::filesystem::is_regular_file(contentDir / path); });
  if (!sections.ok()) {
    report.Error(listFile, 0, sections.error);
    return;
  }
  if (sections.sections.empty()) report.Error(listFile, 0, "lists no section");
  for (const CrosswordGame::SectionInfo& section : sections.sections) {
    if (section.displayName.empty()) report.Error(listFile, 0, "section " + Utf8(section.uniqueId) + " has no display name");
    for (size_t level = 0; level < section.crosswordFiles.size(); ++level) {
      const std::string& file = section.crosswordFiles[level];
      const std::optional<std::string> text = ReadTextFile(contentDir / file);
      if (!text) {
        report.Error(file, 0, "cannot be read");
        continue;
      }
      // level is the file's zero-based place in its section, and it selects the keyboard text, so
      // reordering the list changes which text a puzzle is checked against.
      CheckCrosswordFile(*text, Utf8(section.uniqueId), static_cast<int>(level), file, report);
      // Runs even when CheckCrosswordFile has reported errors, so a hook cannot assume that the
      // file parsed.
      if (PlayCheck()) PlayCheck()(contentDir, section, static_cast<int>(level), file, report);
    }
  }
}

// Replaces any earlier hook. It must be set before CheckCrosswordContent runs to have an effect on
// that run.
void SetCrosswordPlayCheck(CrosswordPlayCheck check) { PlayCheck() = std::move(check); }

}  // namespace ContentChecker
