/*
 * Tests the glossary check on text built in memory and then on small content folders. The
 * in-memory tests start with the same header, so the line numbers they expect follow from the
 * order in which the pieces are joined. They cover a good file, a file with a set of faulty lines,
 * and a draft, where findings and warnings must be told apart.
 */
#include "tools/content_checker/glossary_check.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ContentChecker {
namespace {

const std::string kFixtures = std::string(IDIOM_TEST_DATA_DIR) + "/fixtures/";

const char* const kHeader = "# key\tdisplay\tkind\tpinyin\tzhuyin\texplanation\texample\tgames\n";
const char* const kGood =
    "一馬當先\t一馬當先\t成語\tyi1 ma3 dang1 xian1\tㄧ ㄇㄚˇ ㄉㄤ ㄒㄧㄢ\t帶頭衝在最前面\t比賽一開始，她就一馬當先。\tcrossword,wordgrid\n"
    "竹籃打水一場空\t竹籃打水——一場空\t歇後語\tzhu2 lan2 da3 shui3 yi1 chang3 kong1\t"
    "ㄓㄨˊ ㄌㄢˊ ㄉㄚˇ ㄕㄨㄟˇ ㄧ ㄔㄤˇ ㄎㄨㄥ\t白忙一場\t\tscramble\n"
    "了解\t了解\t詞語\tliao3 jie3\tㄌㄧㄠˇ ㄐㄧㄝˇ\t清楚地知道\t\twordgrid\n";

// The line must match exactly and the message only in part; both must hold for the same finding.
bool Has(const Report& report, int line, const std::string& says) {
  const auto& f = report.Findings();
  return std::any_of(f.begin(), f.end(), [&](const Finding& x) {
    return x.line == line && x.message.find(says) != std::string::npos;
  });
}

TEST(GlossaryCheck, AGoodFileHasNoFindings) {
  Report report;
  std::vector<std::string> warnings;
  CheckGlossaryText(std::string(kHeader) + kGood, {u"一馬當先", u"竹籃打水一場空", u"了解"}, "glossary.tsv", report,
                    warnings);
  EXPECT_TRUE(report.Empty()) << report.Format();
  EXPECT_TRUE(warnings.empty());
}

TEST(GlossaryCheck, EachBadLineIsNamed) {
  const std::string text = std::string(kHeader) + kGood +
      "少一欄\t少一欄\t詞語\tshao3 yi1 lan2\tㄕㄠˇ ㄧ ㄌㄢˊ\t說明\twordgrid\n"                          // 5
      "了解\t了解\t詞語\tliao3 jie3\tㄌㄧㄠˇ ㄐㄧㄝˇ\t又一次\t\twordgrid\n"                              // 6
      "空 格\t空格\t詞語\tkong4 ge2\tㄎㄨㄥˋ ㄍㄜˊ\t說明\t\twordgrid\n"                                  // 7
      "種類\t種類\t俗語\tzhong3 lei4\tㄓㄨㄥˇ ㄌㄟˋ\t說明\t\twordgrid\n"                                 // 8
      "三個字\t三個字\t詞語\tsan1 ge4\tㄙㄢ ㄍㄜˋ\t說明\t\twordgrid\n"                                  // 9
      "錯音\t錯音\t詞語\tcuo4 yin9\tㄘㄨㄛˋ ㄧㄣ\t說明\t\twordgrid\n"                                    // 10
      "注音\t注音\t詞語\tzhu4 yin1\tㄓㄨˋ ㄧㄣˊ\t說明\t\twordgrid\n"                                     // 11
      "沒說明\t沒說明\t詞語\tmei2 shuo1 ming2\tㄇㄟˊ ㄕㄨㄛ ㄇㄧㄥˊ\t\t\twordgrid\n"                     // 12
      "遊戲\t遊戲\t詞語\tyou2 xi4\tㄧㄡˊ ㄒㄧˋ\t說明\t\tchess\n"                                         // 13
      "沒例句\t沒例句\t成語\tmei2 li4 ju4\tㄇㄟˊ ㄌㄧˋ ㄐㄩˋ\t說明\t\twordgrid,crossword\n"              // 14
      "一心一意\t一心一意\t成語\tyi1 xin1 yi1 yi4\tㄧ ㄒㄧㄣ ㄧ ㄧˋ\t說明\t他做事一心一\twordgrid\n";     // 15
  Report report;
  std::vector<std::string> warnings;
  CheckGlossaryText(text, {u"一馬當先", u"竹籃打水一場空", u"了解", u"一心一意", u"還沒寫"}, "glossary.tsv", report,
                    warnings);
  struct Case {
    int line;
    const char* says;
  } cases[] = {
      {5, "7 columns, expected 8"},
      {6, "the key '了解' is already the key of line 4"},
      {7, "holds a space"},
      {8, "unknown kind '俗語'"},
      {9, "2 pinyin syllables for 3 Han characters"},
      {10, "'yin9' is not a toned pinyin syllable"},
      {11, "the zhuyin of 'yin1' is ㄧㄣ, not 'ㄧㄣˊ'"},
      {12, "empty explanation"},
      {13, "games 'chess'"},
      {14, "games 'wordgrid,crossword'"},
      {14, "a 成語 without an example sentence"},
      {15, "一心一意: the example sentence does not use the idiom as written"},
      {0, "no entry for '還沒寫', which a game teaches"},
  };
  for (const Case& c : cases) EXPECT_TRUE(Has(report, c.line, c.says)) << c.line << ": " << c.says << "\n" << report.Format();
  // Equal counts show that no line causes a finding beyond those listed.
  EXPECT_EQ(report.Findings().size(), std::size(cases)) << report.Format();
  EXPECT_TRUE(warnings.empty());
}

TEST(GlossaryCheck, ADraftOnlyWarnsAboutMissingEntriesAndExamples) {
  const std::string text = std::string(kHeader) + "# draft: 1 entries left out, 1 成語 without an example\n" +
                           "沒例句\t沒例句\t成語\tmei2 li4 ju4\tㄇㄟˊ ㄌㄧˋ ㄐㄩˋ\t說明\t\twordgrid\n" +
                           "錯音\t錯音\t詞語\tcuo4 yin9\tㄘㄨㄛˋ ㄧㄣ\t說明\t\twordgrid\n";
  Report report;
  std::vector<std::string> warnings;
  CheckGlossaryText(text, {u"沒例句", u"錯音", u"還沒寫"}, "glossary.tsv", report, warnings);
  EXPECT_EQ(report.Findings().size(), 1u) << report.Format();
  EXPECT_TRUE(Has(report, 4, "not a toned pinyin syllable"));
  // The order is fixed: examples come first, then missing entries, whose warnings carry no line
  // number.
  EXPECT_EQ(warnings, (std::vector<std::string>{"glossary.tsv:3: a 成語 without an example sentence",
                                                "glossary.tsv: no entry for '還沒寫', which a game teaches"}));
}

// The whole check on a small content folder: what its games teach against its glossary.
TEST(GlossaryCheck, TheContentFolderIsCheckedAgainstWhatItsGamesTeach) {
  Report report;
  CheckGlossaryContent(kFixtures + "glossary_content", report);
  EXPECT_EQ(report.Findings().size(), 1u) << report.Format();
  EXPECT_TRUE(report.Mentions("no entry for '雪中送炭', which a game teaches")) << report.Format();
  Report missing;
  // Without a readable glossary the check reports that and returns before it compares anything.
  CheckGlossaryContent(kFixtures + "no_such_folder", missing);
  EXPECT_TRUE(missing.Mentions("cannot read the glossary"));
}

}  // namespace
}  // namespace ContentChecker
