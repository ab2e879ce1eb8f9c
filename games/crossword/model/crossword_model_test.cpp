/*
 * Pins down the model's small contracts: the exact form of the progress key, position equality,
 * the numeric direction values and the section lookup. The cases need no files or shared state.
 */
#include "games/crossword/model/crossword_model.h"

#include <gtest/gtest.h>

namespace CrosswordGame {
namespace {

TEST(CrosswordModel, SaveKeyIsSectionUnderscoreLevel) {
  EXPECT_EQ(SaveKey(u"section_2", 0), u"section_2_0");
  EXPECT_EQ(SaveKey(u"section_1", 24), u"section_1_24");
  Crossword crossword;
  crossword.sectionUniqueId = u"extra";
  crossword.levelIndex = 103;
  // The overload taking a puzzle must build its key from the same two fields.
  EXPECT_EQ(SaveKey(crossword), u"extra_103");
}

TEST(CrosswordModel, PositionsCompareBothFields) {
  EXPECT_EQ(Pos(3, 5), Pos(3, 5));
  // Swapped coordinates catch a comparison that mixes up row and column.
  EXPECT_NE(Pos(3, 5), Pos(5, 3));
  EXPECT_NE(Pos(3, 5), Pos(3, 4));
  EXPECT_EQ(Pos(), Pos(0, 0));
}

TEST(CrosswordModel, DirectionValuesAreFixed) {
  EXPECT_EQ(static_cast<int32_t>(Direction::Across), 0);
  EXPECT_EQ(static_cast<int32_t>(Direction::Down), 1);
}

TEST(CrosswordModel, GetSectionInfoFindsTheFirstExactMatch) {
  const std::vector<SectionInfo> sections = {
      {u"初級", u"section_1", {"crossword/section_1/level_00.txt"}},
      {u"中級", u"section_2", {}},
      {u"重複", u"section_2", {}},
  };
  ASSERT_NE(GetSectionInfo(sections, u"section_1"), nullptr);
  EXPECT_EQ(GetSectionInfo(sections, u"section_1")->displayName, u"初級");
  // Two sections share this id, so comparing addresses proves that the first one is returned, not
  // merely an equal one.
  EXPECT_EQ(GetSectionInfo(sections, u"section_2"), &sections[1]);
  EXPECT_EQ(GetSectionInfo(sections, u"section_9"), nullptr);
  EXPECT_EQ(GetSectionInfo(sections, u"Section_1"), nullptr);  // ordinal, case counts
  // A mere prefix of an id must not match.
  EXPECT_EQ(GetSectionInfo(sections, u"section_"), nullptr);
  EXPECT_EQ(GetSectionInfo({}, u"section_1"), nullptr);
}

}  // namespace
}  // namespace CrosswordGame
