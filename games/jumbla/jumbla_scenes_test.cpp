/*
 * Checks the registered stages end to end in a TestApp, using the real content files. The stage
 * cases load a scene, compare the controller with the expected settings, then tap the start button
 * and look at the first deal. The interstitial cases install the ads layer first and run the clock
 * out, once with an ad loaded and once without.
 */
#include "games/jumbla/jumbla_scenes.h"

#include <gtest/gtest.h>

#include "engine/testing/ads_test_support.h"
#include "engine/testing/test_app.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "games/jumbla/jumbla_game_controller.h"
#include "games/jumbla/word_units.h"

namespace Jumbla {
namespace {

TEST(JumblaScenes, RegistersTheTwentySevenStages) {
  engine::testing::TestApp app;
  RegisterJumblaScenes(app.runtime());
  int stages = 0;
  for (const std::string& name : app.runtime().scenes().Names())
    if (name.rfind("Tebo_Game", 0) == 0) ++stages;
  EXPECT_EQ(stages, 27);
  for (const char* name : {"Tebo_GameCY", "Tebo_GameCY9", "Tebo_GameXHY2", "Tebo_GameYY9"})
    EXPECT_TRUE(app.runtime().scenes().Find(name)) << name;
}

// Expected values for one stage. firstUnits is the number of tiles in the first entry dealt, and
// pictures counts the entries in the whole list that have a picture hint. Tebo_GameCY, for
// example, has 85 on the clock, 3 words per level, 4 units in its first entry and 6 pictures.
struct StageCase {
  const char* scene;
  float time;
  int wordsPerLevel;
  int firstUnits;
  int pictures;
};

class JumblaStageScene : public ::testing::TestWithParam<StageCase> {};

TEST_P(JumblaStageScene, OpensWithItsListAndSettings) {
  const StageCase& sc = GetParam();
  engine::testing::TestApp app;
  RegisterJumblaScenes(app.runtime());
  // Starts before the load, so it also catches what SetupFor logs while the scene is built, such
  // as a picture that cannot be drawn.
  engine::LogCapture log;
  ASSERT_TRUE(app.runtime().LoadSceneNow(sc.scene));
  auto* c = app.runtime().FindComponent<JumblaGameController>(true);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->time, sc.time);
  EXPECT_EQ(c->wordsPerLevel, sc.wordsPerLevel);
  EXPECT_TRUE(c->showHintAtStart);
  int pictures = 0;
  for (auto& e : *c->wordsWithHints) pictures += e.imageHint ? 1 : 0;
  EXPECT_EQ(pictures, sc.pictures);
  // The start panel holds the game; its button starts it.
  app.Frames(2);
  EXPECT_TRUE(app.ActiveInHierarchy("StartCanvas").value_or(false));
  ASSERT_TRUE(app.Tap("StartCanvas/ButtonStart"));
  app.RunFor(1);
  EXPECT_EQ(c->lettersCount, sc.firstUnits);
  EXPECT_EQ(UnitCount(c->completeWord), sc.firstUnits);
  EXPECT_TRUE(app.ActiveInHierarchy("Canvas/TextHint").value_or(false));
  // The clock has moved during the second after the tap, which shows that the start button
  // released the game.
  EXPECT_LT(c->timeLeft, sc.time);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, ""));
}

INSTANTIATE_TEST_SUITE_P(Stages, JumblaStageScene,
                         ::testing::Values(StageCase{"Tebo_GameCY", 85, 3, 4, 6}, StageCase{"Tebo_GameXHY", 150, 5, 3, 0},
                                           StageCase{"Tebo_GameYY9", 140, 6, 3, 0}),
                         [](const auto& p) { return std::string(p.param.scene); });

class JumblaStageInterstitial : public ::testing::TestWithParam<bool> {};

// The stage scenes take their interstitial from the ads layer: requested at the start, shown
// as the game-over panel opens only when one has loaded.
TEST_P(JumblaStageInterstitial, ShownAtTheEndOnlyWhenLoaded) {
  const bool fill = GetParam();
  engine::testing::TestApp app;
  auto& layer = engine::ads::MobileAds::Install(app.runtime(), engine::ads::testing::InstantSettings());
  const std::string unit = "idiom-arcade/android/jumbla-interstitial";
  // Has to be set before the scene loads, because the request goes out then and not at game over.
  if (!fill) layer.ForceNextLoad(unit, engine::ads::LoadOutcome::NoFill);
  RegisterJumblaScenes(app.runtime());
  ASSERT_TRUE(app.runtime().LoadSceneNow("Tebo_GameCY2"));
  engine::ads::testing::Settle(app);
  // Exactly one request, made before the start button is tapped.
  EXPECT_EQ(layer.LoadRequests(unit), 1);
  ASSERT_TRUE(app.Tap("StartCanvas/ButtonStart"));
  auto* c = app.runtime().FindComponent<JumblaGameController>();
  // Ends the game at once instead of playing out the stage's time; the run that follows gives the
  // game-over panel time to open.
  c->timeLeft = 0;
  app.RunFor(2.1f);
  ASSERT_TRUE(app.ActiveInHierarchy("GameOverCanvas").value_or(false));
  // Checks both directions: the full-screen ad is up when one loaded and absent when none did,
  // while the game-over panel opens in both cases.
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/FullScreen").value_or(false), fill);
}

INSTANTIATE_TEST_SUITE_P(Fill, JumblaStageInterstitial, ::testing::Bool());

}  // namespace
}  // namespace Jumbla
