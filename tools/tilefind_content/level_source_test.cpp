/*
 * Tests the level source parser and the step that turns its result into files, using text held in
 * memory. One test takes a good source through both steps and compares what comes out; the other
 * gives the parser small broken sources and looks for the message each must cause. The expected
 * strings pin down wording, line numbers and sort order, so a change to any of these in the parser
 * shows up here.
 */
#include "tools/tilefind_content/level_source.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace TilefindContent {
namespace {

// Mixes in what the parser must accept: a comment line, a blank line and two lines ending in \r\n,
// whose \r must not reach the output. 下雨 has its explanation in the first pack only, so its bare
// use in the second shows that one explanation serves both packs.
const std::string kGood =
    "# two packs\n"
    "@pack\tstart\t入門\n"
    ":天氣\n"
    "下雨\t雨從天上落下\n"
    "颱風\t夏秋常見的強烈風雨\n"
    "晴天\t沒有雲雨的好天氣\n"
    "\n"
    ":水果\r\n"
    "香蕉\t黃皮長形的水果\r\n"
    "蘋果\t紅色圓形的水果\n"
    "@pack\tmore\t進階\n"
    ":天氣\n"
    "下雨\n"
    "打雷\t雷聲響起\n";

TEST(LevelSource, MakesThePackListOneFilePerLevelAndTheGlossary) {
  std::vector<std::string> errors;
  const LevelSource source = ParseLevelSource(kGood, errors);
  // Stops here on an error, since the checks below need a full parse; front() is evaluated only
  // when the check fails, so an empty list is no problem.
  ASSERT_TRUE(errors.empty()) << errors.front();
  const auto files = MakeLevelFiles(source);
  ASSERT_EQ(files.size(), 5u);
  EXPECT_EQ(files.at("start/level_01.txt"), "天氣\n下雨\n颱風\n晴天\n");
  EXPECT_EQ(files.at("start/level_02.txt"), "水果\n香蕉\n蘋果\n");
  EXPECT_EQ(files.at("more/level_01.txt"), "天氣\n下雨\n打雷\n");
  const std::string& list = files.at("packs.txt");
  // Packs stay in source order, start before more, with the level count last.
  EXPECT_NE(list.find("\nstart\t入門\t2\nmore\t進階\t1\n"), std::string::npos) << list;
  const std::string& glossary = files.at("glossary.tsv");
  EXPECT_NE(glossary.find("\n下雨\t雨從天上落下\n打雷\t雷聲響起\n晴天\t"), std::string::npos) << glossary;
  // Six different words, 下雨 counted once although two packs use it, plus two other lines.
  EXPECT_EQ(std::count(glossary.begin(), glossary.end(), '\n'), 2 + 6);
}

TEST(LevelSource, NamesEachProblemAtItsLine) {
  const std::string pack = "@pack\ta\t甲\n";
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"a level before any pack", ":天氣\n", "line 1: a level before the first @pack line"},
      {"a word before any level", pack + "下雨\t雨\n", "line 2: a word before the first :HINT line"},
      {"a bad pack line", "@pack\tonly\n", "line 1: expected @pack<TAB>FOLDER<TAB>DISPLAY NAME"},
      {"a folder twice", pack + ":天\n下雨\t雨\n" + pack + ":天\n打雷\t雷\n", "line 4: the folder 'a' is used by an earlier pack"},
      {"two tabs", pack + ":天\n下雨\t雨\t多\n", "line 3: expected WORD<TAB>EXPLANATION"},
      {"no hint", pack + ": \n下雨\t雨\n", "line 2: the level has no hint"},
      {"no words", pack + ":天氣\n:水果\n香蕉\t水果\n", "line 2: the level has 0 words; a level has 1 to 8"},
      {"nine words", pack + ":數\n一一\tx\n二二\tx\n三三\tx\n四四\tx\n五五\tx\n六六\tx\n七七\tx\n八八\tx\n九九\tx\n",
       "line 2: the level has 9 words"},
      {"one character", pack + ":天\n雨\t水\n", "line 3: '雨' has 1 characters; words have 2 to 4"},
      {"five characters", pack + ":天\n天有不測風\t難料\n", "'天有不測風' has 5 characters"},
      {"a word twice in a pack", pack + ":天\n下雨\t雨\n:雨\n下雨\n", "line 5: '下雨' is already in this pack (line 3)"},
      {"never explained", pack + ":天\n下雨\n", "line 3: '下雨' has no explanation"},
      {"explained twice", pack + ":天\n下雨\t雨\n@pack\tb\t乙\n:天\n下雨\t落雨\n", "line 6: '下雨' is explained differently at line 3"},
      {"an empty pack", pack + "@pack\tb\t乙\n:天\n下雨\t雨\n", "line 1: the pack 'a' has no levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> errors;
    ParseLevelSource(c.text, errors);
    // One matching message is enough, so a case may cause further errors, and says may be just
    // part of a message.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [&](const std::string& e) { return e.find(c.says) != std::string::npos; }))
        << (errors.empty() ? "no errors" : errors.front());
  }
}

}  // namespace
}  // namespace TilefindContent
