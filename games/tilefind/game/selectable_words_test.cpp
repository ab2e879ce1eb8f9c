/*
 * Runs the word search, the hint choice, the letter-to-cell mapping and the saved-board check on
 * small boards written as text. Board turns a picture with its top row first into the stored form
 * with row 0 at the bottom, so expected row numbers count up from the last string. The searches
 * compare whole vectors, which makes the order of the finds part of the expectation.
 */
#include "games/tilefind/game/selectable_words.h"

#include <gtest/gtest.h>

namespace Tavolin::Tilefind {

// Failures name the words, not their bytes.
void PrintTo(const SelectableWord& w, std::ostream* os) { *os << w.ToString(); }

namespace {

// Rows given top row first, as the board is seen; '_' is an empty cell.
BoardData Board(std::vector<std::u16string> topDown) {
  // The width comes from the top string alone, so the strings must have equal lengths. Tests that
  // want a ragged board shorten a row afterwards.
  BoardData b;
  b.rows = static_cast<int32_t>(topDown.size());
  b.cols = b.rows ? static_cast<int32_t>(topDown[0].size()) : 0;
  for (auto it = topDown.rbegin(); it != topDown.rend(); ++it) {
    std::vector<char16_t> row;
    for (char16_t c : *it) row.push_back(c == u'_' ? 0 : c);
    b.board.push_back(row);
  }
  return b;
}

struct SearchCase {
  const char* name;
  std::vector<std::u16string> board;
  std::vector<std::u16string> words;
  std::set<std::u16string> found;
  std::vector<SelectableWord> want;
};

TEST(SelectableWords, FindsTheWordsThatLieStraight) {
  // Both column cases start at the bottom cell (0, 0). With C at the bottom and A on top, the
  // upward reading is CBA, so the find is reversed. With AB and ABC on one row, AB ends the walk
  // from A at column 1, so ABC is not listed.
  const SearchCase cases[] = {
      {"a row read rightwards", {u"ABC"}, {u"ABC"}, {}, {{u"ABC", 0, 0, false, false}}},
      {"a row read leftwards", {u"CBA"}, {u"ABC"}, {}, {{u"ABC", 0, 0, false, true}}},
      {"a column read upwards", {u"C_", u"B_", u"AX"}, {u"ABC"}, {}, {{u"ABC", 0, 0, true, false}}},
      {"a column read downwards", {u"A_", u"B_", u"CX"}, {u"ABC"}, {}, {{u"ABC", 0, 0, true, true}}},
      {"a row broken by another letter", {u"ABXC"}, {u"ABC"}, {}, {}},
      {"a word higher up", {u"XY_", u"AB_", u"CDE"}, {u"AB", u"CDE"}, {},
       {{u"CDE", 0, 0, false, false}, {u"AB", 1, 0, false, false}}},
      {"found words are not looked for", {u"ABCD"}, {u"AB", u"CD"}, {u"AB"}, {{u"CD", 0, 2, false, false}}},
      {"one start cell gives one word per direction", {u"ABC"}, {u"AB", u"ABC"}, {}, {{u"AB", 0, 0, false, false}}},
      {"a word found once is not looked for again under its start letter", {u"AB", u"AB"}, {u"AB"}, {},
       {{u"AB", 0, 0, false, false}}},
      {"a one-letter word wherever its letter lies", {u"_A", u"BC"}, {u"A", u"BC"}, {},
       {{u"BC", 0, 0, false, false}, {u"A", 1, 1, false, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> words = c.words;
    EXPECT_EQ(FindSelectableWords(Board(c.board), words, c.found), c.want);
  }
}

TEST(SelectableWords, ABoardShorterThanItSaysIsReadAsFarAsItGoes) {
  // Two rows are stored although five are stated. From A the rightward walk stops at the end of
  // the one-cell row, so AC is not found, while the upward walk reaches B in row 1 and completes
  // AB.
  BoardData b = Board({u"B_", u"AC"});
  b.rows = 5;
  b.cols = 4;
  b.board[0].pop_back();  // row 0 holds only A
  EXPECT_EQ(FindSelectableWords(b, {u"AB", u"AC"}, {}), (std::vector<SelectableWord>{{u"AB", 0, 0, true, false}}));
}

TEST(SelectableWords, CheckWordsDropsMismatchesAndReturnsTheFirstCompleted) {
  // AXC drops out on its X, then AB completes at index 1 and is returned before ABD is looked at.
  std::vector<std::u16string> candidates{u"AXC", u"AB", u"ABD"};
  EXPECT_EQ(CheckWords(candidates, u'B', 1, true), u"AB");
  EXPECT_EQ(candidates, (std::vector<std::u16string>{u"AB", u"ABD"}));
  // Read from the end, letter 1 of both words is B, so both stay; neither is complete until i = 2.
  std::vector<std::u16string> backwards{u"CBA", u"XBA"};
  EXPECT_EQ(CheckWords(backwards, u'B', 1, false), std::nullopt);
  EXPECT_EQ(backwards.size(), 2u);
}

TEST(SelectableWords, TheHintGoesToTheWordWithTheSmallestNextLetter) {
  const std::vector<SelectableWord> words{
      {u"ABC", 0, 0, false, false}, {u"DE", 1, 0, false, false}, {u"FG", 2, 0, false, false}};
  std::map<std::u16string, int32_t> hints{{u"ABC", 1}};  // next indexes 2, 0, 0
  SelectableWord chosen;
  int32_t index = -1;
  // DE and FG tie at 0, and DE wins by coming first.
  ASSERT_TRUE(SelectHint(words, hints, chosen, index));
  EXPECT_EQ(chosen.word, u"DE");
  EXPECT_EQ(index, 0);
  EXPECT_EQ(hints[u"DE"], 0);

  // The next indexes are 3, 2 and 2, each equal to its word's length, so no letter is left to
  // give.
  std::map<std::u16string, int32_t> allGiven{{u"ABC", 2}, {u"DE", 1}, {u"FG", 1}};
  EXPECT_FALSE(SelectHint(words, allGiven, chosen, index));
  EXPECT_EQ(allGiven.size(), 3u);
}

TEST(SelectableWords, CellsOfTheLettersFollowTheReading) {
  EXPECT_EQ(CellOfLetter({u"ABC", 2, 1, false, false}, 2), (std::array<int32_t, 2>{2, 3}));
  // Reversed, letter 0 lies 3 - 1 - 0 = 2 cells from the start, at column 1 + 2 = 3.
  EXPECT_EQ(CellOfLetter({u"ABC", 2, 1, false, true}, 0), (std::array<int32_t, 2>{2, 3}));
  EXPECT_EQ(CellOfLetter({u"ABC", 0, 4, true, false}, 1), (std::array<int32_t, 2>{1, 4}));
  // The last letter of a reversed word lies on the start cell itself.
  EXPECT_EQ(CellOfLetter({u"ABC", 0, 4, true, true}, 2), (std::array<int32_t, 2>{0, 4}));
}

TEST(SelectableWords, ASavedBoardMustFitTheWordsStillToFind) {
  struct Case {
    const char* name;
    BoardData board;
    std::vector<std::u16string> words;
    bool fits;
  };
  // Index 1 is the upper row, which keeps A and loses B; the width check rejects it before any
  // column is scanned.
  BoardData ragged = Board({u"AB", u"CD"});
  ragged.board[1].pop_back();
  BoardData tooFewRows = Board({u"AB", u"CD"});
  tooFewRows.rows = 3;
  // The floating case has exactly the letters of AB and C, so only the gap under C can reject it.
  // The board without cells is refused even though no words remain.
  const Case cases[] = {
      {"the same letters", Board({u"B_", u"AC"}), {u"AB", u"C"}, true},
      {"another letter", Board({u"B_", u"AX"}), {u"AB", u"C"}, false},
      {"a letter missing", Board({u"B_", u"A_"}), {u"AB", u"C"}, false},
      {"a letter floating", Board({u"BC", u"A_"}), {u"AB", u"C"}, false},
      {"a row shorter than the columns", ragged, {u"AB", u"CD"}, false},
      {"fewer rows than it says", tooFewRows, {u"AB", u"CD"}, false},
      {"no cells", BoardData{}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case, since BoardFitsWords writes it only on failure; the text helps a failed
    // expectation but is not itself compared.
    std::string why;
    EXPECT_EQ(BoardFitsWords(c.board, c.words, &why), c.fits) << why;
  }
}

}  // namespace
}  // namespace Tavolin::Tilefind
