/*
 * Tests the matching checks at two levels. The first tests pass stage text straight to the stage
 * check, while the fixture tests write a small content folder to disk and run the folder check
 * over it, list included. Both build their stages with TextStage, whose fixed layout makes the
 * expected line numbers predictable. The fixture tests also compare the total number of findings
 * where one fault must not be reported twice. The last tests cover the real content and the
 * registry of checks.
 */
#include "tools/content_checker/pairo_check.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tools/content_checker/content_kinds.h"

namespace ContentChecker {
namespace {

// A stage of `n` pairs 甲k / 乙k with the given settings lines.
std::string TextStage(int n, const std::string& settings = "@title 測試\n@bonusPerLevel 70\n") {
  std::string out = settings;
  for (int k = 1; k <= n; ++k) out += "甲" + std::to_string(k) + "\t乙" + std::to_string(k) + "\n";
  return out;
}

Report Check(const std::string& utf8, bool pictures = false) {
  Report report;
  CheckPairoStageText(engine::ToUtf16(utf8), pictures, "pairo/t.txt", report);
  return report;
}

TEST(PairoCheck, AGoodStageHasNoFindings) {
  // 20 pairs at 70 points make exactly 1400, the smallest score that passes.
  const Report report = Check(TextStage(20));
  EXPECT_TRUE(report.Empty()) << report.Format();
  // Two pairs are enough here because 2 x 700 also makes 1400.
  const Report pictures = Check("@title 看圖\n@bonusPerLevel 700\nfish+wave\t如魚得水\nsnowflake+fire\t雪中送炭\n", true);
  EXPECT_TRUE(pictures.Empty()) << pictures.Format();
}

TEST(PairoCheck, FindsBrokenStagesAtTheirLines) {
  struct Case {
    const char* name;
    std::string text;
    bool pictures;
    int line;
    const char* says;
  };
  const std::string head = "@title 測試\n@bonusPerLevel 70\n";
  const Case cases[] = {
      {"too few pairs for the unlock score", TextStage(19), false, 0, "19 pairs at 70 points make 1330, below the unlock score 1400"},
      {"no bonus set", TextStage(26, "@title 測試\n"), false, 0, "26 pairs at 0 points make 0"},
      {"a parse problem", TextStage(20) + "甲乙\n", false, 23, "a pair needs two fields separated by one TAB"},
      {"an empty field", TextStage(20) + "丙\t\n", false, 23, "a field of the pair is empty"},
      {"a text twice across columns", TextStage(20) + "乙3\t丁\n", false, 23, "'乙3' appears twice in the stage (first at line 5)"},
      {"a space at an end", TextStage(20) + "丙 \t丁\n", false, 23, "has white space at an end"},
      {"level larger than the maximum", TextStage(20, head + "@pairsCount 9\n"), false, 0, "@pairsCount 9 is above @pairsMaximum 8"},
      {"no title", TextStage(20, "@bonusPerLevel 70\n"), false, 0, "the stage has no @title"},
      {"unknown picture", head + "fish+dragon\t如魚得水\n", true, 3, "names no drawn picture 'dragon'"},
      {"too many pictures", head + "fish+wave+sun+moon\t如魚得水\n", true, 3, "needs one to three names"},
      {"same pictures reordered", head + "fish+wave\t如魚得水\nwave+fish\t魚水之歡\n", true, 4, "uses the same pictures as line 3"},
      {"idiom twice", head + "fish\t如魚得水\nwave\t如魚得水\n", true, 4, "'如魚得水' appears twice"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Report report = Check(k.text, k.pictures);
    const auto& f = report.Findings();
    const auto hit = std::find_if(f.begin(), f.end(), [&](const Finding& x) { return x.message.find(k.says) != std::string::npos; });
    // ASSERT ends the test when nothing matched, so the end iterator is not dereferenced below.
    ASSERT_NE(hit, f.end()) << report.Format();
    EXPECT_EQ(hit->file, "pairo/t.txt");
    EXPECT_EQ(hit->line, k.line);
  }
}

// Gives each test its own content folder on disk and removes it afterwards. Run still uses the
// shipped partner table, so texts written here should not be idioms that the table relates to each
// other.
class PairoContentFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture do not share a folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("pairo_check_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "pairo");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The temporary stream is closed at the end of the statement, so the text is on disk before Run
  // reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / "pairo" / name) << text; }
  Report Run() {
    Report report;
    CheckPairoContent(dir_, report);
    return report;
  }
  std::filesystem::path dir_;
};

TEST_F(PairoContentFolder, ChecksTheListedStagesAndTheirSeries) {
  Write("stages.txt", "# list\nTebo_GameTextText\tTextText\t近義成語\t1\nTebo_GameTextText2\tTextText\t近義成語\t2\n");
  Write("Tebo_GameTextText.txt", TextStage(20));
  std::string second = "@title 二\n@bonusPerLevel 70\n甲5\t別的\n";
  for (int k = 1; k <= 19; ++k) second += "丙" + std::to_string(k) + "\t丁" + std::to_string(k) + "\n";
  Write("Tebo_GameTextText2.txt", second);
  const Report report = Run();
  ASSERT_EQ(report.Findings().size(), 1u) << report.Format();
  EXPECT_EQ(report.Findings()[0].file, "pairo/Tebo_GameTextText2.txt");
  EXPECT_EQ(report.Findings()[0].line, 3);
  EXPECT_TRUE(report.Mentions("'甲5' repeats within its series (also at pairo/Tebo_GameTextText.txt:7)")) << report.Format();
}

TEST_F(PairoContentFolder, TheListAndTheFilesMustAgree) {
  Write("stages.txt", "Tebo_GameTextText\tTextText\t近義成語\t1\nTebo_GameTextText2\tTextText\t近義成語\t2\n");
  Write("Tebo_GameTextText.txt", TextStage(20));
  Write("Tebo_GameTextTextD.txt", TextStage(20));
  const Report report = Run();
  EXPECT_TRUE(report.Mentions("missing: listed in pairo/stages.txt but there is no such file")) << report.Format();
  EXPECT_TRUE(report.Mentions("not listed in pairo/stages.txt")) << report.Format();
  // The count shows that a listed file that does not exist is reported once, not a second time as
  // unreadable.
  EXPECT_EQ(report.Findings().size(), 2u) << report.Format();
}

// The list is read by the games' own reader: every line the scenes and menus would skip is a
// finding at its line, with the reader's reason.
TEST_F(PairoContentFolder, ListLinesTheGamesWouldSkipAreFindings) {
  Write("stages.txt",
        "Tebo_GameTextText\tTextText\t近義成語\t1\n"
        "Tebo_GameTextText2\t近義成語\t第二關\n"
        "Tebo_GameTextText3\tTextText\t近義成語\t3\n");
  for (const char* file : {"Tebo_GameTextText.txt", "Tebo_GameTextText2.txt", "Tebo_GameTextText3.txt"})
    Write(file, TextStage(20));
  const Report report = Run();
  EXPECT_TRUE(report.Mentions("expected a scene, a series, its display name and a stage number separated by tabs; line skipped"))
      << report.Format();
  EXPECT_TRUE(report.Mentions("stage 3 of series TextText comes after stage 1")) << report.Format();
  std::vector<int> listLines;
  for (const auto& f : report.Findings())
    if (f.file == "pairo/stages.txt") listLines.push_back(f.line);
  EXPECT_EQ(listLines, (std::vector<int>{2, 3})) << report.Format();
  // The skipped stages open from no menu.
  EXPECT_TRUE(report.Mentions("not listed in pairo/stages.txt")) << report.Format();
  // Two list lines and two unlisted files make four. All three files hold the same pairs, so
  // reading a skipped stage under the same series would add repeats and raise the count.
  EXPECT_EQ(report.Findings().size(), 4u) << report.Format();
}

TEST_F(PairoContentFolder, StageFilesWithoutAListAreReported) {
  Write("Tebo_GameTextText.txt", TextStage(20));
  const Report report = Run();
  EXPECT_TRUE(report.Mentions("missing: the stage files are listed nowhere")) << report.Format();
}

TEST(PairoCheck, TheShippedMatchingContentPasses) {
  Report report;
  // Runs on the real content folder, so a content edit alone can make this test fail.
  CheckPairoContent(IDIOM_CONTENT_DIR, report);
  EXPECT_TRUE(report.Empty()) << report.Format();
}

TEST(ContentKinds, TheRegistryHoldsTheScrambleAndMatchingChecks) {
  std::vector<std::string> names;
  // Joins name and folder, so a check registered under the right name but the wrong folder fails
  // too.
  for (const ContentKind& kind : ContentKinds()) names.push_back(std::string(kind.name) + ":" + kind.folder);
  EXPECT_NE(std::find(names.begin(), names.end(), "scramble:jumbla"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "matching:pairo"), names.end());
}

}  // namespace
}  // namespace ContentChecker
