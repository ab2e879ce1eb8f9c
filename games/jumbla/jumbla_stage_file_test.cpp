/*
 * Tests the stage file parser at three levels: one well-formed text that is also applied to a
 * controller, a table of single bad lines, and the stage files in the content directory.
 * LogCapture is used to check the wording and position of the warnings.
 */
#include "games/jumbla/jumbla_stage_file.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "games/jumbla/jumbla_game_controller.h"

namespace Jumbla {
namespace {

TEST(JumblaStageFile, ReadsSettingsAndEntries) {
  const engine::Text text = engine::ToUtf16(
      "# comment\n"
      "@title 四字成語 第一關\r\n"
      "@time 85\n@wordsPerLevel 3\n@lettersIncrease 0\n@bonusPerLevel 100\n@showHintAtStart true\n"
      "雪中送炭\t在別人最困難的時候及時伸出援手\tsnowflake+fire\n"
      "畫蛇添足\t做了多餘的事\n"
      "竹籃 打水 一場空\t\n");
  engine::LogCapture log;
  StageFile s = ParseStageFile("test.txt", text);
  EXPECT_EQ(s.problems, 0);
  EXPECT_EQ(s.title, "四字成語 第一關");
  EXPECT_EQ(s.time, 85.f);
  EXPECT_EQ(s.wordsPerLevel, 3);
  EXPECT_EQ(s.lettersIncrease, 0);
  EXPECT_EQ(s.showHintAtStart, true);
  // Tests that the setting is absent, not that it is false. That is why the controller's own
  // default of true survives at the end of the test.
  EXPECT_FALSE(s.randomizeList);
  ASSERT_EQ(s.entries.size(), 3u);
  EXPECT_EQ(s.entries[0].pictureRecipe, "snowflake+fire");
  EXPECT_EQ(s.entries[1].textHint, u"做了多餘的事");
  EXPECT_EQ(s.entries[2].word, u"竹籃 打水 一場空");
  EXPECT_TRUE(s.entries[2].textHint.empty());
  EXPECT_EQ(s.entries[2].line, 10);

  JumblaGameController c;
  ApplyStageSettings(s, c);
  EXPECT_EQ(c.time, 85.f);
  EXPECT_EQ(c.wordsPerLevel, 3);
  EXPECT_EQ(c.lettersIncrease, 0);
  EXPECT_TRUE(c.showHintAtStart);
  EXPECT_EQ(c.timeBonusPerLevel, 5.f);  // not given: the default stays
  EXPECT_TRUE(c.randomizeList);
}

TEST(JumblaStageFile, MalformedLinesAreLoggedWithTheirLineAndSkipped) {
  struct Case {
    const char* line;
    const char* logged;
  };
  // Each case pairs a bad line with the start of the message it must produce. "@wordsPerLevel 0"
  // is a valid number but below the minimum, so it takes a different path from "@time fast".
  for (const Case& c : {Case{"@speed 3", "unknown setting '@speed'"}, Case{"@time fast", "@time needs a number"},
                        Case{"@wordsPerLevel 0", "@wordsPerLevel must be at least 1"},
                        Case{"@showHintAtStart yes", "@showHintAtStart needs true or false"}, Case{"@time", "a setting needs '@name value'"},
                        Case{"\t沒有詞", "the entry is empty"}, Case{"雪中送炭\ta\tb\tc", "an entry has at most three fields"}}) {
    engine::LogCapture log;
    StageFile s = ParseStageFile("bad.txt", engine::ToUtf16(std::string("畫蛇添足\t提示\n") + c.line + "\n"));
    EXPECT_EQ(s.problems, 1) << c.line;
    EXPECT_EQ(s.entries.size(), 1u) << c.line;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, std::string("bad.txt:2: ") + c.logged)) << c.line;
    // Matters for "@time fast": a value that fails to parse must leave the field empty, not set it
    // to 0.
    EXPECT_FALSE(s.time) << c.line;
  }
}

// Every shipped stage parses cleanly.
TEST(JumblaStageFile, ShippedStagesParseWithoutProblems) {
  engine::Resources resources(IDIOM_CONTENT_DIR);
  auto stages = resources.List("jumbla");
  int files = 0;
  for (const std::string& name : stages) {
    // The folder also holds stages.txt, which is a list of scenes and not a stage.
    if (name.rfind("Tebo_Game", 0) != 0) continue;
    auto text = resources.LoadText("jumbla/" + name);
    ASSERT_TRUE(text) << name;
    StageFile s = ParseStageFile(name, *text);
    EXPECT_EQ(s.problems, 0) << name;
    EXPECT_GE(s.entries.size(), 13u) << name;
    // The optionals are tested for presence, so a stage with lettersIncrease 0 or showHintAtStart
    // false still passes.
    EXPECT_TRUE(s.time && s.wordsPerLevel && s.lettersIncrease && s.bonusPerLevel && s.showHintAtStart) << name;
    ++files;
  }
  // Guards against a loop that matched nothing, and agrees with the 27 scenes expected in
  // jumbla_scenes_test.cpp. Adding a stage means changing both counts.
  EXPECT_EQ(files, 27);
}

}  // namespace
}  // namespace Jumbla
