/*
 * Tests the partner table and the rule that a card of a matching stage may fit only one partner.
 * The table tests load a fixture table and either query it or compare the findings it gives. The
 * stage tests parse a fixture stage, hand its pairs to the second-partner rule and compare the
 * findings by line and message. One further test writes a small content folder to the temporary
 * directory and runs the full matching check on it, and the last loads the shipped table alone.
 */
#include "tools/content_checker/partner_check.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "tools/content_checker/pairo_check.h"
#include "tools/content_checker/text_file.h"

namespace ContentChecker {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(IDIOM_TEST_DATA_DIR) / "fixtures" / "partners";

struct Expected {
  int line;
  const char* message;
};

// Compares number, order, line and message; the file of a finding is not compared. The size
// assertion leaves this helper on a mismatch, so the loop cannot index past the findings, but the
// calling test goes on.
void ExpectFindings(const Report& report, const std::vector<Expected>& expected) {
  ASSERT_EQ(report.Findings().size(), expected.size()) << report.Format();
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(report.Findings()[i].line, expected[i].line) << report.Format();
    EXPECT_EQ(report.Findings()[i].message, expected[i].message);
  }
}

// Loads the table afresh on each call. EXPECT is used because ASSERT cannot stand in a function
// that returns a value.
PartnerTable FixtureTable() {
  Report report;
  PartnerTable table = PartnerTable::Load(kFixtures / "table.tsv", report);
  EXPECT_TRUE(report.Empty()) << report.Format();
  return table;
}

// Runs only the second-partner rule on a parsed fixture, so nothing the parser complains about
// reaches the returned report. An unreadable fixture fails the expectation and goes on as empty
// text.
Report CheckStage(const std::string& name, bool opposite) {
  const std::optional<std::string> text = ReadTextFile(kFixtures / name);
  EXPECT_TRUE(text.has_value()) << name;
  // Must be alive during the parse, since it captures what the parser logs.
  engine::LogCapture quiet;
  const Pairo::StageFile stage = Pairo::ParseStageFile(name, engine::ToUtf16(text.value_or("")));
  Report report;
  CheckSecondPartners(stage.pairs, opposite, FixtureTable(), "pairo/" + name, report);
  return report;
}

TEST(PartnerTable, NearSynonymsAndOppositesThroughThem) {
  const PartnerTable table = FixtureTable();
  struct Case {
    const char16_t* a;
    const char16_t* b;
    bool near;
    bool opposite;
  };
  // The third row pins that an idiom is not its own near-synonym, and the last that two idioms can
  // stand in neither relation.
  const Case cases[] = {
      {u"人山人海", u"人聲鼎沸", true, false},
      {u"摩肩接踵", u"人聲鼎沸", true, false},  // members of one group, neither named on an opposite line
      {u"人山人海", u"人山人海", false, false},
      {u"人山人海", u"寥寥無幾", false, true},
      {u"寥寥無幾", u"人聲鼎沸", false, true},  // a near-synonym of one side opposes the other side
      {u"全心全意", u"三心二意", false, true},
      {u"一心一意", u"寥寥無幾", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::ToUtf8(c.a) + " / " + engine::ToUtf8(c.b));
    EXPECT_EQ(table.NearSynonyms(c.a, c.b), c.near);
    EXPECT_EQ(table.Opposites(c.a, c.b), c.opposite);
    // Asked again with the sides swapped: an opposite must be found whichever idiom comes first.
    EXPECT_EQ(table.Opposites(c.b, c.a), c.opposite);
  }
}

TEST(PartnerTable, BrokenTableLinesAreFindings) {
  Report report;
  PartnerTable::Load(kFixtures / "bad_table.tsv", report);
  ExpectFindings(report, {
                             {2, "a near line needs 'near', a tab and at least two idioms separated by spaces"},
                             {3, "an idiom appears twice in the group"},
                             {4, "an opposite line needs 'opposite', a tab, one side's idioms, a tab and the other side's"},
                             {5, "an idiom appears twice on the opposite line"},
                             {6, "a table line starts with 'near' or 'opposite', not 'far'"},
                             {0, "'無拘無束' and '自由自在' are both near-synonyms and opposites"},
                         });
}

TEST(PartnerTable, AMissingTableIsAFinding) {
  Report report;
  PartnerTable::Load(kFixtures / "no_such_table.tsv", report);
  ExpectFindings(report, {{0, "cannot read the partner table"}});
}

// 人聲鼎沸 stands beside 人山人海 in a near-synonym stage; 寥寥無幾, an opposite of 人山人海,
// is no second partner there.
TEST(SecondPartners, NearSynonymStage) {
  // One card gives two findings because 人聲鼎沸 is near both cards of the earlier pair. Both stand at
  // the later pair's line, 5, and name the earlier line, 3.
  ExpectFindings(CheckStage("near_stage.txt", false),
                 {
                     {5, "'人聲鼎沸' is a near-synonym of '人山人海' (line 3, partner '摩肩接踵'), so a card fits two partners"},
                     {5, "'人聲鼎沸' is a near-synonym of '摩肩接踵' (line 3, partner '人山人海'), so a card fits two partners"},
                 });
}

// The faults of the first opposite-meaning stage: 人聲鼎沸 fits 寥寥無幾 as well as 鴉雀無聲, and
// 全心全意 fits 三心二意 as well as 半心半意.
TEST(SecondPartners, OppositeMeaningStage) {
  ExpectFindings(CheckStage("opposite_stage.txt", true),
                 {
                     {5, "'人聲鼎沸' is a near-synonym of '人山人海' (line 3, partner '寥寥無幾'), so a card fits two partners"},
                     {5, "'人聲鼎沸' is also an opposite of '寥寥無幾' (line 3, partner '人山人海'), so a card fits two partners"},
                     {6, "'全心全意' is a near-synonym of '一心一意' (line 4, partner '三心二意'), so a card fits two partners"},
                     {6, "'全心全意' is also an opposite of '三心二意' (line 4, partner '一心一意'), so a card fits two partners"},
                 });
}

TEST(SecondPartners, OppositeStagesAreKnownByTheirScene) {
  EXPECT_TRUE(IsOppositeStage("Tebo_GameTextTextD"));
  EXPECT_TRUE(IsOppositeStage("Tebo_GameTextTextD4"));
  EXPECT_FALSE(IsOppositeStage("Tebo_GameTextText2"));
  EXPECT_FALSE(IsOppositeStage("Tebo_GameImageText"));
}

// The matching content check runs the rule with the shipped table on the text stages: the first
// opposite-meaning stage as it was, with 人聲鼎沸/鴉雀無聲 beside 人山人海/寥寥無幾.
TEST(SecondPartners, TheMatchingContentCheckFindsThemWithTheShippedTable) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("partner_check_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir / "pairo");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // check reads it.
  std::ofstream(dir / "pairo" / "stages.txt") << "Tebo_GameTextTextD\tTextTextD\t反義成語\t1\n";
  std::string stage = "@title 反義成語 第一關\n@bonusPerLevel 70\n人山人海\t寥寥無幾\n人聲鼎沸\t鴉雀無聲\n";
  // Filler pairs, numbered so that no two are alike; they bring the stage to 20 pairs.
  for (int k = 1; k <= 18; ++k) stage += "甲" + std::to_string(k) + "\t乙" + std::to_string(k) + "\n";
  std::ofstream(dir / "pairo" / "Tebo_GameTextTextD.txt") << stage;
  Report report;
  CheckPairoContent(dir, report);
  // Removed before the expectations, so a failing one leaves no folder behind.
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(report.Mentions("'人聲鼎沸' is a near-synonym of '人山人海' (line 3, partner '寥寥無幾'), so a card fits two partners"))
      << report.Format();
  // Findings elsewhere fail the test, so the stage list and the filler pairs must give none.
  for (const Finding& f : report.Findings()) {
    EXPECT_EQ(f.file, "pairo/Tebo_GameTextTextD.txt");
    EXPECT_EQ(f.line, 4);
  }
}

// The shipped table reads cleanly.
TEST(SecondPartners, TheShippedTableIsWellFormed) {
  Report report;
  PartnerTable::Load(ShippedPartnerTablePath(), report);
  EXPECT_TRUE(report.Empty()) << report.Format();
}

}  // namespace
}  // namespace ContentChecker
