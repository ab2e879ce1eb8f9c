/*
 * Reads a line-based puzzle text into a Crossword: title, grid size, one tab-separated line per
 * cell in row order, then the across clues and the down clues, each led by a count. Reader holds
 * the lines and keeps the first failure, while the reading steps only signal that they stopped.
 * ParseCrosswordText turns that failure into a result with a 1-based line number, and
 * ParseCrosswordFile loads the text, logs errors and hands back a puzzle or null.
 */
#include "games/crossword/model/crossword_parser.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace CrosswordGame {
namespace {

using engine::Text;
using engine::TextView;

// Carries the first error out of the nested reading steps.
struct Failure {
  int32_t lineIndex;  // 0-based
  std::string message;
};

// Its helpers return null or false on bad input after recording the cause, so callers can stop at
// once without building a message themselves.
class Reader {
 public:
  explicit Reader(TextView text) {
    Text cleaned;
    cleaned.reserve(text.size());
    for (char16_t c : text) {
      // Dropping carriage returns makes CRLF and LF texts split into the same lines, so numbers at
      // a line's end still parse.
      if (c != u'\r') cleaned.push_back(c);
    }
    lines_ = engine::Split(cleaned, u'\n');
  }

  size_t LineCount() const { return lines_.size(); }

  // The line at `index`, or a failure naming what was expected there.
  const Text* Line(size_t index, const char* what) {
    if (index >= lines_.size()) {
      Fail(index, std::string("missing line (expected ") + what + ")");
      return nullptr;
    }
    return &lines_[index];
  }

  bool Int(size_t index, TextView field, const char* what, int32_t& out) {
    if (!engine::ParseInt32(field, out)) {
      Fail(index, std::string(what) + " is not a decimal integer: \"" + engine::ToUtf8(field) + "\"");
      return false;
    }
    return true;
  }

  // Splits the line at `index` into at least `minFields` tab-separated fields.
  bool Fields(size_t index, size_t minFields, const char* what, std::vector<Text>& out) {
    const Text* line = Line(index, what);
    if (line == nullptr) return false;
    out = engine::Split(*line, u'\t');
    if (out.size() < minFields) {
      Fail(index, std::string(what) + " has " + std::to_string(out.size()) + " fields, needs at least " +
                      std::to_string(minFields));
      return false;
    }
    return true;
  }

  void Fail(size_t index, std::string message) {
    // Later failures are ignored, so the message names the earliest cause.
    if (!failure_) failure_ = Failure{static_cast<int32_t>(index), std::move(message)};
  }
  const std::optional<Failure>& failure() const { return failure_; }

 private:
  std::vector<Text> lines_;
  std::optional<Failure> failure_;
};

// start + length - 1 as an int32, or none when it does not fit.
std::optional<int32_t> EndOf(int32_t start, int32_t length) {
  // Adds in 64 bits because the int32 sum could overflow before the check. Start 3 with length 4
  // ends at 6.
  const int64_t end = static_cast<int64_t>(start) + static_cast<int64_t>(length) - 1;
  if (end < std::numeric_limits<int32_t>::min() || end > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(end);
}

// Fields 0 to 3 are block flag, numbered flag, clue number and answer; 4 to 6 give the across
// word's start row, start column and length, and 9 to 11 the same for down. Fields 7 and 8 must be
// present but are not read.
bool ReadCell(Reader& reader, size_t index, int32_t row, int32_t col, CrosswordCell& cell) {
  std::vector<Text> f;
  if (!reader.Fields(index, 12, "cell line", f)) return false;
  cell.thisPos = Pos(row, col);
  cell.isBlock = f[0] == u"1";
  cell.isNumbered = f[1] == u"1";
  cell.number = 0;
  // The number is parsed only when the flag is set, so an unnumbered cell may hold anything in
  // that field.
  if (cell.isNumbered && !reader.Int(index, f[2], "clue number", cell.number)) return false;
  if (f[3].empty()) {
    reader.Fail(index, "answer field is empty");
    return false;
  }
  // Only the first UTF-16 unit of the answer is kept.
  cell.correctCharacter = engine::ToLowerUnit(f[3][0]);
  cell.setCharacter = 0;

  int32_t aRow = 0, aCol = 0, aLen = 0, dRow = 0, dCol = 0, dLen = 0;
  if (!reader.Int(index, f[4], "across start row", aRow) || !reader.Int(index, f[5], "across start column", aCol) ||
      !reader.Int(index, f[6], "across length", aLen) || !reader.Int(index, f[9], "down start row", dRow) ||
      !reader.Int(index, f[10], "down start column", dCol) || !reader.Int(index, f[11], "down length", dLen)) {
    return false;
  }
  // An across word runs along columns and a down word along rows, so only that coordinate is
  // extended: row 2, column 3, length 4 spans (2,3) to (2,6).
  const std::optional<int32_t> aEnd = EndOf(aCol, aLen);
  const std::optional<int32_t> dEnd = EndOf(dRow, dLen);
  if (!aEnd || !dEnd) {
    reader.Fail(index, "word extent out of range");
    return false;
  }
  cell.acrossStartPos = Pos(aRow, aCol);
  cell.acrossEndPos = Pos(aRow, *aEnd);
  cell.downStartPos = Pos(dRow, dCol);
  cell.downEndPos = Pos(*dEnd, dCol);
  return true;
}

// Reads a clue count line and its clue lines from `index` on; returns the next line index.
std::optional<size_t> ReadClues(Reader& reader, size_t index, const char* countWhat, const char* clueWhat,
                                std::vector<CrosswordClue>& clues) {
  const Text* countLine = reader.Line(index, countWhat);
  if (countLine == nullptr) return std::nullopt;
  int32_t count = 0;
  if (!reader.Int(index, *countLine, countWhat, count)) return std::nullopt;
  ++index;
  // Compares the count with the lines left. The min keeps the unsigned subtraction from wrapping
  // to a huge value if index is past the end.
  if (count > 0 && static_cast<size_t>(count) > reader.LineCount() - std::min(index, reader.LineCount())) {
    // Report the first missing line without reserving room for an absurd count.
    reader.Line(reader.LineCount(), clueWhat);
    return std::nullopt;
  }
  for (int32_t i = 0; i < count; ++i, ++index) {
    std::vector<Text> f;
    if (!reader.Fields(index, 3, clueWhat, f)) return std::nullopt;
    CrosswordClue clue;
    if (!reader.Int(index, f[0], "clue number", clue.number)) return std::nullopt;
    // The middle field counts towards the required three but is not used.
    clue.clue = f[2];
    clues.push_back(std::move(clue));
  }
  // Already past the last clue, which is where the next block begins; a count of zero returns the
  // line right after the count.
  return index;
}

}  // namespace

CrosswordParseResult ParseCrosswordText(TextView text, TextView sectionUniqueId, int32_t levelIndex) {
  Reader reader(text);
  auto crossword = std::make_shared<Crossword>();
  crossword->sectionUniqueId = Text(sectionUniqueId);
  crossword->levelIndex = levelIndex;

  // Dereferences the stored failure, so it may be called only after the reader has recorded one.
  // The result it builds gets no puzzle, so a half-read grid is not handed out.
  auto fail = [&reader]() {
    CrosswordParseResult result;
    const Failure& failure = *reader.failure();
    result.error.lineNumber = failure.lineIndex + 1;
    result.error.message = "line " + std::to_string(failure.lineIndex + 1) + ": " + failure.message;
    return result;
  };

  const Text* nameLine = reader.Line(0, "title");
  if (nameLine == nullptr) return fail();
  crossword->name = *nameLine;

  const Text* sizeLine = reader.Line(1, "grid size");
  if (sizeLine == nullptr) return fail();
  int32_t size = 0;
  if (!reader.Int(1, *sizeLine, "grid size", size)) return fail();
  // Zero is accepted: there are then no cells, and the across count is expected on the third line.
  if (size < 0) {
    reader.Fail(1, "grid size is negative");
    return fail();
  }
  // Rows are filled as their lines are read, so a huge size in a short file fails at its
  // first missing line without reserving room for the whole grid.
  const int64_t cellCount = static_cast<int64_t>(size) * size;
  crossword->size = size;
  for (int32_t r = 0; r < size; ++r) {
    std::vector<CrosswordCell>& row = crossword->cells.emplace_back();
    for (int32_t c = 0; c < size; ++c) {
      // Two header lines come first, then the cells row by row: in a grid of 5, row 1, column 2 is
      // at index 2 + 5 + 2 = 9.
      const size_t index = 2 + static_cast<size_t>(r) * static_cast<size_t>(size) + static_cast<size_t>(c);
      if (!ReadCell(reader, index, r, c, row.emplace_back())) return fail();
    }
  }

  // Clues start right after the last cell, at index 27 for a grid of 5.
  std::optional<size_t> next =
      ReadClues(reader, 2 + static_cast<size_t>(cellCount), "across clue count", "across clue line", crossword->acrossClues);
  if (!next) return fail();
  next = ReadClues(reader, *next, "down clue count", "down clue line", crossword->downClues);
  if (!next) return fail();

  // Lines after the last down clue are not looked at.
  CrosswordParseResult result;
  result.crossword = std::move(crossword);
  return result;
}

// Returns null for a bad index, a missing text or a parse error, and logs each with the section
// and level, so callers only need to test the pointer.
CrosswordPtr ParseCrosswordFile(const SectionInfo& sectionInfo, int32_t levelIndex, const TextResourceLoader& load) {
  const std::string where = engine::ToUtf8(sectionInfo.uniqueId) + " level " + std::to_string(levelIndex);
  // The sign is checked first, since a negative index cast to size_t would become a huge number.
  if (levelIndex < 0 || static_cast<size_t>(levelIndex) >= sectionInfo.crosswordFiles.size()) {
    engine::Log::Error("[CrosswordController] No crossword file for " + where);
    return nullptr;
  }
  const std::string& path = sectionInfo.crosswordFiles[static_cast<size_t>(levelIndex)];
  // An empty loader function is treated like a file that was not found, as calling it would throw.
  std::optional<Text> text = load ? load(path) : std::nullopt;
  if (!text) {
    engine::Log::Error("[CrosswordController] Crossword file not found: " + path + " (" + where + ")");
    return nullptr;
  }
  CrosswordParseResult result = ParseCrosswordText(*text, sectionInfo.uniqueId, levelIndex);
  if (!result.ok()) {
    engine::Log::Error("[CrosswordController] Cannot parse crossword file " + path + " (" + where +
                       "), " + result.error.message);
    return nullptr;
  }
  return result.crossword;
}

}  // namespace CrosswordGame
