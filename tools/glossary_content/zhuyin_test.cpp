/*
 * Checks the pinyin to zhuyin conversion in three ways: against fixed pairs, against input that
 * must be refused, and against whole data sets. The data sets are the syllable table itself and
 * the glossary file under IDIOM_CONTENT_DIR, whose stored zhuyin must equal a fresh conversion.
 */
#include "tools/glossary_content/zhuyin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "tools/glossary_content/readings.h"

namespace GlossaryContent {
namespace {

TEST(Zhuyin, SyllablesOfEveryShapeConvert) {
  struct Case {
    const char* pinyin;
    const char* zhuyin;
  } cases[] = {
      {"yi1", "ㄧ"},          {"ma3", "ㄇㄚˇ"},       {"dang1", "ㄉㄤ"},      {"xian1", "ㄒㄧㄢ"},
      {"le5", "˙ㄌㄜ"},       {"lv4", "ㄌㄩˋ"},       {"lve4", "ㄌㄩㄝˋ"},    {"nv3", "ㄋㄩˇ"},
      {"ju1", "ㄐㄩ"},        {"que4", "ㄑㄩㄝˋ"},    {"xuan2", "ㄒㄩㄢˊ"},   {"jun4", "ㄐㄩㄣˋ"},
      {"jiong3", "ㄐㄩㄥˇ"},  {"yong3", "ㄩㄥˇ"},     {"yu2", "ㄩˊ"},         {"yue4", "ㄩㄝˋ"},
      {"yuan2", "ㄩㄢˊ"},     {"yun2", "ㄩㄣˊ"},      {"you3", "ㄧㄡˇ"},      {"wei2", "ㄨㄟˊ"},
      {"wen2", "ㄨㄣˊ"},      {"weng1", "ㄨㄥ"},      {"wu3", "ㄨˇ"},         {"zhi1", "ㄓ"},
      {"chi1", "ㄔ"},         {"shi4", "ㄕˋ"},        {"ri4", "ㄖˋ"},         {"zi3", "ㄗˇ"},
      {"ci2", "ㄘˊ"},         {"si1", "ㄙ"},          {"gui4", "ㄍㄨㄟˋ"},    {"dun1", "ㄉㄨㄣ"},
      {"liu2", "ㄌㄧㄡˊ"},    {"zhuang4", "ㄓㄨㄤˋ"}, {"er2", "ㄦˊ"},         {"e4", "ㄜˋ"},
      {"eh4", "ㄝˋ"},         {"o1", "ㄛ"},           {"bo2", "ㄅㄛˊ"},       {"yai2", "ㄧㄞˊ"},
      {"hong2", "ㄏㄨㄥˊ"},   {"er5", "˙ㄦ"},         {"ang2", "ㄤˊ"},        {"yo1", "ㄧㄛ"},
  };
  // The fallback text turns a refused syllable into an ordinary mismatch, instead of reading an
  // empty optional.
  for (const Case& c : cases) EXPECT_EQ(ToZhuyin(c.pinyin).value_or("(none)"), c.zhuyin) << c.pinyin;
}

TEST(Zhuyin, InvalidSyllablesAreRefused) {
  // These cover a missing tone, tones outside 1 to 5, an empty base and a capital letter. lvan2
  // and jv1 have a known initial and final, so it is the syllable table that refuses them.
  for (const char* bad : {"ma", "ma0", "ma6", "r5", "lvan2", "jv1", "zhv1", "xyz1", "", "3", "Ma3", "biang2"})
    EXPECT_FALSE(ToZhuyin(bad)) << bad;
  // A double space and a trailing space each yield an empty piece, which is no syllable.
  EXPECT_FALSE(PinyinLineToZhuyin("yi1  ma3"));
  EXPECT_FALSE(PinyinLineToZhuyin("yi1 ma3 "));
  EXPECT_EQ(PinyinLineToZhuyin("yi1 ma3 dang1 xian1").value_or(""), "ㄧ ㄇㄚˇ ㄉㄤ ㄒㄧㄢ");
}

TEST(Zhuyin, EveryValidSyllableHasADistinctZhuyin) {
  std::set<std::string> seen;
  for (const std::string& s : ValidSyllables()) {
    const std::optional<std::string> z = ZhuyinOfBase(s);
    ASSERT_TRUE(z) << s;
    // insert reports false for a zhuyin already seen, which would mean that two spellings collide.
    EXPECT_TRUE(seen.insert(*z).second) << s << " gives " << *z << " like another syllable";
  }
}

// Every syllable of the shipped glossary converts, and the zhuyin column is its conversion.
TEST(Zhuyin, EverySyllableOfTheShippedGlossaryConverts) {
  std::ifstream in(std::string(IDIOM_CONTENT_DIR) + "/glossary/glossary.tsv");
  // Without the glossary file the test is skipped and does not fail.
  if (!in) GTEST_SKIP() << "no content/glossary/glossary.tsv";
  std::string line;
  int entries = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = engine::Split(std::string_view(line), '\t');
    // This has to stop the test on a wrong column count, since columns 3 and 4 are indexed next.
    ASSERT_EQ(f.size(), 8u) << line;
    EXPECT_EQ(PinyinLineToZhuyin(f[3]).value_or("(invalid)"), f[4]) << f[0];
    ++entries;
  }
  // Keeps a file of nothing but comments and blank lines from passing unnoticed.
  EXPECT_GT(entries, 0);
}

}  // namespace
}  // namespace GlossaryContent
