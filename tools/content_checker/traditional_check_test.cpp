/*
 * Tests the check from its parts up to whole folder runs. The conversion and folder tests start
 * the real opencc, so they need it installed. Most inputs are fixture files whose line numbers and
 * texts are repeated in the expectations, so editing a fixture means updating the numbers here.
 * The table tests need no opencc, except the one for a missing table, which goes through the full
 * check.
 */
#include "tools/content_checker/traditional_check.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ContentChecker {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(IDIOM_TEST_DATA_DIR) / "fixtures";

TEST(TraditionalCheck, ConvertsAllLinesInOneRun) {
  std::string error;
  // The empty third line must survive: four lines go in and four must come back, or ConvertS2tw
  // reports a count mismatch.
  const auto converted = ConvertS2tw({"马到成功", "一馬當先", "", "abc\t一心"}, error);
  ASSERT_TRUE(converted.has_value()) << error;
  EXPECT_EQ(*converted, (std::vector<std::string>{"馬到成功", "一馬當先", "", "abc\t一心"}));
}

TEST(TraditionalCheck, FlagsSimplifiedLinesWithFileAndLine) {
  Report report;
  // The allow-list does not exist on purpose; that reads as an empty list and adds no finding of
  // its own, so the count stays at one.
  CheckTraditionalForms(kFixtures / "s2tw", kFixtures / "no_such_allow_list.tsv", report);
  ASSERT_EQ(report.Findings().size(), 1u) << report.Format();
  const Finding& f = report.Findings()[0];
  EXPECT_EQ(f.file, "jumbla/words.txt");
  EXPECT_EQ(f.line, 3);
  EXPECT_NE(f.message.find("opencc s2tw gives: 馬到成功"), std::string::npos) << f.message;
}

TEST(TraditionalCheck, AllowListedLinesPass) {
  Report report;
  // Same folder as the test above, so the one difference is the allow-list, which must hold the
  // flagged line's full text.
  CheckTraditionalForms(kFixtures / "s2tw", kFixtures / "s2tw_allow.tsv", report);
  EXPECT_TRUE(report.Empty()) << report.Format();
}

TEST(TraditionalCheck, TraditionalContentPasses) {
  Report report;
  CheckTraditionalForms(kFixtures / "content_ok", kFixtures / "s2tw_allow.tsv", report);
  EXPECT_TRUE(report.Empty()) << report.Format();
}

TEST(TraditionalCheck, AllowListLinesNeedAReason) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "content_checker_allow_test.tsv";
  {
    std::ofstream out(path);
    out << "# comment\n台北\tthe city's common name\nno reason here\n";
  }
  Report report;
  const AllowList list = LoadAllowList(path, report);
  std::filesystem::remove(path);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(list.count("台北"), 1u);
  ASSERT_EQ(report.Findings().size(), 1u);
  // Comment lines are skipped but still counted, which puts the line without a reason at 3.
  EXPECT_EQ(report.Findings()[0].line, 3);
}

TEST(VariantTable, ReplacesCharactersEverywhereAndWordsOnlyInThoseWords) {
  Report report;
  const VariantTable table = VariantTable::Load(kFixtures / "variants" / "table.tsv", report);
  ASSERT_TRUE(report.Empty()) << report.Format();
  struct Case {
    const char* text;
    const char* standard;
  };
  // 昇 changes in 雞犬昇天 but not in 旭日東昇, so the table has to list it within a longer word. 跡 behaves
  // likewise: 事跡 changes and 足跡 does not.
  const Case cases[] = {
      {"唇亡齒寒", "脣亡齒寒"},
      {"白費唇舌，唇槍舌劍", "白費脣舌，脣槍舌劍"},
      {"他的事跡", "他的事蹟"},
      {"足跡與跡象", "足跡與跡象"},
      {"雞犬昇天", "雞犬升天"},
      {"旭日東昇", "旭日東昇"},
      {"上樑不正下樑歪", "上梁不正下梁歪"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::ToUtf8(table.Normalise(engine::ToUtf16(c.text))), c.standard) << c.text;
}

TEST(VariantTable, LongestEntryWinsAtAPosition) {
  VariantTable table;
  // The shorter entry goes in first, so taking the first match would give 事迹. At position 0 the
  // two-character entry wins and the scan jumps to 2; 足 is copied, and the 跡 at 3 falls to the
  // short entry.
  table.Add({u"跡", u"迹", "fixture", 1});
  table.Add({u"事跡", u"事蹟", "fixture", 2});
  EXPECT_EQ(engine::ToUtf8(table.Normalise(u"事跡足跡")), "事蹟足迹");
}

TEST(VariantTable, BrokenTableLinesAreFindings) {
  Report report;
  const VariantTable table = VariantTable::Load(kFixtures / "variants" / "bad_table.tsv", report);
  struct Expected {
    int line;
    const char* says;
  };
  // Listed in the order Load reports them, not by line number, since the loop below compares index
  // by index.
  const Expected expected[] = {
      {3, "'脣' is listed as its own standard form"},
      {4, "'唇' is listed twice (first at line 2)"},
      {7, "a variant line needs the variant, a tab, the standard form, a tab and the reason"},
      {8, "a variant line needs the variant, a tab, the standard form, a tab and the reason"},
      // checked once the whole table is read
      {6, "the standard form '秘密' holds a listed variant (it would become '祕密')"},
  };
  ASSERT_EQ(report.Findings().size(), std::size(expected)) << report.Format();
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(report.Findings()[i].line, expected[i].line) << report.Format();
    EXPECT_NE(report.Findings()[i].message.find(expected[i].says), std::string::npos) << report.Findings()[i].message;
  }
  EXPECT_EQ(table.Entries().size(), 3u);
}

TEST(VariantTable, AMissingTableIsAFinding) {
  Report report;
  // The folder needs Chinese text for this to work, because the table is not loaded without any.
  // The opencc pass still runs with an empty table and must add nothing to the single finding.
  CheckTraditionalForms(kFixtures / "content_ok", kFixtures / "s2tw_allow.tsv", kFixtures / "no_such_table.tsv", report);
  ASSERT_EQ(report.Findings().size(), 1u) << report.Format();
  EXPECT_EQ(report.Findings()[0].message, "cannot read the variant table");
}

// Standard forms that opencc's Taiwan phrases rewrite into variants pass; variants are found
// with the standard line to write; a Simplified character is still found by opencc.
TEST(TraditionalCheck, VariantTableOverridesOpenccAndFindsVariants) {
  Report report;
  CheckTraditionalForms(kFixtures / "variants" / "content", kFixtures / "s2tw_allow.tsv",
                        kFixtures / "variants" / "table.tsv", report);
  struct Expected {
    int line;
    const char* says;
  };
  const Expected expected[] = {
      {6, "variant form where the standard form is required: '唇' -> '脣' (fixture: 脣 is the standard form); "
          "write: 脣亡齒寒\t雙方關係密切"},
      {7, "variant form where the standard form is required: '事跡' -> '事蹟' (fixture: only in this word; 足跡 stays); "
          "'唇' -> '脣' (fixture: 脣 is the standard form); write: 沿著足跡找到他的事蹟，白費脣舌"},
      {8, "not in Taiwan Traditional forms; opencc s2tw gives: 馬到成功\t一開始就順利"},
  };
  ASSERT_EQ(report.Findings().size(), std::size(expected)) << report.Format();
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(report.Findings()[i].file, "jumbla/words.txt");
    EXPECT_EQ(report.Findings()[i].line, expected[i].line) << report.Format();
    EXPECT_EQ(report.Findings()[i].message, expected[i].says);
  }
}

TEST(TraditionalCheck, RecognisesChineseText) {
  EXPECT_TRUE(HasChineseText("一"));
  // The full-width comma, U+FF0C, is enough by itself; é at U+00E9 lies below every range.
  EXPECT_TRUE(HasChineseText("abc，"));
  EXPECT_FALSE(HasChineseText("plain ascii\t12"));
  EXPECT_FALSE(HasChineseText("é"));
}

}  // namespace
}  // namespace ContentChecker
