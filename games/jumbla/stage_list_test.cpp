// The stage list both timed games register their scenes from: which lines name a stage, what is
// logged for the others, and the built-in list when the file gives none.
#include "games/jumbla/stage_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/test_app.h"
#include "engine/core/log.h"

namespace Jumbla {
namespace {
namespace fs = std::filesystem;

// A content folder holding at most "game/stages.txt", removed at the end.
class StageListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run side by side out of each other's folder.
    root_ = fs::temp_directory_path() /
            ("stage-list-test-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same name may have left, so a test that expects no
    // list does not find one.
    fs::remove_all(root_);
    fs::create_directories(root_ / "game");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Binary mode keeps the "\r\n" of a test list as written on every platform. The temporary stream
  // closes at the end of the statement, so the text is on disk before the app reads it.
  void WriteList(const std::string& text) { std::ofstream(root_ / "game" / "stages.txt", std::ios::binary) << text; }

  // Registers the list's scenes; each scene, once built, names itself in its root's first child.
  std::vector<std::string> Register(engine::testing::TestApp& app) {
    // The built-in name appears in none of the test lists, so finding it among the scenes proves
    // the fallback was taken.
    RegisterStageScenes(app.runtime(), "game/stages.txt", "[TestScenes]", {"Tebo_GameBuiltIn"},
                        [](engine::Runtime&, engine::SceneObject& root, const std::string& scene) {
                          // The child carries the name the builder was given, which lets a test
                          // look it up after loading.
                          root.AddChild(scene);
                        });
    return app.runtime().scenes().Names();
  }

  engine::HeadlessOptions Options() const {
    engine::HeadlessOptions options;
    // Makes the relative path "game/stages.txt" resolve inside the test's own folder.
    options.contentDir = root_;
    return options;
  }

  fs::path root_;
};

// One list holds a comment, a name with a TAB note, a blank line, a dot, a wrong prefix, a Windows
// line end and a space, so only Tebo_GameA and Tebo_GameB may remain.
TEST_F(StageListTest, RegistersTheListedStagesAndSkipsWhatNamesNoStage) {
  WriteList(
      "# stages\n"
      "Tebo_GameA\tfirst stage\n"
      "\n"
      "Tebo_Game.B\n"
      "Other_Game\n"
      "Tebo_GameB\r\n"
      "Tebo_Game C\n");
  engine::testing::TestApp app(Options());
  // Has to exist before Register, whose warnings it collects.
  engine::LogCapture log;
  EXPECT_EQ(Register(app), (std::vector<std::string>{"Tebo_GameA", "Tebo_GameB"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "[TestScenes] game/stages.txt:4: not a stage scene name: 'Tebo_Game.B'; line skipped"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "game/stages.txt:5: not a stage scene name: 'Other_Game'"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "game/stages.txt:7: not a stage scene name: 'Tebo_Game C'"));
  for (const char* quiet : {"stages.txt:1:", "stages.txt:3:"})
    EXPECT_FALSE(log.Contains(quiet)) << "comments and blank lines are skipped quietly";
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "built-in list"));

  // Registering alone runs no builder; loading does. Taking the second stage shows that each scene
  // kept its own name.
  ASSERT_TRUE(app.runtime().LoadSceneNow("Tebo_GameB"));
  EXPECT_NE(app.runtime().Find("Tebo_GameB"), nullptr) << "the builder is told which stage it builds";
}

TEST_F(StageListTest, FallsBackToTheBuiltInListWhenTheFileGivesNoStage) {
  // The missing file comes first, since a list once written stays until TearDown.
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "a list of comments and bad names" : "no list");
    if (present) WriteList("# nothing yet\nTebo_Game/x\n");
    engine::testing::TestApp app(Options());
    engine::LogCapture log;
    EXPECT_EQ(Register(app), std::vector<std::string>{"Tebo_GameBuiltIn"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[TestScenes] game/stages.txt is missing or lists no stage; using the built-in list"));
  }
}

TEST(StageSeries, NamesTheFirstStageOfASeriesWithoutANumber) {
  std::vector<std::string> names{"Tebo_GameFirst"};
  // The name already in the vector must stay in front, and one series must be complete before the
  // next begins.
  AppendStageSeries(names, {"CY", "YY"}, 3);
  EXPECT_EQ(names, (std::vector<std::string>{"Tebo_GameFirst", "Tebo_GameCY", "Tebo_GameCY2", "Tebo_GameCY3",
                                             "Tebo_GameYY", "Tebo_GameYY2", "Tebo_GameYY3"}));
}

}  // namespace
}  // namespace Jumbla
