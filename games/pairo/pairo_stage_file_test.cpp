/*
 * Checks the path from stage file text to controller fields. One test reads a complete file and
 * applies it, one applies a file without settings to see the defaults survive, and one feeds
 * malformed lines singly and compares the recorded problem with the logged warning.
 */
#include "games/pairo/pairo_stage_file.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "games/pairo/pairo_game_controller.h"

namespace Pairo {
namespace {

TEST(PairoStageFile, ReadsSettingsAndPairs) {
  const StageFile stage = ParseStageFile("t.txt",
                                         u"# comment\n"
                                         u"@title 近義成語 第一關\n"
                                         u"@time 120\n"
                                         u"@bonusPerLevel 70\n"
                                         u"@pairsCount 6\n"
                                         u"@pairsIncrease 0\n"
                                         u"@pairsMaximum 8\n"
                                         u"@levelNamePrefix 關卡\n"
                                         u"@randomizePairs false\r\n"
                                         u"一心一意\t全心全意\n"
                                         u"fish+wave\t如魚得水\n");
  EXPECT_TRUE(stage.problems.empty());
  EXPECT_EQ(stage.title, "近義成語 第一關");
  ASSERT_EQ(stage.pairs.size(), 2u);
  EXPECT_EQ(stage.pairs[0].first, u"一心一意");
  EXPECT_EQ(stage.pairs[0].second, u"全心全意");
  EXPECT_EQ(stage.pairs[0].line, 10);
  EXPECT_EQ(stage.pairs[1].first, u"fish+wave");

  PairoGameController c;
  ApplyStageSettings(stage, c);
  EXPECT_EQ(c.time, 120.f);
  EXPECT_EQ(c.bonusPerLevel, 70.f);
  EXPECT_EQ(c.pairsCount, 6);
  EXPECT_EQ(c.pairsIncrease, 0);
  EXPECT_EQ(c.pairsMaximum, 8);
  EXPECT_EQ(c.levelNamePrefix, u"關卡");
  EXPECT_FALSE(c.randomizePairs);
}

TEST(PairoStageFile, UnsetFieldsKeepTheirDefaults) {
  PairoGameController c;
  // The text holds a pair and no settings, so every optional stays empty and the controller keeps
  // the values it was built with.
  ApplyStageSettings(ParseStageFile("t.txt", u"甲\t乙\n"), c);
  EXPECT_EQ(c.time, 10.f);
  EXPECT_EQ(c.bonusPerLevel, 0.f);
  EXPECT_EQ(c.pairsCount, 4);
  EXPECT_TRUE(c.randomizePairs);
  EXPECT_EQ(c.levelNamePrefix, u"Level");
}

TEST(PairoStageFile, MalformedLinesAreLoggedWithTheirLineAndSkipped) {
  struct Case {
    const char* line;
    const char* says;
  };
  const Case cases[] = {
      {"甲乙", "a pair needs two fields separated by one TAB"},
      {"甲\t乙\t丙", "a pair needs two fields separated by one TAB"},
      {"甲\t", "a field of the pair is empty"},
      {"\t乙", "a field of the pair is empty"},
      {"@time soon", "@time needs a number, found 'soon'"},
      {"@time inf", "@time needs a number"},
      {"@pairsCount 0", "@pairsCount must be at least 1, found 0"},
      {"@pairsIncrease -1", "@pairsIncrease must be at least 0"},
      {"@pairsMaximum 2.5", "@pairsMaximum needs a whole number"},
      {"@randomizePairs yes", "@randomizePairs needs true or false"},
      {"@pairsType TextText", "unknown setting '@pairsType'"},
      {"@time", "a setting needs '@name value'"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    // The capture has to exist before the parse, since the warning is written during it.
    engine::LogCapture log;
    const StageFile stage = ParseStageFile("bad.txt", u"一心一意\t全心全意\n" + engine::ToUtf16(k.line) + u"\n");
    ASSERT_EQ(stage.problems.size(), 1u);
    EXPECT_EQ(stage.problems[0].line, 2);
    // Some cases give only the start of the message, hence a search instead of an equality check.
    EXPECT_NE(stage.problems[0].message.find(k.says), std::string::npos) << stage.problems[0].message;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, std::string("[PairoStageFile] bad.txt:2: ") + k.says));
    EXPECT_EQ(stage.pairs.size(), 1u);
    // A rejected value leaves its optional empty, so applying the stage would not touch that
    // field.
    EXPECT_FALSE(stage.time);
    EXPECT_FALSE(stage.pairsCount);
  }
}

}  // namespace
}  // namespace Pairo
