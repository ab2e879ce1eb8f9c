/*
 * Exercises the layout search, the grid it yields and the rule checker. Search results are passed
 * through CheckLayout instead of being compared with fixed positions, so a change in search order
 * does not break them. Grid and CheckLayout are also tested on layouts written by hand.
 */
#include "tools/crossword_builder/layout.h"

#include <gtest/gtest.h>

namespace CrosswordBuilder {
namespace {

using CrosswordGame::Direction;
using engine::Text;

TEST(Layout, FindsValidConnectedLayoutsOfTheSmallestSize) {
  struct Case {
    const char* name;
    std::vector<Text> answers;
    int32_t size;
  };
  // The size is an upper limit. In the chain, the first answer takes columns 0 to 3, the second
  // runs down column 3, and the two-letter third adds column 4, which makes 5.
  const Case cases[] = {
      {"two crossing at their first characters", {u"一馬當先", u"一心一意"}, 4},
      {"two crossing in the middle", {u"萬眾一心", u"一馬當先"}, 4},
      {"five sharing characters", {u"一馬當先", u"先入為主", u"一心一意", u"萬眾一心", u"萬無一失"}, 7},
      {"a chain", {u"水滴石穿", u"穿針引線", u"線索"}, 5},
      {"words longer than four", {u"ABCDEF", u"XXCXX"}, 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::optional<Layout> layout = FindLayout(k.answers);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(CheckLayout(k.answers, *layout), "");
    EXPECT_LE(layout->size, k.size);
    // Nothing smaller works.
    EXPECT_FALSE(FindLayout(k.answers, layout->size - 1).has_value());
  }
}

TEST(Layout, RefusesWhatCannotBeLaidOut) {
  struct Case {
    const char* name;
    std::vector<Text> answers;
  };
  // The first two cases fail in the search at each size from 4 to 12; the other three are turned
  // away before it starts.
  const Case cases[] = {
      {"no shared character", {u"一馬當先", u"水滴石穿"}},
      {"one answer of three unconnected", {u"一馬當先", u"一心一意", u"水滴石穿"}},
      {"an answer of one character", {u"一馬當先", u"一"}},
      {"the same answer twice", {u"一馬當先", u"一馬當先"}},
      {"nothing", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_FALSE(FindLayout(k.answers).has_value());
  }
}

TEST(Layout, GridHoldsTheLettersAndZeroForBlocks) {
  const std::vector<Text> answers = {u"一馬當先", u"一心一意"};
  const Layout layout{4, {{0, 0, Direction::Across}, {0, 0, Direction::Down}}};
  const auto grid = layout.Grid(answers);
  EXPECT_EQ(grid[0][3], u'先');
  EXPECT_EQ(grid[3][0], u'意');
  EXPECT_EQ(grid[1][1], 0);
}

TEST(Layout, CheckLayoutNamesTheBrokenRule) {
  const std::vector<Text> two = {u"一馬當先", u"一心一意"};
  struct Case {
    const char* name;
    std::vector<Text> answers;
    Layout layout;
    const char* says;
  };
  // The side-by-side case passes the row scan and fails in column 0, where two stacked letters
  // form a run.
  const Case cases[] = {
      {"valid", two, {4, {{0, 0, Direction::Across}, {0, 0, Direction::Down}}}, ""},
      {"leaves the grid", two, {4, {{0, 1, Direction::Across}, {0, 1, Direction::Down}}}, "leaves the grid"},
      {"clash", two, {4, {{0, 0, Direction::Across}, {0, 1, Direction::Down}}}, "clash"},
      {"side by side", two, {5, {{0, 0, Direction::Across}, {1, 0, Direction::Across}}}, "not an answer"},
      {"not connected", two, {5, {{0, 0, Direction::Across}, {2, 0, Direction::Across}}}, "not all connected"},
      {"touching end to end", {u"一馬", u"心意"}, {4, {{0, 0, Direction::Across}, {0, 2, Direction::Across}}},
       "not an answer"},
      {"missing placement", two, {4, {{0, 0, Direction::Across}}}, "one placement per answer"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string problem = CheckLayout(k.answers, k.layout);
    // An empty string is found in any message, so the valid case needs an exact comparison.
    if (std::string(k.says).empty()) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(k.says), std::string::npos) << problem;
    }
  }
}

}  // namespace
}  // namespace CrosswordBuilder
