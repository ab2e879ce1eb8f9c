/*
 * Checks the keyboard lookup from both sides: ids in the table, with levels inside and outside
 * their range, and ids that are not in it. Some texts are compared literally, and the whole table
 * is then walked to check its form, so a typing slip in any entry that repeats a character or
 * loses a row is caught.
 */
#include "games/crossword/model/keyboard_table.h"

#include <gtest/gtest.h>

#include <set>

namespace CrosswordGame {
namespace {

TEST(KeyboardTable, TableSectionsGiveTheirLevelText) {
  struct Case {
    const char16_t* section;
    int level;
    const char16_t* text;
  };
  // Levels 0 and 24 are the ends of the range, where a shifted or short list would show.
  const Case cases[] = {
      {u"section_1", 0, u"一入馬為 意先眾無 心主萬當失"},
      {u"section_1", 24, u"望爭揚水穿 梅暗志鬥秋 毫明昂察渴止"},
      {u"section_2", 0, u"離水靡向音枕 憂失之披造山 虛壁高無所流"},
      {u"section_2", 13, u"山易差平河人 用強無而近事 舉壯所意氣輕"},
      {u"section_3", 0, u"酒林楊地首水 石畏尾天出可 人落肉性池言花頭"},
      {u"section_3", 24, u"流桃可源右外左 不世一柱永垂強 逢乳砥乾未臭中朽"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.level);
    std::optional<engine::Text> text = KeyboardTextFor(k.section, k.level);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, k.text);
  }
}

TEST(KeyboardTable, EveryTableTextHasThreeRowsOfDistinctCharacters) {
  for (const char16_t* section : {u"section_1", u"section_2", u"section_3"}) {
    EXPECT_TRUE(IsKeyboardTableSection(section));
    for (int level = 0; level < 25; ++level) {
      SCOPED_TRACE(level);
      std::optional<engine::Text> text = KeyboardTextFor(section, level);
      ASSERT_TRUE(text.has_value());
      const std::vector<engine::Text> rows = engine::Split(*text, u' ');
      EXPECT_EQ(rows.size(), 3u);
      // One set serves all three rows, so a character repeated in another row fails as well.
      std::set<char16_t> seen;
      for (const engine::Text& row : rows) {
        EXPECT_FALSE(row.empty());
        for (char16_t c : row) EXPECT_TRUE(seen.insert(c).second) << "repeated key";
      }
    }
  }
}

TEST(KeyboardTable, TableSectionOutsideItsLevelsKeepsTheKeyboard) {
  // 25 is the first level past the end.
  EXPECT_FALSE(KeyboardTextFor(u"section_1", 25).has_value());
  EXPECT_FALSE(KeyboardTextFor(u"section_3", 1000).has_value());
  EXPECT_FALSE(KeyboardTextFor(u"section_2", -1).has_value());
}

TEST(KeyboardTable, OtherSectionsGetTheLatinKeyboard) {
  EXPECT_EQ(FallbackKeyboardText(), u"QWERTYUIOP ASDFGHJKL ZXCVBNM");
  // Near misses are included: a capital letter or a trailing space is enough to make an id foreign
  // to the table.
  for (const char16_t* section : {u"section_4", u"Section_1", u"", u"section_1 "}) {
    EXPECT_FALSE(IsKeyboardTableSection(section));
    std::optional<engine::Text> text = KeyboardTextFor(section, 0);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, u"QWERTYUIOP ASDFGHJKL ZXCVBNM");
    // Level 99 would give none in a table section; here the level has no influence.
    EXPECT_EQ(KeyboardTextFor(section, 99), text);
  }
}

}  // namespace
}  // namespace CrosswordGame
