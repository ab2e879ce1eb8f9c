/*
 * Tests the word-grid checks from whole folders down to single boards. Two fixture folders go
 * through CheckTilefindContent: the good one must give no finding, the bad one each listed problem
 * at its file and line. The other tests call the lower functions directly with literal level text,
 * a word list or a small board built by hand, so that the cause of a finding can be seen in the
 * test itself.
 */
#include "tools/content_checker/tilefind_check.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ContentChecker {
namespace {

using Tavolin::Tilefind::BoardData;

const std::string kFixtures = std::string(IDIOM_TEST_DATA_DIR) + "/fixtures/";

// Findings carry full paths, so the file is matched by its ending and the message by a part of it,
// while the line must be exact. The size test comes first because the subtraction would wrap
// around for a path shorter than `fileEnd`.
bool Has(const Report& report, const std::string& fileEnd, int line, const std::string& says) {
  const auto& f = report.Findings();
  return std::any_of(f.begin(), f.end(), [&](const Finding& x) {
    return x.file.size() >= fileEnd.size() && x.file.compare(x.file.size() - fileEnd.size(), fileEnd.size(), fileEnd) == 0 &&
           x.line == line && x.message.find(says) != std::string::npos;
  });
}

TEST(TilefindCheck, GoodContentHasNoFindings) {
  Report report;
  TilefindBoardFigures figures;
  CheckTilefindContent(kFixtures + "tilefind_ok", report, figures);
  EXPECT_TRUE(report.Empty()) << report.Format();
  // One entry for each level and seed: two levels with 20 seeds give 40.
  EXPECT_EQ(figures.attempts.size(), 2u * kTilefindBoardSeeds);
}

TEST(TilefindCheck, EachProblemOfTheBadContentIsNamedAtItsFile) {
  Report report;
  TilefindBoardFigures figures;
  CheckTilefindContent(kFixtures + "tilefind_bad", report, figures);
  struct Case {
    const char* file;
    int line;
    const char* says;
  } cases[] = {
      {"tilefind/packs.txt", 2, "the folder 'p1' is used by an earlier pack"},
      {"tilefind/packs.txt", 3, "the level count 'zero' is not a whole number of at least 1"},
      {"tilefind/packs.txt", 1, "the pack 'p1' lists 4 levels but level_04.txt is missing"},
      {"p1/level_05.txt", 0, "not one of the pack's 4 levels (packs.txt line 1)"},
      {"p1/level_01.txt", 0, "the game warns: [LevelData] The word \"下雨\" is duplicated"},
      {"p1/level_01.txt", 0, "'嘴唇' holds the variant 唇; the standard form is 脣"},
      {"p1/level_01.txt", 0, "'AB' holds 'A', which is not a Chinese character"},
      {"p1/level_01.txt", 0, "'天有不測風' has 5 characters; a word has 2 to 4"},
      {"p1/level_02.txt", 0, "'某某' is neither in extra_words.txt nor in reviewed_words.txt"},
      {"p1/level_02.txt", 1, "the level has no hint (its first line names the theme)"},
      {"p1/level_02.txt", 0, "'下雨' is already in this pack (level_01.txt)"},
      {"p1/level_02.txt", 0, "'某某' has no explanation in glossary.tsv"},
      {"p1/level_03.txt", 0, "the level has 9 words; a level has 1 to 8"},
      {"tilefind/settings.txt", 7, "'extra_words_amount' is 0; the meter is divided by it, so it must be at least 1"},
      {"tilefind/settings.txt", 0, "there are 3 themes; the game offers at least 4"},
      {"tilefind/settings.txt", 0, "the hint 'tile' has no settings; the game offers it"},
      {"tilefind/glossary.tsv", 3, "expected WORD<TAB>EXPLANATION"},
      {"tilefind/extra_words.txt", 2, "'雨' is not a word of 2 to 4 Chinese characters"},
      {"tilefind/extra_words.txt", 3, "'下雨' is listed twice"},
      {"tilefind/reviewed_words.txt", 0, "'颱風' is in extra_words.txt already; it needs no review entry"},
      {"tilefind/reviewed_words.txt", 0, "'無用' is no level's word; remove it from the reviewed list"},
      {"tilefind/extra_words.NOTICE", 0, "missing: the phrase list's licence notice goes with the dictionary"},
  };
  for (const Case& c : cases) EXPECT_TRUE(Has(report, c.file, c.line, c.says)) << c.file << ":" << c.line << ": " << c.says << "\n" << report.Format();
}

// Words that the saved progress cannot keep (it joins them with "," and marks empty cells "-"),
// and levels left with no word, are refused.
TEST(TilefindCheck, LevelsWithUnsaveableWordsOrNoWordsAreRefused) {
  // `reviewed` stays empty and the same two words are both known and explained, so what is
  // reported comes from the level text.
  TilefindWordSources sources;
  sources.dictionary = {u"日月", u"天地"};
  sources.explained = sources.dictionary;
  struct Case {
    const char16_t* text;
    std::vector<std::string> says;
  };
  // The first row keeps a usable word, so only the warning is expected; in the second the refused
  // word was the only one, and the count of 0 is expected as well. The last row shows that blank
  // lines are not words.
  const Case cases[] = {
      {u"提示\n天,地\n日月\n", {"the game warns: [LevelData] The word \"天,地\" in level \"level.txt\" holds \",\""}},
      {u"提示\n日-月\n", {"the game warns: [LevelData] The word \"日-月\"", "the level has 0 words; a level has 1 to 8"}},
      {u"提示\n", {"the level has 0 words; a level has 1 to 8"}},
      {u"提示\n\n  \n", {"the level has 0 words; a level has 1 to 8"}},
  };
  for (const Case& c : cases) {
    Report report;
    CheckTilefindLevelText(c.text, "level.txt", sources, report);
    for (const std::string& says : c.says) EXPECT_TRUE(report.Mentions(says)) << says << "\n" << report.Format();
  }
  Report good;
  // The control case: with the same sources, a well-formed level gives nothing.
  CheckTilefindLevelText(u"提示\n天地\n日月\n", "level.txt", sources, good);
  EXPECT_TRUE(good.Empty()) << good.Format();
}

TEST(TilefindCheck, BoardsAreMadeForEverySeedAndTooManyAttemptsAreNamed) {
  // Eight words of two letters get 8 rows and 2 columns, 16 cells for 16 letters, so the board has
  // no cell to spare.
  const std::vector<engine::Text> words = {u"一二", u"三四", u"五六", u"七八", u"九十", u"甲乙", u"丙丁", u"戊己"};
  Report report;
  TilefindBoardFigures figures;
  CheckTilefindBoards(words, "tight.txt", report, figures);
  EXPECT_TRUE(report.Empty()) << report.Format();
  ASSERT_EQ(figures.attempts.size(), static_cast<size_t>(kTilefindBoardSeeds));
  EXPECT_EQ(figures.milliseconds.size(), static_cast<size_t>(kTilefindBoardSeeds));
  // Every board takes at least one attempt: with none allowed, each seed is named.
  CheckTilefindBoards(words, "tight.txt", report, figures, 0);
  // The report was empty after the first run, so the 20 findings all come from the second. One per
  // seed also means that every board could still be cleared.
  EXPECT_EQ(report.Findings().size(), static_cast<size_t>(kTilefindBoardSeeds)) << report.Format();
  EXPECT_TRUE(report.Mentions("the board took 1 attempts; at most 0 are allowed (seed 20, 8 rows, 2 columns)")) << report.Format();
}

// Builds a board from rows given bottom first, so row 0 is the lowest; '_' stands for an empty
// cell, stored as 0. The width comes from the first row, so there must be at least one row and all
// must be equally long.
BoardData Board(std::vector<std::u16string> rowsBottomUp) {
  BoardData b;
  b.rows = static_cast<int32_t>(rowsBottomUp.size());
  b.cols = static_cast<int32_t>(rowsBottomUp[0].size());
  for (const auto& r : rowsBottomUp) {
    std::vector<char16_t> row;
    for (char16_t c : r) row.push_back(c == u'_' ? 0 : c);
    b.board.push_back(row);
  }
  return b;
}

TEST(TilefindCheck, ClearingTriesTheWordsInEveryOrder) {
  // 甲乙 stands in column 0 only once 丙丁 (row 1) is gone.
  const BoardData b = Board({u"甲戊", u"丙丁", u"乙己"});
  // 丙丁 comes last in the list but must go first. Then 乙己 drops from row 2 to row 1, and 甲乙 and 戊己
  // stand straight in columns 0 and 1.
  EXPECT_TRUE(CanClearByTracing(b, {u"甲乙", u"戊己", u"丙丁"}));
  // 庚 is not on the board, so 丙庚 can never be traced and the row between the other two words
  // stays.
  EXPECT_FALSE(CanClearByTracing(b, {u"甲乙", u"戊己", u"丙庚"}));
  // Every letter must go: a word list that leaves letters behind does not clear the board.
  EXPECT_FALSE(CanClearByTracing(b, {u"丙丁"}));
  // The row reads 天地, so 地天 is found only by tracing it backwards.
  EXPECT_TRUE(CanClearByTracing(Board({u"天地"}), {u"地天"}));
}

}  // namespace
}  // namespace ContentChecker
