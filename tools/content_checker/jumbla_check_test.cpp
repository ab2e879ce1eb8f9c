/*
 * Feeds small scramble stages, written as UTF-8 text, to the stage check and compares its findings
 * with expected messages and line numbers. Two base stages, ten idioms and twelve sentences, pass
 * unchanged, so a case can break one thing by appending a line. The expected line numbers
 * therefore depend on how many lines those bases have. The last test runs the folder check on the
 * real content instead.
 */
#include "tools/content_checker/jumbla_check.h"

#include <gtest/gtest.h>

namespace ContentChecker {
namespace {

// Each call starts with a fresh Report, so findings of one case cannot show up in the next. The
// file name is just a label that comes back in Finding::file.
Report Check(const std::string& utf8) {
  Report report;
  CheckJumblaStageText(engine::ToUtf16(utf8), "jumbla/t.txt", report);
  return report;
}

// Ten idioms: with lettersIncrease 0 every one is played, 10 x 100 = 1000.
const std::string kIdioms =
    "@title 四字成語\n@lettersIncrease 0\n@bonusPerLevel 100\n"
    "一帆風順\n心花怒放\n畫蛇添足\n守株待兔\n亡羊補牢\n對牛彈琴\n井底之蛙\n半途而廢\n雪中送炭\n如魚得水\n";

// Sentences of 3, 4 and 5 parts, four each, wordsPerLevel 4: 12 played at 100.
std::string Sentences(const std::string& extra = "") {
  std::string out = "@title 諺語\n@wordsPerLevel 4\n@lettersIncrease 1\n@bonusPerLevel 100\n";
  const char* three[] = {"甲 乙 丙", "丁 戊 己", "庚 辛 壬", "子 丑 寅"};
  const char* four[] = {"一 二 三 四", "五 六 七 八", "天 地 玄 黃", "宇 宙 洪 荒"};
  const char* five[] = {"春 夏 秋 冬 年", "東 南 西 北 中", "金 木 水 火 土", "山 川 河 海 湖"};
  for (auto* list : {three, four, five})
    for (int i = 0; i < 4; ++i) out += std::string(list[i]) + "\t提示\n";
  return out + extra;
}

TEST(JumblaCheck, GoodStagesHaveNoFindings) {
  // The idioms make exactly 1000 points, so this also pins that equalling the unlock score is
  // enough.
  for (const std::string& text : {kIdioms, Sentences()}) {
    const Report report = Check(text);
    EXPECT_TRUE(report.Empty()) << report.Format();
  }
}

TEST(JumblaCheck, FindsBrokenStagesAtTheirLines) {
  struct Case {
    const char* name;
    std::string text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"a duplicate entry", kIdioms + "一帆風順\n", 14, "duplicate entry '一帆風順' (first at line 4)"},
      {"a parse problem", kIdioms + "@wordsPerLevel 0\n", 14, "@wordsPerLevel must be at least 1"},
      {"an empty entry", kIdioms + "\t提示\n", 14, "the entry is empty"},
      {"too few entries", "@title 少\n@lettersIncrease 0\n一帆風順\n心花怒放\n", 0, "a game plays 2 entries at 100 points: 200 cannot reach the unlock score 1000"},
      {"an idiom never reached", kIdioms + "一二三四五\n", 14, "has 5 units, a count the levels never reach"},
      {"two parts", Sentences("甲乙 丙丁\t提示\n"), 17, "has 2 parts; a sentence needs 3 to 5"},
      {"six parts", Sentences("一 二 三 四 五 六\t提示\n"), 17, "has 6 parts"},
      {"identical parts", Sentences("一 二 一\t提示\n"), 17, "has two identical parts"},
      {"an empty part", Sentences("一  二 三\t提示\n"), 17, "has an empty part"},
      {"no title", "@lettersIncrease 0\n" + kIdioms.substr(kIdioms.find("一帆")), 0, "the stage has no @title"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Report report = Check(k.text);
    const auto& f = report.Findings();
    // One matching finding is enough, because a broken line may lead to further findings.
    const auto hit = std::find_if(f.begin(), f.end(), [&](const Finding& x) { return x.message.find(k.says) != std::string::npos; });
    ASSERT_NE(hit, f.end()) << report.Format();
    EXPECT_EQ(hit->file, "jumbla/t.txt");
    EXPECT_EQ(hit->line, k.line);
  }
}

// With a level-up of one unit, each level plays up to wordsPerLevel entries of its count.
TEST(JumblaCheck, CountsOnlyTheEntriesOneGamePlays) {
  std::string text = "@title 諺語\n@wordsPerLevel 3\n@lettersIncrease 1\n@bonusPerLevel 100\n";
  // The index keeps the first parts different, so the entries are not duplicates. Counting all 12
  // would give 1200 and pass; only the 3 played may count.
  for (int i = 0; i < 12; ++i) text += "甲" + std::to_string(i) + " 乙 丙\t提示\n";  // 12 of 3 parts, 3 played
  const Report report = Check(text);
  EXPECT_TRUE(report.Mentions("a game plays 3 entries at 100 points: 300")) << report.Format();
}

TEST(JumblaCheck, TheShippedScrambleContentPasses) {
  Report report;
  CheckJumblaContent(IDIOM_CONTENT_DIR, report);
  EXPECT_TRUE(report.Empty()) << report.Format();
}

}  // namespace
}  // namespace ContentChecker
