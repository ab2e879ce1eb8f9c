// Properties of finished boards over many random word lists, made at the size the level
// controller asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>

#include "games/tilefind/game/board_clearing.h"
#include "games/tilefind/game/board_creator.h"

namespace Tavolin::Tilefind {
namespace {

using Cells = std::vector<std::pair<int, int>>;
using testing::At;

struct WordList {
  std::vector<engine::Text> words;  // shortest first, as a level gives them
  int32_t rows = 0, cols = 0;
};

// `count` words of 2 to 6 letters. With `uniqueLetters` no letter appears twice in the list, so
// every letter on the board tells which word it belongs to.
WordList RandomWords(std::mt19937& gen, bool uniqueLetters) {
  WordList l;
  int count = 1 + static_cast<int>(gen() % 12);
  char16_t next = u'一';
  const std::u16string alphabet = u"天地人心山水日月";
  for (int i = 0; i < count; ++i) {
    int len = 2 + static_cast<int>(gen() % 5);
    engine::Text w;
    for (int k = 0; k < len; ++k) w.push_back(uniqueLetters ? next++ : alphabet[gen() % alphabet.size()]);
    l.words.push_back(w);
  }
  std::stable_sort(l.words.begin(), l.words.end(), [](auto& a, auto& b) { return a.size() < b.size(); });
  int longest = static_cast<int>(l.words.back().size());
  l.rows = std::max(count, longest + 2);
  l.cols = longest;
  return l;
}

// The cells of `word` when it lies in a straight line (along a row, either way, or along a
// column, either way), starting at (r, c).
std::optional<Cells> StraightFrom(BoardData& b, const engine::Text& word, int r, int c) {
  const int n = static_cast<int>(word.size());
  const int dirs[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (auto& d : dirs) {
    Cells cells;
    for (int k = 0; k < n; ++k) {
      int rr = r + d[0] * k, cc = c + d[1] * k;
      if (rr < 0 || cc < 0 || rr >= b.rows || cc >= b.cols || At(b, rr, cc) != word[static_cast<size_t>(k)]) break;
      cells.emplace_back(rr, cc);
    }
    if (static_cast<int>(cells.size()) == n) return cells;
  }
  return std::nullopt;
}

std::optional<Cells> FindStraight(BoardData& b, const engine::Text& word) {
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c)
      if (auto cells = StraightFrom(b, word, r, c)) return cells;
  return std::nullopt;
}

void ExpectAtRest(BoardData& b, const std::string& where) {
  SCOPED_TRACE(where);
  ASSERT_EQ(static_cast<int>(b.board.size()), b.rows);
  for (const auto& row : b.board) ASSERT_EQ(static_cast<int>(row.size()), b.cols);
  bool seenEmpty = false, seenLettersAfterEmpty = false, seenLetters = false;
  for (int c = 0; c < b.cols; ++c) {
    for (int r = 1; r < b.rows; ++r)
      if (At(b, r, c) != 0) {
        ASSERT_NE(At(b, r - 1, c), 0) << "a letter floats at row " << r << " col " << c;
      }
    bool has = b.rows > 0 && At(b, 0, c) != 0;
    if (has && seenEmpty && seenLetters) seenLettersAfterEmpty = true;
    if (has) seenLetters = true;
    else if (seenLetters) seenEmpty = true;
  }
  EXPECT_FALSE(seenLettersAfterEmpty) << "an empty column between columns with letters";
}

std::string Dump(const BoardData& b) {
  std::string s;
  for (int r = b.rows - 1; r >= 0; --r) {
    for (char16_t ch : b.board[static_cast<size_t>(r)]) s += ch ? engine::ToUtf8(engine::TextView(&ch, 1)) : "_";
    s += "\n";
  }
  return s;
}

// A later word may cut through an earlier one, so only the last word is sure to lie straight on
// a fresh board; the others become straight as the later ones are taken off (next test).
TEST(BoardCreatorInvariants, FreshBoardsAreAtRestAndHoldTheLastWordStraight) {
  std::mt19937 gen(2024);
  for (int t = 0; t < 300; ++t) {
    WordList l = RandomWords(gen, false);
    auto made = BoardCreator::Create(l.words, l.rows, l.cols, 1 + t);
    ASSERT_TRUE(made);
    BoardData& b = *made;
    SCOPED_TRACE(Dump(b));
    ExpectAtRest(b, "fresh board");
    EXPECT_TRUE(FindStraight(b, l.words.back())) << engine::ToUtf8(l.words.back());
    for (int r = 0; r < b.rows; ++r) {
      const auto& row = b.board[static_cast<size_t>(r)];
      EXPECT_TRUE(std::any_of(row.begin(), row.end(), [](char16_t ch) { return ch != 0; })) << "empty row " << r;
    }
    for (int c = 0; c < b.cols; ++c) EXPECT_NE(At(b, 0, c), 0) << "empty column " << c;
    size_t letters = 0, expected = 0;
    for (const auto& row : b.board) letters += static_cast<size_t>(std::count_if(row.begin(), row.end(), [](char16_t ch) { return ch != 0; }));
    for (const auto& w : l.words) expected += w.size();
    EXPECT_EQ(letters, expected);
  }
}

TEST(BoardCreatorInvariants, RemovingWordsInReverseOrderClearsTheBoard) {
  std::mt19937 gen(77);
  for (int t = 0; t < 300; ++t) {
    WordList l = RandomWords(gen, true);
    auto made = BoardCreator::Create(l.words, l.rows, l.cols, 1000 + t);
    ASSERT_TRUE(made);
    BoardData b = *made;
    SCOPED_TRACE(Dump(*made));
    for (size_t i = l.words.size(); i-- > 0;) {
      const engine::Text& w = l.words[i];
      SCOPED_TRACE(engine::ToUtf8(w));
      // The letters are unique: the word's first letter fixes where it must start.
      std::optional<Cells> cells;
      for (int r = 0; r < b.rows && !cells; ++r)
        for (int c = 0; c < b.cols && !cells; ++c)
          if (At(b, r, c) == w[0]) cells = StraightFrom(b, w, r, c);
      ASSERT_TRUE(cells) << "not straight before its removal:\n" << Dump(b);
      testing::RemoveWord(b, *cells);
      ExpectAtRest(b, "after a removal");
    }
    for (const auto& row : b.board)
      for (char16_t ch : row) ASSERT_EQ(ch, 0) << Dump(b);
  }
}

// The creator looks only at whether a cell is empty, never at which letter it holds: with the
// same seed and word lengths, the layout is the same whatever the letters. So what the removal
// test shows with unique letters holds for real words with repeated letters too.
TEST(BoardCreatorInvariants, LayoutDependsOnWordLengthsOnly) {
  std::mt19937 gen(5);
  for (int t = 0; t < 100; ++t) {
    WordList real = RandomWords(gen, false);
    WordList unique = real;
    char16_t next = u'一';
    std::map<char16_t, char16_t> toReal;
    for (size_t i = 0; i < real.words.size(); ++i)
      for (size_t k = 0; k < real.words[i].size(); ++k) {
        unique.words[i][k] = next;
        toReal[next++] = real.words[i][k];
      }
    auto a = BoardCreator::Create(real.words, real.rows, real.cols, 500 + t);
    auto b = BoardCreator::Create(unique.words, real.rows, real.cols, 500 + t);
    ASSERT_TRUE(a && b);
    for (auto& row : b->board)
      for (char16_t& ch : row)
        if (ch) ch = toReal[ch];
    EXPECT_EQ(*a, *b);
  }
}

}  // namespace
}  // namespace Tavolin::Tilefind
