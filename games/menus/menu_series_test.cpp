// The series the menus offer come from the shipped stage lists, and each one with a stage menu
// lists exactly the stages its menu component keys.
#include <gtest/gtest.h>

#include "engine/testing/test_app.h"
#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "games/menus/level_scripts.h"
#include "games/menus/menu_scenes.h"

namespace Menus {
namespace {

TEST(MenuSeries, ShippedListsGiveEverySeriesItsMenuAndStages) {
  engine::Resources resources(engine::DefaultContentDir());
  engine::LogCapture log;
  const std::vector<SeriesInfo> all = ReadSeries(resources);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  struct Expected {
    const char* series;
    const char* menu;
    const char* name;
    int stages;
    bool matching;
    int keyed;  // stages the menu component keys; 0: no menu
  };
  const Expected expected[] = {
      {"CY", "Tebo_MenuCY", "四字成語", 9, false, LevelScriptCY().keyedStages()},
      {"XHY", "Tebo_MenuXHY", "歇後語", 9, false, LevelScriptXHY().keyedStages()},
      {"YY", "Tebo_MenuYY", "諺語", 9, false, LevelScriptYY().keyedStages()},
      {"TextText", "Tebo_MenuTextText", "近義成語", 4, true, LevelScriptSame().keyedStages()},
      {"TextTextD", "Tebo_MenuTextTextD", "反義成語", 4, true, LevelScriptDiff().keyedStages()},
      {"ImageText", "", "看圖猜成語", 1, true, 0},
  };
  ASSERT_EQ(all.size(), std::size(expected));
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(expected[i].series);
    EXPECT_EQ(all[i].series, expected[i].series);
    EXPECT_EQ(all[i].menuScene, expected[i].menu);
    EXPECT_EQ(all[i].firstScene, std::string("Tebo_Game") + expected[i].series);
    EXPECT_EQ(all[i].displayName, expected[i].name);
    EXPECT_EQ(all[i].stageScenes, expected[i].stages);
    EXPECT_EQ(all[i].matching, expected[i].matching);
    // A menu shows a button per listed stage and a last "coming soon" one: the lists must hold
    // every keyed stage of the menu.
    if (expected[i].keyed) {
      EXPECT_EQ(all[i].stageScenes, expected[i].keyed);
    }
  }
}

TEST(MenuSeries, MissingListsGiveNoSeriesAndSayWhy) {
  engine::Resources resources(IDIOM_TEST_DATA_DIR "/testdata/empty_content");
  engine::LogCapture log;
  EXPECT_TRUE(ReadSeries(resources).empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[StageList] jumbla/stages.txt is missing"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[StageList] pairo/stages.txt is missing"));
}

}  // namespace
}  // namespace Menus
