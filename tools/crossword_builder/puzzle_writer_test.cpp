/*
 * Writes small puzzles with WritePuzzle and reads them back with ParseCrosswordText, so writer and
 * parser are tested against each other instead of against a fixed text. RoundTrip does both steps
 * and hands the parsed Crossword to the tests. The first test pins a hand-made layout cell by
 * cell. The second takes whatever layout FindLayout returns, so it checks properties instead of
 * positions: consecutive numbers, one clue per entry, and answers that read along their cells.
 */
#include "tools/crossword_builder/puzzle_writer.h"

#include <gtest/gtest.h>

#include "games/crossword/model/crossword_parser.h"

namespace CrosswordBuilder {
namespace {

using CrosswordGame::Crossword;
using CrosswordGame::CrosswordCell;
using CrosswordGame::Direction;
using CrosswordGame::Pos;

// EXPECT is used because gtest's ASSERT macros need a function that returns void. A failed parse
// is therefore recorded but does not stop the test, and callers must assert that the pointer is
// not null before using it. The written text is stored before parsing, so it is available even
// when the parse fails.
std::shared_ptr<Crossword> RoundTrip(const std::vector<Entry>& entries, const Layout& layout, std::string* text = nullptr) {
  const std::string written = WritePuzzle(u"測試", entries, layout);
  if (text) *text = written;
  CrosswordGame::CrosswordParseResult parsed = CrosswordGame::ParseCrosswordText(engine::ToUtf16(written), u"s", 0);
  EXPECT_TRUE(parsed.ok()) << parsed.error.message << "\n" << written;
  return parsed.crossword;
}

TEST(PuzzleWriter, WritesCellsNumbersAndCluesTheParserReadsBack) {
  // 一馬當先 across on row 1; 馬到成功 down in column 1 from row 1.
  const std::vector<Entry> entries = {{u"馬到成功", u"一到就有好結果"}, {u"一馬當先", u"走在眾人最前面"}};
  // Placement i belongs to entry i: 馬到成功 runs down from row 1, column 1, and 一馬當先 runs across from
  // row 1, column 0. They share the 馬 at (1, 1).
  const Layout layout{5, {{1, 1, Direction::Down}, {1, 0, Direction::Across}}};
  std::string text;
  std::shared_ptr<Crossword> c = RoundTrip(entries, layout, &text);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(c->name, u"測試");
  ASSERT_EQ(c->size, 5);

  // Reading order: (1, 0) starts the across answer -> 1; (1, 1) starts the down answer -> 2.
  const CrosswordCell& start = c->cells[1][0];
  EXPECT_FALSE(start.isBlock);
  EXPECT_TRUE(start.isNumbered);
  EXPECT_EQ(start.number, 1);
  EXPECT_EQ(start.correctCharacter, u'一');
  EXPECT_EQ(start.acrossStartPos, Pos(1, 0));
  EXPECT_EQ(start.acrossEndPos, Pos(1, 3));
  EXPECT_EQ(start.downStartPos, Pos(1, 0));  // in no down answer: the cell itself
  EXPECT_EQ(start.downEndPos, Pos(1, 0));

  const CrosswordCell& crossing = c->cells[1][1];
  EXPECT_EQ(crossing.number, 2);
  EXPECT_EQ(crossing.correctCharacter, u'馬');
  EXPECT_EQ(crossing.acrossStartPos, Pos(1, 0));
  EXPECT_EQ(crossing.downStartPos, Pos(1, 1));
  EXPECT_EQ(crossing.downEndPos, Pos(4, 1));

  // Row 3 is two steps below the down answer's start in row 1, so the cell holds index 2 of 馬到成功.
  // No across answer covers it, so its across extent is the cell itself.
  const CrosswordCell& inside = c->cells[3][1];
  EXPECT_FALSE(inside.isNumbered);
  EXPECT_EQ(inside.number, 0);
  EXPECT_EQ(inside.correctCharacter, u'成');
  EXPECT_EQ(inside.acrossStartPos, Pos(3, 1));
  EXPECT_EQ(inside.acrossEndPos, Pos(3, 1));

  const CrosswordCell& block = c->cells[0][4];
  EXPECT_TRUE(block.isBlock);
  EXPECT_FALSE(block.isNumbered);
  EXPECT_EQ(block.correctCharacter, u'#');
  EXPECT_EQ(block.acrossStartPos, Pos(0, 4));
  EXPECT_EQ(block.acrossEndPos, Pos(0, 4));
  EXPECT_EQ(block.downEndPos, Pos(0, 4));

  ASSERT_EQ(c->acrossClues.size(), 1u);
  EXPECT_EQ(c->acrossClues[0].number, 1);
  EXPECT_EQ(c->acrossClues[0].clue, u"走在眾人最前面");
  ASSERT_EQ(c->downClues.size(), 1u);
  EXPECT_EQ(c->downClues[0].number, 2);
  EXPECT_EQ(c->downClues[0].clue, u"一到就有好結果");
}

TEST(PuzzleWriter, EveryNumberedStartHasItsClueInOrder) {
  const std::vector<Entry> entries = {{u"一馬當先", u"a"}, {u"先入為主", u"b"}, {u"一心一意", u"c"},
                                      {u"萬眾一心", u"d"}, {u"萬無一失", u"e"}};
  std::vector<engine::Text> answers;
  for (const Entry& e : entries) answers.push_back(e.answer);
  std::optional<Layout> layout = FindLayout(answers);
  ASSERT_TRUE(layout.has_value());
  std::shared_ptr<Crossword> c = RoundTrip(entries, *layout);
  ASSERT_NE(c, nullptr);

  std::vector<int32_t> numbers;
  for (const auto& row : c->cells) {
    for (const CrosswordCell& cell : row) {
      if (cell.isNumbered) numbers.push_back(cell.number);
    }
  }
  // The numbers were collected row by row, so this demands 1, 2, 3 and so on in reading order,
  // with no gap or repeat.
  for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int32_t>(i) + 1);

  auto numbersOf = [](const std::vector<CrosswordGame::CrosswordClue>& clues) {
    std::vector<int32_t> out;
    for (const auto& clue : clues) out.push_back(clue.number);
    return out;
  };
  const std::vector<int32_t> across = numbersOf(c->acrossClues), down = numbersOf(c->downClues);
  EXPECT_EQ(across.size() + down.size(), entries.size());
  EXPECT_TRUE(std::is_sorted(across.begin(), across.end()));
  EXPECT_TRUE(std::is_sorted(down.begin(), down.end()));
  // Each clue's answer reads along the extent of its numbered cell.
  for (Direction d : {Direction::Across, Direction::Down}) {
    for (const auto& clue : d == Direction::Across ? c->acrossClues : c->downClues) {
      // The clues a to e are all different, so the clue text alone leads back to its entry.
      const auto& entry = *std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.clue == clue.clue; });
      bool found = false;
      for (const auto& row : c->cells) {
        for (const CrosswordCell& cell : row) {
          // Unnumbered cells hold 0 and the numbering starts at 1, so they never match a clue.
          if (cell.number != clue.number) continue;
          found = true;
          const Pos end = d == Direction::Across ? cell.acrossEndPos : cell.downEndPos;
          engine::Text read;
          // The exit test comes after the push so that the end cell is read too: from (1, 0) to
          // (1, 3) gives four characters. The walk relies on the end lying in the start's row for
          // across, or its column for down.
          for (int32_t k = 0;; ++k) {
            const Pos p = d == Direction::Across ? Pos(cell.thisPos.rowIndex, cell.thisPos.colIndex + k)
                                                 : Pos(cell.thisPos.rowIndex + k, cell.thisPos.colIndex);
            read.push_back(c->cells[p.rowIndex][p.colIndex].correctCharacter);
            if (p == end) break;
          }
          EXPECT_EQ(read, entry.answer);
        }
      }
      EXPECT_TRUE(found) << clue.number;
    }
  }
}

}  // namespace
}  // namespace CrosswordBuilder
