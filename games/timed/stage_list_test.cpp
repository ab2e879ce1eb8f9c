// The stage lists both timed games, their menus and the content checker read: which lines give
// a stage, what is logged for the others, and the scenes registered from a list.
#include "games/timed/stage_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/testing/test_app.h"
#include "engine/core/log.h"
#include "engine/platform/resources.h"

namespace TimedGame {
namespace {

// Gives the scene names in list order, so one comparison with an expected vector checks both which
// lines were kept and the order they were kept in.
std::vector<std::string> Scenes(const StageList& list) {
  std::vector<std::string> out;
  for (const StageListEntry& e : list.stages) out.push_back(e.scene);
  return out;
}

TEST(StageList, ReadsTheStagesOfEachSeriesSkippingCommentsAndBlankLines) {
  engine::LogCapture log;
  // The input mixes CRLF and LF line ends, and its last line has no line end at all. A reader that
  // left the carriage return on a line would see "1\r" as the stage.
  const StageList list = ParseStageList(
      u"# stages\r\n"
      u"Tebo_GameCY\tCY\t四字成語\t1\r\n"
      u"\n"
      u"Tebo_GameCY2\tCY\t四字成語\t2\n"
      u"Tebo_GameImageText\tImageText\t看圖猜成語\t1",
      "game/stages.txt");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(Scenes(list), (std::vector<std::string>{"Tebo_GameCY", "Tebo_GameCY2", "Tebo_GameImageText"}));
  EXPECT_EQ(list.Series(), (std::vector<std::string>{"CY", "ImageText"}));
  ASSERT_EQ(list.StagesOf("CY").size(), 2u);
  EXPECT_EQ(list.StagesOf("CY")[1]->stage, 2);
  EXPECT_EQ(list.StagesOf("CY")[1]->line, 4);
  EXPECT_EQ(list.StagesOf("CY")[1]->seriesName, u"四字成語");
  EXPECT_NE(list.Find("Tebo_GameImageText"), nullptr);
  EXPECT_EQ(list.Find("Tebo_GameCY3"), nullptr);
}

// One row of the table below: a single broken line and the reason expected in its warning. The
// name becomes the last part of the test's name, so it must be unique and hold only characters
// GoogleTest accepts there.
struct BadLine {
  const char* name;
  const char* line;  // follows "Tebo_GameCY\tCY\t四字成語\t1\n"
  const char* message;
};

class StageListBadLine : public ::testing::TestWithParam<BadLine> {};

// Each broken rule skips its line with a warning that names the file, the line and the reason;
// the good line before it stays.
TEST_P(StageListBadLine, IsLoggedAndSkipped) {
  const BadLine& c = GetParam();
  engine::LogCapture log;
  const StageList list =
      ParseStageList(engine::ToUtf16(std::string("Tebo_GameCY\tCY\t四字成語\t1\n") + c.line), "game/stages.txt");
  EXPECT_EQ(Scenes(list), std::vector<std::string>{"Tebo_GameCY"});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           std::string("[StageList] game/stages.txt:2: ") + c.message + "; line skipped"))
      << (log.Lines().empty() ? std::string("nothing logged") : log.Lines().front().text);
}

// Rows that break more than one rule also fix which reason is reported. ListedTwice repeats stage
// 1 after stage 1, which is out of order too, yet the duplicate scene is what must be named.
// SeriesStartsPastOne shows that a series not seen before counts as being at stage 0, so only
// stage 1 can open it.
INSTANTIATE_TEST_SUITE_P(
    Rules, StageListBadLine,
    ::testing::Values(
        BadLine{"ThreeFields", "Tebo_GameCY2\t四字成語\t第二關",
                "expected a scene, a series, its display name and a stage number separated by tabs"},
        BadLine{"FiveFields", "Tebo_GameCY2\tCY\t四字成語\t2\tmore",
                "expected a scene, a series, its display name and a stage number separated by tabs"},
        BadLine{"SeriesWithASpace", "Tebo_GameC Y2\tC Y\t四字成語\t2", "the series 'C Y' is not a name of letters and digits"},
        BadLine{"SeriesWithADot", "Tebo_Game.B\t.B\t四字成語\t1", "the series '.B' is not a name of letters and digits"},
        BadLine{"NoDisplayName", "Tebo_GameXHY\tXHY\t\t1", "the series XHY has no display name"},
        BadLine{"StageNotANumber", "Tebo_GameCY2\tCY\t四字成語\t第二關", "the stage '第二關' is not a whole number of at least 1"},
        BadLine{"StageZero", "Tebo_GameCY0\tCY\t四字成語\t0", "the stage '0' is not a whole number of at least 1"},
        BadLine{"SceneOfAnotherStage", "Tebo_GameCY3\tCY\t四字成語\t2",
                "stage 2 of series CY is the scene Tebo_GameCY2, not 'Tebo_GameCY3'"},
        BadLine{"SceneOfAnotherGame", "Other_GameXHY\tXHY\t歇後語\t1",
                "stage 1 of series XHY is the scene Tebo_GameXHY, not 'Other_GameXHY'"},
        BadLine{"FirstStageWithANumber", "Tebo_GameXHY1\tXHY\t歇後語\t1",
                "stage 1 of series XHY is the scene Tebo_GameXHY, not 'Tebo_GameXHY1'"},
        BadLine{"ListedTwice", "Tebo_GameCY\tCY\t四字成語\t1", "the scene Tebo_GameCY is listed twice"},
        BadLine{"StageSkipped", "Tebo_GameCY3\tCY\t四字成語\t3",
                "stage 3 of series CY comes after stage 1; a series lists its stages 1, 2, 3 ... in order"},
        BadLine{"SeriesStartsPastOne", "Tebo_GameYY2\tYY\t諺語\t2",
                "stage 2 of series YY comes after stage 0; a series lists its stages 1, 2, 3 ... in order"},
        BadLine{"SecondDisplayName", "Tebo_GameCY2\tCY\t成語\t2", "the series CY is named '四字成語' on an earlier line"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(StageList, AMissingListIsAnErrorAndGivesNoStage) {
  // The folder name is joined to the macro as adjacent string literals, so the macro must itself
  // expand to a string literal.
  engine::Resources resources(IDIOM_TEST_DATA_DIR "/no-such-content");
  engine::LogCapture log;
  EXPECT_TRUE(LoadStageList(resources, "game/stages.txt").stages.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[StageList] game/stages.txt is missing; its game has no stage"));
}

// Every listed stage becomes a scene; its builder is told which stage it builds.
TEST(StageList, RegistersEveryListedStage) {
  engine::testing::TestApp app;
  // The names are taken before and after registering, so scenes the test app already has do not
  // disturb the comparison.
  const std::vector<std::string> before = app.runtime().scenes().Names();
  RegisterStageScenes(app.runtime(), ParseStageList(u"Tebo_GameA\tA\t甲\t1\nTebo_GameA2\tA\t甲\t2\n", "t.txt"),
                      [](engine::Runtime&, engine::SceneObject& root, const std::string& scene) { root.AddChild(scene); });
  std::vector<std::string> added;
  for (const std::string& name : app.runtime().scenes().Names())
    if (std::find(before.begin(), before.end(), name) == before.end()) added.push_back(name);
  EXPECT_EQ(added, (std::vector<std::string>{"Tebo_GameA", "Tebo_GameA2"}));
  // Asserted, not just expected: without the loaded scene the lookup below would say nothing about
  // the builder. The builder adds a child named after the scene it is given, so finding
  // "Tebo_GameA2" shows it received that stage and not the first one.
  ASSERT_TRUE(app.runtime().LoadSceneNow("Tebo_GameA2"));
  EXPECT_NE(app.runtime().Find("Tebo_GameA2"), nullptr);
}

// Both shipped lists follow the rules: nothing of them is skipped.
TEST(StageList, TheShippedListsReadWithoutAProblem) {
  engine::Resources resources(engine::DefaultContentDir());
  for (const char* file : {kScrambleStageList, kMatchingStageList}) {
    // A new capture for each file keeps the messages of one list from counting against the other.
    engine::LogCapture log;
    EXPECT_FALSE(LoadStageList(resources, file).stages.empty()) << file;
    // The streamed text is evaluated only when the expectation fails, that is when there is at
    // least one line, so front() is not called on an empty log.
    EXPECT_TRUE(log.Lines().empty()) << file << ": " << log.Lines().front().text;
  }
}

}  // namespace
}  // namespace TimedGame
