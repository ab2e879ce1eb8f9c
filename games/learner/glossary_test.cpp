/*
 * Checks the glossary from three sides: Parse on lines written in the test, a nine-entry test
 * content folder read through Glossary::Of, and the content of the source tree. Tests that judge
 * log lines create their LogCapture before the app or the Parse call, because reading the file is
 * what logs. Search results are compared as whole lists of keys, so their order is tested along
 * with their membership.
 */
#include "games/learner/glossary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "engine/testing/temp_data_dir.h"
#include "games/learner/learner_test_support.h"

namespace Learner {
namespace {
using engine::ToUtf16;
using engine::ToUtf8;

// Keeps the order of the results, so a comparison also fails on a wrong ranking. UTF-8 strings let
// a failed comparison print readable text.
std::vector<std::string> Keys(const std::vector<const GlossaryEntry*>& entries) {
  std::vector<std::string> out;
  for (const GlossaryEntry* e : entries) out.push_back(ToUtf8(e->key));
  return out;
}

class TestGlossary : public ::testing::Test {
 protected:
  // Must stay declared above `glossary`: members are initialised in declaration order, and the
  // reference below is obtained from this run's runtime.
  testing::LearnerRun run;
  const Glossary& glossary = Glossary::Of(run.runtime());
};

TEST_F(TestGlossary, ReadsTheEntriesAndTheirColumns) {
  ASSERT_EQ(glossary.entries().size(), 9u);
  // The text holds both an ordinary space and U+3000; Find must drop both to reach the key
  // 竹籃打水一場空. The dash belongs to the display text only.
  const GlossaryEntry* e = glossary.Find(u"竹籃 打水　一場空");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(ToUtf8(e->key), "竹籃打水一場空");
  EXPECT_EQ(ToUtf8(e->display), "竹籃打水——一場空");
  EXPECT_EQ(ToUtf8(e->kind), "歇後語");
  EXPECT_EQ(ToUtf8(e->pinyin), "zhu2 lan2 da3 shui3 yi4 chang3 kong1");
  EXPECT_EQ(ToUtf8(e->zhuyin), "ㄓㄨˊ ㄌㄢˊ ㄉㄚˇ ㄕㄨㄟˇ ㄧˋ ㄔㄤˇ ㄎㄨㄥ");
  EXPECT_TRUE(e->example.empty());
  EXPECT_EQ(e->games, std::vector<Game>{Game::Scramble});

  const GlossaryEntry* horse = glossary.Find(u"一馬當先");
  ASSERT_NE(horse, nullptr);
  EXPECT_EQ(horse->games, (std::vector<Game>{Game::Crossword, Game::Scramble}));
  EXPECT_FALSE(horse->example.empty());
  EXPECT_EQ(glossary.Find(u"不在辭典裡"), nullptr);
  // An empty text must give null, not the first entry.
  EXPECT_EQ(glossary.Find(u""), nullptr);
}

TEST(Glossary, SkipsBadLinesWithAReason) {
  engine::LogCapture log;
  Glossary g = Glossary::Parse(
      u"# comment\n"
      u"一石二鳥\t一石二鳥\t成語\tyi1 shi2 er4\tㄧ ㄕˊ ㄦˋ\t一塊石頭打中兩隻鳥。\t\tcrossword\n"
      u"半途而廢\t半途而廢\t成語\tban4 tu2 er2 fei4\tㄅㄢˋ ㄊㄨˊ ㄦˊ ㄈㄟˋ\t做事沒有做完就停止。\n"
      u"半途而廢\t半途而廢\t俗語\tban4 tu2 er2 fei4\tㄅㄢˋ ㄊㄨˊ ㄦˊ ㄈㄟˋ\t做事沒有做完就停止。\t\tcrossword\n"
      u"半途而廢\t半途而廢\t成語\tban4 tu2 er fei4\tㄅㄢˋ ㄊㄨˊ ㄦˊ ㄈㄟˋ\t做事沒有做完就停止。\t\tcrossword\n"
      u"半途而廢\t半途而廢\t成語\tban4 tu2 er2 fei4\tㄅㄢˋ ㄊㄨˊ ㄦˊ fei\t做事沒有做完就停止。\t\tcrossword\n"
      u"半途而廢\t半途而廢\t成語\tban4 tu2 er2 fei4\tㄅㄢˋ ㄊㄨˊ ㄦˊ ㄈㄟˋ\t\t\tcrossword\n"
      u"\t\t成語\t\t\t沒有字。\t\tcrossword\n"
      u"東西\t東西\t詞語\tdong1 xi5\tㄉㄨㄥ ˙ㄒㄧ\t泛指各種物品。\t\twordgrid,chess\r\n"
      u"東西\t東西\t詞語\tdong1 xi1\tㄉㄨㄥ ㄒㄧ\t方向。\t\twordgrid\n",
      "test.tsv");
  ASSERT_EQ(g.entries().size(), 1u);
  const GlossaryEntry& kept = g.entries()[0];
  EXPECT_EQ(ToUtf8(kept.key), "東西");
  EXPECT_EQ(ToUtf8(kept.explanation), "泛指各種物品。");  // the first of two lines with one key
  // An unknown game costs only that name: "wordgrid,chess" still yields the entry, taught by
  // WordGrid alone.
  EXPECT_EQ(kept.games, std::vector<Game>{Game::WordGrid});
  // The neutral tone's dot stands before its syllable, unlike the other marks, and must go too:
  // ˙ㄒㄧ becomes ㄒㄧ.
  EXPECT_EQ(kept.zhuyinBare, (std::vector<engine::Text>{u"ㄉㄨㄥ", u"ㄒㄧ"}));
  for (const char* line : {"line 2:", "line 3:", "line 4:", "line 5:", "line 6:", "line 7:", "line 8:", "line 10:"})
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, std::string("test.tsv ") + line)) << line;
  EXPECT_FALSE(log.Contains("test.tsv line 9: expected"));
  EXPECT_TRUE(log.Contains("unknown game \"chess\""));
}

TEST(Glossary, AMissingFileIsLoggedOnceAndKnowsNothing) {
  engine::testing::TempDataDir emptyContent;
  engine::HeadlessOptions options;
  options.contentDir = emptyContent.path();
  engine::LogCapture log;
  engine::testing::TestApp app(options);
  // Three calls in a row ask for the glossary here, two through HasEntry and one directly, yet the
  // missing file may be logged only once.
  EXPECT_FALSE(HasEntry(app.runtime(), u"一馬當先"));
  EXPECT_FALSE(HasEntry(app.runtime(), u"一馬當先"));
  EXPECT_TRUE(Glossary::Of(app.runtime()).Search(u"").empty());
  EXPECT_EQ(log.Count("glossary/glossary.tsv is missing"), 1);
}

// The web build fetches the glossary after the first screen is up: a glossary that arrives
// later is read then (looked for again at most once a second), not missed for the whole run.
TEST(Glossary, AGlossaryThatArrivesLaterIsReadThen) {
  engine::testing::TempDataDir content;
  engine::HeadlessOptions options;
  options.contentDir = content.path();
  engine::LogCapture log;
  engine::testing::TestApp app(options);
  EXPECT_FALSE(HasEntry(app.runtime(), u"一馬當先"));
  // copy_file does not create folders and would throw without this one.
  std::filesystem::create_directories(content.path() / "glossary");
  std::filesystem::copy_file(testing::LearnerOptions().contentDir / "glossary" / "glossary.tsv",
                             content.path() / "glossary" / "glossary.tsv");
  // No app time has passed since the first look, so the file is already there but must not be
  // noticed yet.
  EXPECT_FALSE(HasEntry(app.runtime(), u"一馬當先")) << "looked for again only after a second";
  // Just past the one-second wait, so the next call looks for the file again.
  app.RunFor(1.1f);
  EXPECT_TRUE(HasEntry(app.runtime(), u"一馬當先"));
  EXPECT_EQ(log.Count("glossary/glossary.tsv is missing"), 1);
}

// `keys` lists the expected results in order; an empty list means that nothing may match.
struct SearchCase {
  const char* query;
  std::vector<std::string> keys;
};

TEST_F(TestGlossary, SearchFindsByCharactersPinyinAndZhuyinInOrder) {
  // Match rank comes before kind: for 一, the proverb 一分耕耘一分收穫 starts with the query and so
  // precedes 竹籃打水一場空, which only contains it, although 歇後語 is the earlier kind. "xi" finds 一馬當先
  // through the start of "xian", while "angxian" starts inside "dang" and finds nothing. "123" has
  // nothing left once its digits are ignored, yet it must not count as an empty query and list
  // everything.
  const SearchCase cases[] = {
      // Characters: exact key, then keys starting with it, then the rest; by kind, then key.
      {"一馬當先", {"一馬當先"}},
      {"馬", {"馬到成功", "一馬當先"}},
      {"一", {"一馬當先", "一分耕耘一分收穫", "竹籃打水一場空"}},
      {"一場 空", {"竹籃打水一場空"}},
      {"——", {"竹籃打水一場空"}},
      {"，一分", {"一分耕耘一分收穫"}},
      {"不在", {}},
      // Pinyin without tones: the whole run, its start, or from the start of a syllable.
      {"yimadangxian", {"一馬當先"}},
      {"yi ma dang xian", {"一馬當先"}},
      {"yima", {"一馬當先"}},
      {"YiMa", {"一馬當先"}},
      {"yi1 ma3", {"一馬當先"}},
      {"yī mǎ", {"一馬當先"}},
      {"ma", {"馬到成功", "一馬當先"}},
      {"dangxian", {"一馬當先"}},
      {"angxian", {}},
      {"lv", {"綠水青山"}},
      {"lü shui", {"綠水青山"}},
      {"xi", {"一馬當先", "東西"}},
      {"123", {}},
      // Zhuyin without tone marks.
      {"ㄇㄚ", {"馬到成功", "一馬當先"}},
      {"ㄇㄚˇㄉㄠˋ", {"馬到成功"}},
      {"ㄒㄧ", {"一馬當先", "東西"}},
      {"ㄉㄨㄥㄒㄧ", {"東西"}},
      {"ㄚ", {}},
  };
  for (const SearchCase& c : cases)
    EXPECT_EQ(Keys(glossary.Search(ToUtf16(c.query))), c.keys) << "query " << c.query;
}

TEST_F(TestGlossary, AnEmptySearchListsEveryEntryByKindThenKey) {
  // The query is a single space, which is ignored and so counts as empty. Within a kind, keys
  // follow their character codes: 一 (4E00), 綠 (7DA0), 雪 (96EA), 馬 (99AC).
  EXPECT_EQ(Keys(glossary.Search(u" ")),
            (std::vector<std::string>{"一馬當先", "綠水青山", "雪中送炭", "馬到成功", "竹籃打水一場空",
                                      "一分耕耘一分收穫", "三個臭皮匠勝過諸葛亮", "東西",
                                      "銀行"}));
}

TEST(Glossary, PinyinWithMarksPlacesTheMarkOnTheRightVowel) {
  // "gui4" and "liu2" show the last-vowel rule from both sides: guì, liú. In "lve4" the e takes
  // the mark and the v still turns into ü, giving lüè. The last row shows that spaces at the ends
  // are dropped and runs of spaces shrink to one.
  const std::pair<const char*, const char*> cases[] = {
      {"yi1 ma3 dang1 xian1", "yī mǎ dāng xiān"},
      {"xue3 zhong1 song4 tan4", "xuě zhōng sòng tàn"},
      {"gui4", "guì"},
      {"liu2", "liú"},
      {"dou4", "dòu"},
      {"kuo4", "kuò"},
      {"xiong2", "xióng"},
      {"zhuang4", "zhuàng"},
      {"er2", "ér"},
      {"lv4", "lǜ"},
      {"nv3", "nǚ"},
      {"lve4", "lüè"},
      {"dong1 xi5", "dōng xi"},
      {"de", "de"},
      {"  ma1   ma5 ", "mā ma"},
  };
  for (auto [numbered, marked] : cases) EXPECT_EQ(ToUtf8(PinyinWithMarks(ToUtf16(numbered))), marked) << numbered;
}

TEST(ShippedGlossary, ReadsWithoutASkippedLineAndKnowsItsEntries) {
  engine::LogCapture log;
  engine::testing::TestApp app;  // the source tree's content
  const Glossary& g = Glossary::Of(app.runtime());
  // Meaningful only after the Of call above, since the file is read on first use.
  EXPECT_FALSE(log.Contains("[Glossary]")) << "a line of the shipped glossary was skipped";
  // A lower bound, so adding entries to the shipped file does not break the test.
  EXPECT_GT(g.entries().size(), 1000u);
  const GlossaryEntry* horse = g.Find(u"一馬當先");
  ASSERT_NE(horse, nullptr);
  EXPECT_EQ(ToUtf8(horse->kind), "成語");
  EXPECT_EQ(ToUtf8(horse->pinyin), "yi1 ma3 dang1 xian1");
  EXPECT_EQ(ToUtf8(PinyinWithMarks(horse->pinyin)), "yī mǎ dāng xiān");
  EXPECT_FALSE(horse->explanation.empty());
  EXPECT_FALSE(horse->games.empty());
  const GlossaryEntry* saying = g.Find(u"竹籃打水 一場空");
  ASSERT_NE(saying, nullptr);
  EXPECT_EQ(ToUtf8(saying->kind), "歇後語");
  for (const char16_t* query : {u"yimadangxian", u"yi ma dang", u"ㄧㄇㄚㄉㄤ", u"一馬當先"}) {
    std::vector<const GlossaryEntry*> found = g.Search(query);
    // Has to stop the test here, because front() on an empty vector is undefined. Only the first
    // result is compared; other entries may follow it.
    ASSERT_FALSE(found.empty()) << ToUtf8(query);
    EXPECT_EQ(ToUtf8(found.front()->key), "一馬當先") << ToUtf8(query);
  }
}

}  // namespace
}  // namespace Learner
