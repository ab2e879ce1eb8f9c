/*
 * Checks the stage list parser on a small text with deliberate faults, then checks the shipped
 * lists against the series table the menus use.
 */
#include "games/menus/stage_list.h"

#include <gtest/gtest.h>

#include "engine/testing/test_app.h"
#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "games/menus/menu_scenes.h"

namespace Menus {
namespace {

TEST(StageList, ParsesScenesAndSeriesNamesSkippingCommentsAndBadLines) {
  engine::LogCapture log;
  const auto list = ParseStageList(u"# comment\r\nTebo_GameCY\tCY\t四字成語\t1\r\n\nbroken line\n\tCY\t空\t1\nTebo_GameXHY\tXHY\t歇後語\t1",
                                   2, "test.txt");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].scene, "Tebo_GameCY");
  EXPECT_EQ(list[0].seriesName, u"四字成語");
  EXPECT_EQ(list[1].seriesName, u"歇後語");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[StageList] test.txt:4:"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[StageList] test.txt:5:"));
  EXPECT_EQ(SeriesNameOf(list, "Tebo_GameXHY"), u"歇後語");
  EXPECT_FALSE(SeriesNameOf(list, "Tebo_GameYY").has_value());
}

// The shipped lists name every series and list every stage scene the menus load.
TEST(StageList, ShippedListsCoverEveryMenuStage) {
  engine::Resources resources(engine::DefaultContentDir());
  for (const SeriesInfo& info : AllSeries()) {
    const auto list = LoadStageList(resources, info.listPath, info.listSeriesField);
    EXPECT_EQ(SeriesNameOf(list, info.firstScene), engine::ToUtf16(info.fallbackName)) << info.firstScene;
    // Starts at 2 because the first stage's scene has no number in its name.
    for (int k = 2; k <= info.stageScenes; ++k) {
      const std::string scene = info.firstScene + std::to_string(k);
      EXPECT_TRUE(SeriesNameOf(list, scene).has_value()) << scene;
    }
    // One past the last stage must be absent, which catches a list that has outgrown the table's
    // count.
    EXPECT_FALSE(SeriesNameOf(list, info.firstScene + std::to_string(info.stageScenes + 1)).has_value());
  }
}

}  // namespace
}  // namespace Menus
