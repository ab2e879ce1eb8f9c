/*
 * Tests the board creator from its single steps up to whole runs. The step tests make a small
 * Board, write letters straight into its grid, call one operation such as placing or undoing a
 * word, and read columns back as text. The run tests call Create with fixed seeds and check the
 * resulting BoardData, the attempt count and the captured log. The working grid is indexed column
 * first, grid[x][y], while BoardData::board is row first; row 0 is the bottom row in both.
 */
#include "games/tilefind/game/board_creator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/log.h"

namespace Tavolin::Tilefind {
namespace {

using Type = BoardCreator::Placement::Type;
using Board = BoardCreator::Board;

// A candidate is compared by kind and cell position; the letter in the cell plays no part.
struct Expected {
  Type type;
  int x, y;
};

// The order of the list counts, not just its content. In the cases here `nh` equals the number of
// horizontal candidates, which close the list.
void ExpectCandidates(const BoardCreator::Candidates& got, const std::vector<Expected>& want, int nh) {
  // A size mismatch has to leave the helper here, because the loop below would otherwise index
  // past the end of got.list.
  ASSERT_EQ(got.list.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got.list[i].type, want[i].type);
    EXPECT_EQ(got.list[i].cell.x, want[i].x);
    EXPECT_EQ(got.list[i].cell.y, want[i].y);
  }
  EXPECT_EQ(got.nh, nh);
}

// Writes the bottom row from left to right, with '_' standing for an empty cell (letter 0). The
// letters go in without an undo record, so UndoChanges does not take them out. The text must not
// be longer than the board is wide.
void SetRow0(Board& b, std::u16string_view letters) {
  for (size_t x = 0; x < letters.size(); ++x) b.grid[x][0].letter = letters[x] == u'_' ? 0 : letters[x];
}

// Reads a column from the bottom up, so "XYAB_" has X in row 0 and an empty cell in row 4.
std::u16string Column(const Board& b, int x) {
  std::u16string s;
  for (const auto& c : b.grid[static_cast<size_t>(x)]) s.push_back(c.letter ? c.letter : u'_');
  return s;
}

// Two letters fit upwards in each of the three columns. Along the bottom row they can start at
// column 0 or 1, as a start at column 2 would need a fourth column.
TEST(BoardCreator, CandidatesOfAFirstWordOnAnEmptyBoard) {
  BoardRandom rand(1);
  Board b = BoardCreator::CreateBoard(3, 4, rand);
  ExpectCandidates(BoardCreator::GetPossibleStartingPlacements(b, 2, true),
                   {{Type::Vertical, 0, 0}, {Type::Vertical, 1, 0}, {Type::Vertical, 2, 0},
                    {Type::Horizontal, 1, 0}, {Type::Horizontal, 0, 0}},
                   2);
}

// With the last argument false, the empty column 2 offers no vertical. The free room there shows
// up as a shift-right at column 1 instead, which would move B over.
TEST(BoardCreator, CandidatesOfASecondWordNextToTheFirst) {
  BoardRandom rand(1);
  Board b = BoardCreator::CreateBoard(3, 4, rand);
  SetRow0(b, u"AB_");
  ExpectCandidates(BoardCreator::GetPossibleStartingPlacements(b, 2, false),
                   {{Type::Vertical, 0, 0}, {Type::Vertical, 1, 0}, {Type::ShiftRight, 1, 0},
                    {Type::Horizontal, 1, 0}, {Type::Horizontal, 0, 0}},
                   2);
}

TEST(BoardCreator, CandidatesRespectColumnFlagsAndShiftLeft) {
  BoardRandom rand(1);
  Board b = BoardCreator::CreateBoard(3, 4, rand);
  SetRow0(b, u"_AB");
  // PlaceWordAt sets this flag for a word that takes a column upwards; setting it by hand makes
  // column 2 count as used.
  b.placedVerticals[2] = true;
  // Room on the left only: a shift-left at column 1 (put at the front before the vertical of the
  // same cell); no vertical in the flagged column 2.
  ExpectCandidates(BoardCreator::GetPossibleStartingPlacements(b, 2, false),
                   {{Type::Vertical, 1, 0}, {Type::ShiftLeft, 1, 0}, {Type::Horizontal, 1, 0},
                    {Type::Horizontal, 0, 0}},
                   2);
}

// Five letters exceed both the three columns and the four rows, so neither direction is possible.
TEST(BoardCreator, NoCandidateWhenTheWordFitsNowhere) {
  BoardRandom rand(1);
  Board b = BoardCreator::CreateBoard(3, 4, rand);
  EXPECT_TRUE(BoardCreator::GetPossibleStartingPlacements(b, 5, true).list.empty());
}

// Inserting at column 1 moves B to column 2 and puts the word into the freed column. The word may
// run up or down, depending on the draw, so both readings are accepted.
TEST(BoardCreator, ShiftRightOpensAColumnForTheWord) {
  BoardRandom rand(3);
  Board b = BoardCreator::CreateBoard(3, 4, rand);
  SetRow0(b, u"AB_");
  // Changes are recorded in the newest undo level, so a level has to be pushed before the
  // placement that is to be undone.
  BoardCreator::PushUndoLevel(b);
  BoardCreator::PlaceWordAt(b, u"CD", {b.grid[1][0], Type::ShiftRight});
  EXPECT_EQ(Column(b, 0), u"A___");
  std::u16string middle = Column(b, 1);
  EXPECT_TRUE(middle == u"CD__" || middle == u"DC__") << engine::ToUtf8(middle);
  EXPECT_EQ(Column(b, 2), u"B___");
  EXPECT_TRUE(b.placedVerticals[1]);

  // One undo takes back the moved column, the new letters and the column flag together, and
  // removes the level itself.
  BoardCreator::UndoChanges(b);
  EXPECT_EQ(Column(b, 0), u"A___");
  EXPECT_EQ(Column(b, 1), u"B___");
  EXPECT_EQ(Column(b, 2), u"____");
  EXPECT_FALSE(b.placedVerticals[1]);
  EXPECT_TRUE(b.undos.empty());
}

// Letters go in beneath those already standing in a column: X and Y at the bottom of "AB___" give
// "XYAB_". The two placements get a level each, so that they can be undone one at a time.
TEST(BoardCreator, VerticalAndHorizontalPushLettersUp) {
  BoardRandom rand(5);
  Board b = BoardCreator::CreateBoard(2, 5, rand);
  b.grid[0][0].letter = u'A';
  b.grid[0][1].letter = u'B';
  b.grid[1][0].letter = u'C';
  BoardCreator::PushUndoLevel(b);
  BoardCreator::PlaceWordAt(b, u"XY", {b.grid[0][0], Type::Vertical});
  std::u16string col0 = Column(b, 0);
  EXPECT_TRUE(col0 == u"XYAB_" || col0 == u"YXAB_") << engine::ToUtf8(col0);
  EXPECT_TRUE(b.placedVerticals[0]);

  BoardCreator::PushUndoLevel(b);
  BoardCreator::PlaceWordAt(b, u"PQ", {b.grid[0][1], Type::Horizontal});
  EXPECT_EQ(Column(b, 0)[0], col0[0]);
  // For example "XYAB_" becomes "X?YAB": the three letters from index 2 are the old ones from
  // index 1. The fifth cell was empty, so no letter is pushed out of the column.
  EXPECT_EQ(Column(b, 0).substr(2), col0.substr(1, 3));  // row 1 upwards pushed by one
  EXPECT_EQ(Column(b, 1)[0], u'C');
  EXPECT_FALSE(b.placedVerticals[1]);  // horizontals set no flag

  // Undo levels restore their own changes only, each cell to its value before that level.
  BoardCreator::UndoChanges(b);
  EXPECT_EQ(Column(b, 0), col0);
  EXPECT_EQ(Column(b, 1), u"C____");
  BoardCreator::UndoChanges(b);
  EXPECT_EQ(Column(b, 0), u"AB___");
  EXPECT_FALSE(b.placedVerticals[0]);
}

// The outer level sees the cell go from empty to A, the inner one from A to B. Undoing the inner
// level gives A again, and undoing the outer one must give the empty cell, whatever was written in
// between.
TEST(BoardCreator, UndoKeepsTheFirstOldValueAcrossNestedLevels) {
  BoardRandom rand(5);
  Board b = BoardCreator::CreateBoard(1, 3, rand);
  BoardCreator::PushUndoLevel(b);
  BoardCreator::ChangeCellLetter(b, b.grid[0][0], u'A');
  BoardCreator::PushUndoLevel(b);
  BoardCreator::ChangeCellLetter(b, b.grid[0][0], u'B');
  BoardCreator::UndoChanges(b);
  EXPECT_EQ(b.grid[0][0].letter, u'A');
  BoardCreator::ChangeCellLetter(b, b.grid[0][0], u'C');
  BoardCreator::ChangeCellLetter(b, b.grid[0][0], u'D');
  // A, C and D were all written to one cell in this level, yet there is one record, holding the
  // empty value. A further record would carry A or C as an old value.
  ASSERT_EQ(b.undos.back().cells.size(), 1u);
  BoardCreator::UndoChanges(b);
  EXPECT_EQ(b.grid[0][0].letter, 0);
}

// Asking for row 2 of a one-row board adds rows up to that index, in the other column too, so the
// grid stays rectangular.
TEST(BoardCreator, GetCellGrowsTheBoard) {
  BoardRandom rand(5);
  Board b = BoardCreator::CreateBoard(2, 1, rand);
  BoardCreator::Cell& c = BoardCreator::GetCell(b, 1, 2);
  EXPECT_EQ(c.x, 1);
  EXPECT_EQ(c.y, 2);
  EXPECT_EQ(b.yCells, 3);
  EXPECT_EQ(b.grid[0].size(), 3u);
}

// Columns 0 and 3 and rows 2 to 4 hold nothing and are dropped. What is left is turned from column
// first to row first: A and C form the bottom row, B and an empty cell the row above.
TEST(BoardCreator, CreateBoardDataTrimsEmptyColumnsAndTopRows) {
  BoardRandom rand(5);
  Board b = BoardCreator::CreateBoard(4, 5, rand);
  b.grid[1][0].letter = u'A';
  b.grid[1][1].letter = u'B';
  b.grid[2][0].letter = u'C';
  BoardData d = BoardCreator::CreateBoardData(b);
  EXPECT_EQ(d.rows, 2);
  EXPECT_EQ(d.cols, 2);
  EXPECT_EQ(d.board, (std::vector<std::vector<char16_t>>{{u'A', u'C'}, {u'B', 0}}));
}

// No words is a success with a board of size 0 by 0, which differs from the empty optional of a
// failed creation.
TEST(BoardCreator, EmptyWordListGivesAnEmptyBoard) {
  auto d = BoardCreator::Create({}, 4, 3, 9);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->rows, 0);
  EXPECT_EQ(d->cols, 0);
  EXPECT_TRUE(d->board.empty());
}

// Four letters would also fit upwards in six rows. Forty seeds giving a single row show that the
// first word prefers the horizontal, with just its reading direction left to chance.
TEST(BoardCreator, FirstWordGoesAlongTheBottomRowWhenItFits) {
  for (int32_t seed = 1; seed <= 40; ++seed) {
    auto d = BoardCreator::Create({u"一石二鳥"}, 6, 4, seed);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->rows, 1);
    ASSERT_EQ(d->cols, 4);
    std::u16string row(d->board[0].begin(), d->board[0].end());
    EXPECT_TRUE(row == u"一石二鳥" || row == u"鳥二石一") << engine::ToUtf8(row);
  }
}

TEST(BoardCreator, SameSeedSameBoard) {
  const std::vector<engine::Text> words = {u"一心", u"三心二意", u"畫蛇添足", u"守株待兔", u"亡羊補牢"};
  auto a = BoardCreator::Create(words, 6, 4, 1234);
  auto b = BoardCreator::Create(words, 6, 4, 1234);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_EQ(*a, *b);
  // Different seeds may happen to give equal boards, so the test asks for at least one difference
  // among twenty, not for twenty.
  int differing = 0;
  for (int32_t seed = 1; seed <= 20; ++seed)
    if (!(*BoardCreator::Create(words, 6, 4, seed) == *a)) ++differing;
  EXPECT_GT(differing, 0);
}

TEST(BoardCreator, SeededBoardIsTheSameOnEveryMachine) {
  // The draws are ours, so this board is fixed for this input and seed. It also shows that a
  // later word may cut through an earlier one (CDE went up between the A and the B of AB): words
  // become straight again as the later ones are taken off.
  auto d = BoardCreator::Create({u"AB", u"CDE", u"FGHI"}, 6, 4, 77);
  ASSERT_TRUE(d);
  std::string text;
  // Rows are written from the top down, so the text looks like the board. Taking IHGF off the
  // bottom lowers the rest by one row; taking E, D and C off then lowers A to stand beside B.
  for (int r = d->rows - 1; r >= 0; --r) {
    for (char16_t c : d->board[static_cast<size_t>(r)]) text += c ? static_cast<char>(c) : '_';
    text += '/';
  }
  EXPECT_EQ(text, "_A__/_C__/_D__/BE__/IHGF/");
}

TEST(BoardCreator, FailedAttemptWarnsWithBothSizes) {
  engine::LogCapture log;
  auto d = BoardCreator::Create({u"一二三四五六七"}, 6, 4, 5);
  ASSERT_TRUE(d);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "[BoardCreator] Could not create valid board with rows:6 cols:4... Trying again with "
                           "rows:7 cols5"));
  EXPECT_EQ(log.Count("Could not create valid board"), 1);
  // The second attempt has 7 rows and 5 columns, so seven letters fit only upwards, and trimming
  // leaves one column.
  EXPECT_EQ(d->rows, 7);
  EXPECT_EQ(d->cols, 1);
}

TEST(BoardCreator, AttemptThatBacktracksTooLongGivesUpAndGrows) {
  // Twenty words of 2 to 6 letters on the tight 17 x 6 board a shuffle can ask for: with this
  // seed the first attempt would search for a very long time. Layout depends on the lengths only.
  std::vector<engine::Text> words;
  // Letters are numbered on, so none repeats. Four words of each length make 4 * (2+3+4+5+6) = 80
  // letters for 17 * 6 = 102 cells.
  char16_t next = u'一';
  for (int len = 2; len <= 6; ++len)
    for (int k = 0; k < 4; ++k) {
      engine::Text w;
      for (int i = 0; i < len; ++i) w.push_back(next++);
      words.push_back(w);
    }
  engine::LogCapture log;
  int32_t attempts = 0;
  auto d = BoardCreator::Create(words, 17, 6, 5, &attempts);
  ASSERT_TRUE(d);
  // The attempt that gave up is counted along with the one that succeeded.
  EXPECT_EQ(attempts, 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[BoardCreator] Gave up on rows:17 cols:6 after 50000 placements"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "[BoardCreator] Could not create valid board with rows:17 cols:6... Trying again with "
                           "rows:18 cols7"));
}

// Rows grow by one after a failed attempt, so 999 growths from -2000 reach -1001 and there is
// still no row to place a letter in.
TEST(BoardCreator, ThousandFailedAttemptsGiveNone) {
  engine::LogCapture log;
  EXPECT_FALSE(BoardCreator::Create({u"AB"}, -2000, 2, 5));
  // The last failure is followed by the error instead of another announcement of a retry, hence
  // one warning fewer than attempts.
  EXPECT_EQ(log.Count("Could not create valid board"), 999);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[BoardCreator] Failed creating a board with teh given input"));
}

TEST(BoardCreator, CompletedBoardIsLogged) {
  BoardRandom rand(5);
  Board b = BoardCreator::CreateBoard(3, 2, rand);
  SetRow0(b, u"AB_");
  b.grid[0][1].letter = u'C';
  EXPECT_EQ(BoardCreator::CellsText(b, "Board complete"), "Board complete\n1C__\n0AB_\n 012");
  engine::LogCapture log;
  BoardCreator::Create({u"XY"}, 2, 2, 3);
  // Only the start of the text is checked, as the letters depend on the draw. The top line is row
  // 1, so the log shows the working grid before empty rows are trimmed.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Board complete\n1"));
}

// A budget for searches that would otherwise run for a very long time: after this many
// placements the search is told to stop (and ends with none).
std::function<bool()> PlacementBudget(int placements) {
  // Copies of a std::function copy the lambda too. The shared counter makes them draw on one
  // budget instead of each starting with a full one.
  auto left = std::make_shared<int>(placements);
  // The count falls before it is compared: a budget of 2 answers false, false and then true.
  return [left] { return --*left < 0; };
}

// Leaving an empty word out has to happen before it uses up a random draw. Otherwise the board
// would differ from the one made without it under the same seed.
TEST(BoardCreator, EmptyWordsAreLeftOut) {
  struct Case {
    std::vector<engine::Text> words, without;
  };
  const Case cases[] = {
      {{u"", u"AB"}, {u"AB"}},
      {{u"AB", u"", u"CDE"}, {u"AB", u"CDE"}},
      {{u"", u""}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.size());
    int32_t attempts = 0;
    auto d = BoardCreator::Create(c.words, 3, 2, 11, &attempts, PlacementBudget(10000));
    ASSERT_TRUE(d);
    int32_t attemptsWithout = 0;
    EXPECT_EQ(*d, *BoardCreator::Create(c.without, 3, 2, 11, &attemptsWithout));  // the same draws
    EXPECT_EQ(attempts, attemptsWithout);
  }
}

TEST(BoardCreator, WordsWithTheEmptyLetterOrAHalfPairAreRefused) {
  // The explicit lengths are needed because a text built from the pointer alone would end at the
  // first zero. Zero also marks an empty cell in the grid, so it cannot serve as a letter.
  const engine::Text cases[] = {
      engine::Text(u"A\0B", 3),
      engine::Text(u"\0\0", 2),
      engine::Text(1, u'\xD83D') + u"B",          // high half alone
      u"A" + engine::Text(1, u'\xDE00'),          // low half alone
      engine::Text{u'\xDE00', u'\xD83D'},        // the halves the wrong way round
  };
  for (const engine::Text& bad : cases) {
    SCOPED_TRACE(engine::ToUtf8(bad));
    engine::LogCapture log;
    // Starting from -1 shows that the 0 expected below was written by Create.
    int32_t attempts = -1;
    EXPECT_FALSE(BoardCreator::Create({u"CD", bad}, 4, 3, 11, &attempts, PlacementBudget(10000)));
    EXPECT_EQ(attempts, 0);  // no search at all
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[BoardCreator] The word at index 1 holds U+0000 or half of a surrogate pair"));
    EXPECT_FALSE(log.Contains("Could not create valid board"));
  }
  // A whole pair is two letters of the word like any others.
  EXPECT_TRUE(BoardCreator::Create({u"CD", u"\U0001F600"}, 4, 3, 11));
}

}  // namespace
}  // namespace Tavolin::Tilefind
