#include "tools/glossary_content/readings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace GlossaryContent {
namespace {

const std::string kFixtures = std::string(IDIOM_TEST_DATA_DIR) + "/fixtures/";
const char* const kRealDictionary = "/usr/share/rime-data/terra_pinyin.dict.yaml";

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

PolyphoneTable Table(const std::string& text) {
  std::vector<std::string> errors;
  PolyphoneTable t = PolyphoneTable::Parse(text, errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  return t;
}

std::string Read(const std::string& key, const ReadingDictionary& dict, const PolyphoneTable& table,
                 const StandardReadings& standard = {}) {
  const KeyReading r = ReadKey(engine::ToUtf16(key), dict, table, standard);
  if (!r.Complete()) return "(incomplete: " + r.Pinyin() + ")";
  return r.Pinyin();
}

// Polyphonic characters in context: the dictionary's phrases settle most, the table the rest
// (長大, 得要 and 走了 are no phrases of either dictionary).
struct ContextCase {
  const char* key;
  const char* pinyin;
};
const ContextCase kContextCases[] = {
    {"銀行", "yin2 hang2"},   {"行走", "xing2 zou3"},   {"重要", "zhong4 yao4"}, {"重新", "chong2 xin1"},
    {"長大", "zhang3 da4"},   {"長短", "chang2 duan3"}, {"還有", "hai2 you3"},   {"還錢", "huan2 qian2"},
    {"得到", "de2 dao4"},     {"得要", "dei3 yao4"},    {"樂觀", "le4 guan1"},   {"音樂", "yin1 yue4"},
    {"了解", "liao3 jie3"},   {"走了", "zou3 le5"},
    // The dictionary's sandhi tones of 一 and 不 are stored as citation tones.
    {"一馬當先", "yi1 ma3 dang1 xian1"}, {"不要", "bu4 yao4"}, {"說不出", "shuo1 bu4 chu1"},
};
const char* const kContextTable =
    "長\t長大\tzhang3\n"
    "得\t得要\tdei3\n"
    "了\t*\tle5\n"
    // 大 (dai4) and 要 (yao1) have rare second readings in the real dictionary.
    "大\t*\tda4\n"
    "要\t*\tyao4\n";

TEST(Readings, PolyphonesInContextOnTheFixtureDictionary) {
  std::vector<std::string> errors;
  const ReadingDictionary dict = ReadingDictionary::Parse(Slurp(kFixtures + "mini_dict.yaml"), errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  const PolyphoneTable table = Table(kContextTable);
  for (const ContextCase& c : kContextCases) EXPECT_EQ(Read(c.key, dict, table), c.pinyin) << c.key;
}

TEST(Readings, PolyphonesInContextOnTheRealDictionary) {
  const std::string text = Slurp(kRealDictionary);
  if (text.empty()) GTEST_SKIP() << kRealDictionary << " not installed (Debian package rime-data-terra-pinyin)";
  std::vector<std::string> errors;
  const ReadingDictionary dict = ReadingDictionary::Parse(text, errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_GT(dict.Size(), 50000u);
  const PolyphoneTable table = Table(kContextTable);
  for (const ContextCase& c : kContextCases) EXPECT_EQ(Read(c.key, dict, table), c.pinyin) << c.key;
}

// The shipped tables on the real dictionary: the Ministry's standard readings, citation tones, and
// lines that correct a phrase read across a word boundary.
TEST(Readings, TheShippedTablesReadKnownEntries) {
  const std::string text = Slurp(kRealDictionary);
  if (text.empty()) GTEST_SKIP() << kRealDictionary << " not installed (Debian package rime-data-terra-pinyin)";
  std::vector<std::string> errors;
  const ReadingDictionary dict = ReadingDictionary::Parse(text, errors);
  const PolyphoneTable table = PolyphoneTable::Parse(Slurp(GLOSSARY_CONTENT_DATA_DIR "/polyphones.tsv"), errors);
  const StandardReadings standard =
      StandardReadings::Parse(Slurp(GLOSSARY_CONTENT_DATA_DIR "/standard_readings.tsv"), errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  const ContextCase cases[] = {
      {"一帆風順", "yi1 fan2 feng1 shun4"},                  // 帆 ㄈㄢˊ
      {"南轅北轍", "nan2 yuan2 bei3 che4"},                  // 轍 ㄔㄜˋ
      {"高樓大廈", "gao1 lou2 da4 xia4"},                    // 廈 ㄒㄧㄚˋ
      {"霜打的茄子蔫了", "shuang1 da3 de5 qie2 zi5 nian1 le5"},  // not 打的 "taxi"
      {"一口吃不成胖子", "yi1 kou3 chi1 bu4 cheng2 pang4 zi5"},  // not 口吃 "stutter"
      {"啞巴吃黃連有苦說不出", "ya3 ba5 chi1 huang2 lian2 you3 ku3 shuo1 bu4 chu1"},
      {"安步當車", "an1 bu4 dang4 ju1"},
      {"為虎作倀", "wei4 hu3 zuo4 chang1"},
  };
  for (const ContextCase& c : cases) EXPECT_EQ(Read(c.key, dict, table, standard), c.pinyin) << c.key;
}

class FixtureDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> errors;
    dict = ReadingDictionary::Parse(Slurp(kFixtures + "mini_dict.yaml"), errors);
    ASSERT_TRUE(errors.empty());
  }
  ReadingDictionary dict;
};

TEST_F(FixtureDictionary, AnUnsettledPolyphoneIsListedWithItsPositionAndReadings) {
  const KeyReading r = ReadKey(u"長大走了", dict, PolyphoneTable(), StandardReadings());
  ASSERT_EQ(r.unresolved.size(), 2u);
  EXPECT_EQ(r.unresolved[0].pos, 0u);
  EXPECT_EQ(r.unresolved[0].ch, u'長');
  EXPECT_EQ(r.unresolved[0].candidates, (std::vector<std::string>{"chang2", "zhang3"}));
  EXPECT_EQ(r.unresolved[1].pos, 3u);
  EXPECT_EQ(r.unresolved[1].candidates, (std::vector<std::string>{"le5", "liao3"}));
  EXPECT_FALSE(r.Complete());
  // A phrase settles its characters: nothing to list.
  EXPECT_TRUE(ReadKey(u"銀行", dict, PolyphoneTable(), StandardReadings()).Complete());
}

TEST_F(FixtureDictionary, ACharacterTheDictionaryLacksIsMissing) {
  const KeyReading r = ReadKey(u"走龍", dict, PolyphoneTable(), StandardReadings());
  ASSERT_EQ(r.missing.size(), 1u);
  EXPECT_EQ(r.missing[0].ch, u'龍');
  EXPECT_EQ(r.Pinyin(), "zou3 ");
}

TEST_F(FixtureDictionary, TheSegmentationCoveringMostCharactersWins) {
  // Longest-first from the left takes 大人 and leaves 行 alone (unsettled); 大 + 人行道 covers more.
  EXPECT_EQ(Read("大人行道", dict, PolyphoneTable()), "da4 ren2 xing2 dao4");
  // On a tie the earlier phrase is taken: 銀行 + 人, not 銀 + 行人.
  const KeyReading r = ReadKey(u"銀行人", dict, PolyphoneTable(), StandardReadings());
  EXPECT_EQ(r.phrases, (std::vector<engine::Text>{u"銀行人"}));
  EXPECT_EQ(ReadKey(u"還錢銀行", dict, PolyphoneTable(), StandardReadings()).phrases,
            (std::vector<engine::Text>{u"還錢", u"銀行"}));
}

TEST_F(FixtureDictionary, NonHanCharactersGetNoSyllable) {
  EXPECT_EQ(Read("走，了A", dict, Table("了\t*\tle5\n")), "zou3 le5");
}

TEST_F(FixtureDictionary, TheLongestFittingContextWinsAndStarOnlyFillsWhatNoPhraseSettles) {
  const PolyphoneTable table = Table(
      "行\t*\txing2\n"           // a lone 行
      "行\t行走\thang2\n"        // a word line overrides the phrase 行走 (deliberately wrong, to see it win)
      "行\t重新行走\txing2\n"    // a whole-key line overrides the word line
      "了\t*\tle5\n");
  EXPECT_EQ(Read("行", dict, table), "xing2");
  EXPECT_EQ(Read("行走", dict, table), "hang2 zou3");
  EXPECT_EQ(Read("重新行走", dict, table), "chong2 xin1 xing2 zou3");
  // "*" does not override a phrase: 銀行 stays hang2, 了解 stays liao3.
  EXPECT_EQ(Read("銀行", dict, table), "yin2 hang2");
  EXPECT_EQ(Read("了解", dict, table), "liao3 jie3");
  const KeyReading r = ReadKey(u"重新行走", dict, table, StandardReadings());
  ASSERT_EQ(r.linesUsed.size(), 1u);
  EXPECT_EQ(r.linesUsed[0]->line, 3);
}

TEST_F(FixtureDictionary, StandardReadingsReplaceTheDictionarysEverywhere) {
  StandardReadings standard;
  standard.Add(u'帆', "fan1", "fan2");
  standard.Add(u'當', "dang4", "dang1");
  EXPECT_EQ(Read("帆", dict, PolyphoneTable(), standard), "fan2");
  // 當 has dang1 and dang4; with dang4 read as dang1 it has one reading left.
  EXPECT_EQ(Read("當", dict, PolyphoneTable(), standard), "dang1");
  EXPECT_EQ(Read("當", dict, PolyphoneTable()), "(incomplete: )");
}

TEST(ReadingTables, MalformedLinesAreNamed) {
  std::vector<std::string> errors;
  PolyphoneTable::Parse(
      "# comment\n"
      "行\t行走\txing2\n"
      "行\t行走\thang2\n"    // repeated context
      "行\t銀子\thang2\n"    // context without the character
      "行\t*\txing9\n"       // not a syllable
      "行行\t*\txing2\n"     // two characters
      "行\t*\n",             // two columns
      errors);
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_EQ(errors[0].rfind("line 3:", 0), 0u);
  EXPECT_NE(errors[1].find("does not hold"), std::string::npos);
  errors.clear();
  StandardReadings::Parse("帆\tfan1\tfan2\tnote\n帆\tfan1\tfan3\tnote\n期\tqi1\tqi1\tnote\n期\tqi1\n", errors);
  EXPECT_EQ(errors.size(), 3u);
  errors.clear();
  ReadingDictionary::Parse("no header end\n", errors);
  EXPECT_EQ(errors.size(), 1u);
}

TEST(ReadingTables, TheDictionaryHeaderIsKeptForTheNotice) {
  std::vector<std::string> errors;
  const ReadingDictionary dict = ReadingDictionary::Parse(Slurp(kFixtures + "mini_dict.yaml"), errors);
  ASSERT_GE(dict.HeaderComments().size(), 4u);
  EXPECT_EQ(dict.HeaderComments()[0], "Rime dictionary");
  EXPECT_EQ(dict.HeaderComments().back(), "license: for testing only");
}

TEST(ReadingTables, KeysDropBothKindsOfSpace) {
  EXPECT_EQ(GlossaryKey(u"竹籃 打水\u3000一場空"), u"竹籃打水一場空");
}

}  // namespace
}  // namespace GlossaryContent
