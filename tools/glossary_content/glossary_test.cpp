/*
 * Tests the glossary build on a small set of fixture files, from reading the games' content to the
 * formatted text. SetUp loads the fixtures and runs BuildGlossary once for each test, and most
 * tests then look at different parts of that one result: explanations, kinds, reports and file
 * order. One test swaps the dictionary and builds again. The expected counts depend on one
 * another, since an item that is left out is missing from the entries but still counts as a
 * fallback.
 */
#include "tools/glossary_content/glossary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace GlossaryContent {
namespace {

const std::string kFixtures = std::string(IDIOM_TEST_DATA_DIR) + "/fixtures/";

// A file that cannot be opened gives an empty string, not an error, so a wrong path shows up only
// in later checks.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Mentions(const std::vector<std::string>& lines, const std::string& needle) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(needle) != std::string::npos; });
}

// The fields are filled from the weakest source to the strongest, with the earlier ones kept, so
// each step proves that the new text wins over those already there. The empty item at the end
// shows that source is reset to kNone and does not keep kWordGrid.
TEST(GlossaryFallback, TheWordGridMeaningThenTheScrambleHintThenTheClue) {
  TaughtItem item;
  item.crosswordClue = u"clue";
  ExplanationSource source;
  EXPECT_EQ(FallbackExplanation(item, source), u"clue");
  EXPECT_EQ(source, ExplanationSource::kCrossword);
  item.scrambleHint = u"hint";
  EXPECT_EQ(FallbackExplanation(item, source), u"hint");
  EXPECT_EQ(source, ExplanationSource::kScramble);
  item.wordGridMeaning = u"meaning";
  EXPECT_EQ(FallbackExplanation(item, source), u"meaning");
  EXPECT_EQ(source, ExplanationSource::kWordGrid);
  EXPECT_EQ(FallbackExplanation(TaughtItem(), source), u"");
  EXPECT_EQ(source, ExplanationSource::kNone);
}

// The fixture content: each game's file format, a writer's file with good, partial and bad lines.
class FixtureGlossary : public ::testing::Test {
 protected:
  // An ASSERT that fails here makes gtest skip the test body, so the tests can rely on loaded
  // data. The input holds pointers to the fixture's own members, which live as long as it does. No
  // polyphone or standard table is loaded; both stay default-constructed.
  void SetUp() override {
    std::vector<std::string> errors;
    taught = ReadTaughtItems(kFixtures + "content", errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    dictionary = ReadingDictionary::Parse(Slurp(kFixtures + "fixture_dict.yaml"), errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    const std::string written = kFixtures + "content/glossary/written_a.tsv";
    input.written = ParseWritten(Slurp(written), written, writtenWarnings);
    input.taught = &taught;
    input.dictionary = &dictionary;
    input.polyphones = &polyphones;
    input.standard = &standard;
    result = BuildGlossary(input);
  }
  // Gives null for an item that was left out. The pointer leads into result.entries and is valid
  // only while that vector is unchanged.
  const GlossaryEntry* Entry(const engine::Text& key) const {
    for (const GlossaryEntry& e : result.entries)
      if (e.key == key) return &e;
    return nullptr;
  }

  TaughtItems taught;
  ReadingDictionary dictionary;
  PolyphoneTable polyphones;
  StandardReadings standard;
  BuildInput input;
  std::vector<std::string> writtenWarnings;
  BuildResult result;
};

TEST_F(FixtureGlossary, EveryGameContributesItsItemsOnceInOrderOfFirstAppearance) {
  std::vector<std::string> keys;
  for (const TaughtItem& i : taught.items) keys.push_back(engine::ToUtf8(i.key));
  EXPECT_EQ(keys, (std::vector<std::string>{"一馬當先", "萬無一失", "竹籃打水一場空", "有志者事竟成", "雪中送炭",
                                            "一心一意", "全心全意", "一千", "空場"}));
  // byKey maps a key to an index into items, not to the item itself.
  const TaughtItem& saying = taught.items[taught.byKey.at(u"竹籃打水一場空")];
  EXPECT_EQ(saying.text, u"竹籃 打水 一場空");
  EXPECT_TRUE(saying.saying);
  EXPECT_EQ(GamesColumn(taught.items[taught.byKey.at(u"一心一意")].games), "matching,wordgrid");
  EXPECT_EQ(GamesColumn(taught.items[taught.byKey.at(u"一馬當先")].games), "crossword,scramble");
  // The grid lines of a crossword file are no answers.
  EXPECT_FALSE(taught.byKey.count(u"一"));
}

TEST_F(FixtureGlossary, ExplanationsFallBackToTheBestGameText) {
  struct Case {
    const char16_t* key;
    const char16_t* explanation;
  } cases[] = {
      {u"一馬當先", u"走在眾人前頭"},          // scramble hint before the crossword clue
      {u"萬無一失", u"絕對不會出錯"},          // word-grid meaning before the clue
      {u"一心一意", u"心思專一"},              // the written line is malformed
      {u"一千", u"十個一百"},                  // written without an explanation
      {u"有志者事竟成", u"只要下定決心"},
      {u"竹籃打水一場空", u"竹籃打水，水都漏光了，比喻白忙一場。"},  // written
      {u"雪中送炭", u"在別人急需時給予幫助。"},                      // written (the first of two lines)
  };
  for (const Case& c : cases) {
    const GlossaryEntry* e = Entry(c.key);
    ASSERT_TRUE(e) << engine::ToUtf8(c.key);
    EXPECT_EQ(e->explanation, c.explanation) << engine::ToUtf8(c.key);
  }
  EXPECT_EQ(result.fellBack, 7);  // all but the two written ones (全心全意 has nothing to fall back to)
  // Word grid 4, scramble 2, crossword 0 and none 1 add up to the 7 above. The one under none is
  // 全心全意, which is counted here although it gets no entry.
  EXPECT_EQ(result.fellBackBySource, (std::vector<int>{4, 2, 0, 1}));
}

TEST_F(FixtureGlossary, KindsDisplaysAndExamples) {
  EXPECT_EQ(Entry(u"竹籃打水一場空")->kind, "歇後語");
  EXPECT_EQ(Entry(u"竹籃打水一場空")->display, u"竹籃打水——一場空");
  EXPECT_EQ(Entry(u"有志者事竟成")->kind, "諺語");
  EXPECT_EQ(Entry(u"有志者事竟成")->display, u"有志者事竟成");
  EXPECT_EQ(Entry(u"一千")->kind, "詞語");
  EXPECT_EQ(Entry(u"萬無一失")->kind, "成語");
  EXPECT_EQ(Entry(u"雪中送炭")->example, u"寒流來襲，鄰居送來棉被，真是雪中送炭。");
  // 雪中送炭 has an example, and 全心全意 was left out before the count, so three of the five idioms
  // remain.
  EXPECT_EQ(result.idiomsWithoutExample, 3);  // 一馬當先, 萬無一失, 一心一意
  // With no polyphone table loaded, chang3 for 場 does not come from a table line here, whereas 場
  // in 空場 stays unsettled.
  EXPECT_EQ(Entry(u"竹籃打水一場空")->pinyin, "zhu2 lan2 da3 shui3 yi1 chang3 kong1");
  EXPECT_EQ(Entry(u"竹籃打水一場空")->zhuyin, "ㄓㄨˊ ㄌㄢˊ ㄉㄚˇ ㄕㄨㄟˇ ㄧ ㄔㄤˇ ㄎㄨㄥ");
}

TEST_F(FixtureGlossary, WhatCannotBeUsedIsReported) {
  EXPECT_TRUE(Mentions(writtenWarnings, "written_a.tsv:6: 3 columns"));
  EXPECT_TRUE(Mentions(result.warnings, "written_a.tsv:5: 沒有這個: no game teaches this text"));
  EXPECT_TRUE(Mentions(result.warnings, "written_a.tsv:7: 雪中送炭: already written at"));
  // Problems follow the order of the taught items, and 全心全意 comes before 空場 there.
  EXPECT_EQ(result.problems, (std::vector<std::string>{"全心全意: no explanation (none written, no game text)",
                                                       "空場: polyphonic 場 not settled by the polyphone table"}));
  // 場 is the second character, so its index 1 is reported as 2.
  EXPECT_EQ(result.unresolved, (std::vector<std::string>{"空場\t2\t場\tchang2 chang3"}));
  EXPECT_EQ(result.leftOut, 2);
  EXPECT_FALSE(Entry(u"全心全意"));
  EXPECT_FALSE(Entry(u"空場"));
}

// The dictionary knows only 一, and every fixture key has at least one other character, so no item
// can be read. The message names just the missing characters in key order: 馬當先 without the 一.
TEST_F(FixtureGlossary, AnEntryWithoutAReadingIsLeftOutAndNamed) {
  ReadingDictionary small;
  small.Add(u"一", {"yi1"});
  // The local dictionary replaces the fixture's for this second build; it must outlive the
  // BuildGlossary call, which reads through the pointer.
  input.dictionary = &small;
  const BuildResult r = BuildGlossary(input);
  EXPECT_TRUE(Mentions(r.problems, "一馬當先: no reading for 馬當先"));
  EXPECT_TRUE(Mentions(r.problems, "一千: no reading for 千"));
  EXPECT_TRUE(r.entries.empty());
  EXPECT_EQ(r.leftOut, static_cast<int>(taught.items.size()));
}

TEST_F(FixtureGlossary, TheFileIsSortedByKindThenKeyAndMarkedAsADraft) {
  const std::string text = FormatGlossary(result.entries, result.leftOut, result.idiomsWithoutExample);
  std::vector<std::string> keys;
  bool draft = false;
  for (const std::string& line : engine::Split(std::string_view(text), '\n')) {
    if (line.rfind("# draft: 2 entries left out, 3 成語 without an example", 0) == 0) draft = true;
    // Skips the header comments and the empty piece after the final line break, leaving one line
    // per entry.
    if (line.empty() || line[0] == '#') continue;
    ASSERT_EQ(engine::Split(std::string_view(line), '\t').size(), 8u) << line;
    keys.push_back(line.substr(0, line.find('\t')));
  }
  EXPECT_TRUE(draft);
  // The four 成語 come first, then one key for each other kind. Within 成語 the code units decide: 一
  // (4E00) sorts before 萬 (842C) and 雪 (96EA), and 一心一意 goes before 一馬當先 because 心 (5FC3) is below
  // 馬 (99AC).
  EXPECT_EQ(keys, (std::vector<std::string>{"一心一意", "一馬當先", "萬無一失", "雪中送炭", "竹籃打水一場空",
                                            "有志者事竟成", "一千"}));
  // Without the two counts their defaults of 0 apply, so the same entries give no draft line.
  EXPECT_EQ(FormatGlossary(result.entries).find("# draft:"), std::string::npos);
}

}  // namespace
}  // namespace GlossaryContent
