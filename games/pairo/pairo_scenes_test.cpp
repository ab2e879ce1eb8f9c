#include "games/pairo/pairo_scenes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/testing/ads_test_support.h"
#include "engine/testing/test_app.h"
#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/picture_library.h"
#include "games/common/game_assets.h"
#include "games/pairo/pairo_stage_file.h"
#include "engine/ui/ui_rect.h"
#include "games/pairo/pairo_scene_builder.h"
#include "games/pairo/pairo_game_controller.h"
#include "games/pairo/pairo_test_support.h"

namespace Pairo {
namespace {
using testing::MatchingGame;

TEST(PairoScenes, RegistersTheNineStages) {
  engine::testing::TestApp app;
  RegisterPairoScenes(app.runtime());
  std::vector<std::string> stages;
  for (const std::string& name : app.runtime().scenes().Names())
    if (name.rfind("Tebo_Game", 0) == 0) stages.push_back(name);
  EXPECT_EQ(stages.size(), 9u);
  for (const char* name : {"Tebo_GameTextText", "Tebo_GameTextText2", "Tebo_GameTextText3", "Tebo_GameTextText4",
                           "Tebo_GameTextTextD", "Tebo_GameTextTextD2", "Tebo_GameTextTextD3", "Tebo_GameTextTextD4",
                           "Tebo_GameImageText"})
    EXPECT_TRUE(app.runtime().scenes().Find(name)) << name;
  EXPECT_TRUE(IsPictureStage("Tebo_GameImageText"));
  EXPECT_FALSE(IsPictureStage("Tebo_GameTextTextD"));
}

struct StageCase {
  const char* scene;
  const char* title;
  float time;
  int firstLevelPairs;
  const char* pairsType;
};

class PairoStageScene : public ::testing::TestWithParam<StageCase> {};

TEST_P(PairoStageScene, OpensWithItsListAndSettings) {
  const StageCase& sc = GetParam();
  engine::LogCapture log;
  MatchingGame g(sc.scene);
  ASSERT_TRUE(g.loaded);
  EXPECT_EQ(g.c().time, sc.time);
  EXPECT_EQ(g.c().bonusPerLevel, 70.f);
  EXPECT_EQ(g.c().pairsMaximum, 8);
  EXPECT_EQ(g.c().pairsType, sc.pairsType);
  EXPECT_EQ(g.Label("Canvas/SafeArea/StageTitle"), sc.title);
  EXPECT_EQ(g.Label("Canvas/SafeArea/LevelText"), "關卡 1");
  EXPECT_EQ(g.LevelPairs(), sc.firstLevelPairs);
  const size_t listed = g.c().pairsType == "ImageText" ? g.c().pairs->size() : g.c().pairsTextText->size();
  EXPECT_EQ(listed, 26u);
  EXPECT_LT(g.c().timeLeft, sc.time);  // the clock runs from the first frame
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, ""));
}

INSTANTIATE_TEST_SUITE_P(
    Stages, PairoStageScene,
    ::testing::Values(StageCase{"Tebo_GameTextText", "近義成語 第一關", 120, 4, "TextText"},
                      StageCase{"Tebo_GameTextText3", "近義成語 第三關", 95, 6, "TextText"},
                      StageCase{"Tebo_GameTextTextD4", "反義成語 第四關", 90, 8, "TextText"},
                      StageCase{"Tebo_GameImageText", "看圖猜成語", 110, 4, "ImageText"}),
    [](const auto& p) { return std::string(p.param.scene); });

// A player taps every pair of the stage: four levels, the victory panel, and the best score
// stored under the scene's key for the stage menu.
TEST(PairoStagePlay, ATextStagePlayedToItsVictoryPanelThroughTaps) {
  MatchingGame g("Tebo_GameTextTextD");
  std::vector<int> levels;
  while (!g.c().isGameOver && levels.size() < 10) {
    levels.push_back(g.MatchLevel());
    g.app.RunFor(0.55f);
  }
  EXPECT_EQ(levels, (std::vector<int>{4, 6, 8, 8}));
  g.app.RunFor(1.05f);
  ASSERT_TRUE(g.Active("VictoryCanvas"));
  EXPECT_EQ(g.Label("VictoryCanvas/TextTitle"), "恭喜過關");
  EXPECT_EQ(g.Label("VictoryCanvas/ScoreTexts/TextScore"), "分數 1820");
  EXPECT_EQ(g.Label("VictoryCanvas/ScoreTexts/TextHighScore"), "最高得分 1820");
  EXPECT_EQ(g.app.runtime().settings().GetFloat("Tebo_GameTextTextDHighScore", 0), 1820.f);
  // The panel's button plays again.
  ASSERT_TRUE(g.app.Tap("VictoryCanvas/ButtonRestart"));
  g.app.Frame();
  EXPECT_FALSE(g.Active("VictoryCanvas"));
  EXPECT_EQ(g.LevelPairs(), 4);
}

// The drawn pictures are shared by the builds of a stage within one runtime and belong to it:
// a second runtime in the same process draws its own.
TEST(PairoStagePictures, AreKeptPerRuntime) {
  auto pictures = [](MatchingGame& g) {
    std::vector<const engine::Picture*> out;
    for (const auto& picture : *g.c().pairs) out.push_back(picture.get());
    return out;
  };
  MatchingGame first("Tebo_GameImageText");
  const auto drawn = pictures(first);
  ASSERT_FALSE(drawn.empty());
  ASSERT_TRUE(first.app.runtime().LoadSceneNow("Tebo_GameImageText"));
  first.app.Frame();
  auto again = pictures(first);
  std::sort(again.begin(), again.end());
  auto sorted = drawn;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(again, sorted) << "a rebuilt stage reuses the runtime's pictures";

  MatchingGame second("Tebo_GameImageText");
  for (const engine::Picture* picture : pictures(second))
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), picture), drawn.end()) << picture->name();
}

TEST(PairoStagePlay, ThePictureStageMatchesDrawnPicturesToTheirIdioms) {
  MatchingGame g("Tebo_GameImageText");
  ASSERT_EQ(g.LevelPairs(), 4);
  for (auto* card : g.Cards()) {
    if (card->parent() != g.c().firstGroup.get()) continue;
    auto* image = card->GetComponent<engine::Image>();
    ASSERT_TRUE(image->enabled() && image->picture);
    EXPECT_GE(image->picture->width(), 128);
    EXPECT_TRUE(g.Card(image->picture->name())) << image->picture->name();  // its name card is on show
  }
  EXPECT_EQ(g.MatchLevel(), 4);
  EXPECT_EQ(g.c().score, 280.f);
  g.app.RunFor(0.55f);
  EXPECT_EQ(g.Label("Canvas/SafeArea/LevelText"), "關卡 2");
  EXPECT_EQ(g.LevelPairs(), 6);
}

// Every picture of the picture stage is drawn in colour: the library's white interface shapes
// (meant to be tinted) show as blank white marks on the beige card.
TEST(PairoStagePlay, EveryPictureOfThePictureStageIsDrawnInColour) {
  engine::testing::TestApp app;
  GameAssets::Register();
  auto text = app.runtime().resources().LoadText("pairo/Tebo_GameImageText.txt");
  ASSERT_TRUE(text);
  const StageFile stage = ParseStageFile("Tebo_GameImageText.txt", *text);
  ASSERT_FALSE(stage.pairs.empty());
  for (const StagePair& pair : stage.pairs) {
    const std::string recipe = engine::ToUtf8(pair.first);
    auto picture = engine::pictures::FromRecipe(recipe, 64);
    ASSERT_TRUE(picture) << recipe;
    int opaque = 0, coloured = 0;
    for (uint32_t px : picture->pixels()) {
      if ((px >> 24) < 200) continue;
      ++opaque;
      const int r = px & 0xFF, g = (px >> 8) & 0xFF, b = (px >> 16) & 0xFF;
      if (std::max({r, g, b}) - std::min({r, g, b}) > 40 || std::max({r, g, b}) < 200) ++coloured;
    }
    EXPECT_GT(coloured, opaque / 2) << engine::ToUtf8(pair.second) << " (" << recipe << ")";
  }
}

TEST(PairoStagePlay, TheGameOverPanelLeadsBackToTheStartMenu) {
  MatchingGame g("Tebo_GameTextText2");
  g.c().timeLeft = 0;
  g.app.RunFor(1.6f);
  ASSERT_TRUE(g.Active("GameOverCanvas"));
  EXPECT_EQ(g.app.runtime().settings().GetFloat("Tebo_GameTextText2HighScore", -1), -1.f);  // 0 is not a best
  engine::LogCapture log;
  ASSERT_TRUE(g.app.Tap("GameOverCanvas/ButtonMainMenu"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Tebo_StartMenu"));  // not registered in this test
}

// A full level of eight pairs: each column holds its cards one under another, inside the
// column and the screen, clear of the header and the bottom buttons.
TEST(PairoStageLayout, AFullLevelFitsItsColumns) {
  MatchingGame g("Tebo_GameTextText4");
  ASSERT_EQ(g.LevelPairs(), 8);
  const engine::RectF header = g.app.Find("Canvas/SafeArea/LevelText")->rect().WorldRect();
  const engine::RectF back = g.app.Find("Canvas/ButtonBack")->rect().WorldRect();
  for (engine::SceneObject* column : {g.c().firstGroup.get(), g.c().secondGroup.get()}) {
    const engine::RectF area = column->rect().WorldRect();
    std::vector<engine::RectF> cards;
    for (auto& child : column->children())
      if (child->activeSelf()) cards.push_back(child->rect().WorldRect());
    ASSERT_EQ(cards.size(), 8u);
    for (size_t i = 0; i < cards.size(); ++i) {
      const engine::RectF& r = cards[i];
      EXPECT_NEAR(r.height, kCardHeight, 0.5f);
      EXPECT_GE(r.x, area.x - 0.5f);
      EXPECT_LE(r.xMax(), area.xMax() + 0.5f);
      EXPECT_GE(r.y, std::max(area.y, back.yMax()) - 0.5f);
      EXPECT_LE(r.yMax(), std::min(area.yMax(), header.y) + 0.5f);
      if (i > 0) {
        EXPECT_LE(r.yMax(), cards[i - 1].y + 0.5f);  // below the one before, not over it
      }
    }
  }
  const engine::RectF left = g.c().firstGroup->rect().WorldRect(), right = g.c().secondGroup->rect().WorldRect();
  EXPECT_LE(left.xMax(), right.x);
  EXPECT_GE(left.x, 0.f);
  EXPECT_LE(right.xMax(), 1080.f);
}

class PairoStageInterstitial : public ::testing::TestWithParam<bool> {};

// The stage scenes take their interstitial from the ads layer: requested at the start, shown
// as the end panel opens only when one has loaded.
TEST_P(PairoStageInterstitial, ShownAtTheEndOnlyWhenLoaded) {
  const bool fill = GetParam();
  const std::string unit = "idiom-arcade/android/pairo-interstitial";
  engine::ads::MobileAds* layer = nullptr;
  MatchingGame g("Tebo_GameTextText4", [&](engine::testing::TestApp& app) {
    layer = &engine::ads::MobileAds::Install(app.runtime(), engine::ads::testing::InstantSettings());
    if (!fill) layer->ForceNextLoad(unit, engine::ads::LoadOutcome::NoFill);
  });
  engine::ads::testing::Settle(g.app);
  EXPECT_EQ(layer->LoadRequests(unit), 1);
  g.c().timeLeft = 0;
  g.app.RunFor(1.6f);
  ASSERT_TRUE(g.Active("GameOverCanvas"));
  EXPECT_EQ(g.app.ActiveInHierarchy("AdsOverlay/FullScreen").value_or(false), fill);
}

INSTANTIATE_TEST_SUITE_P(Fill, PairoStageInterstitial, ::testing::Bool());

// A copied controller has an interstitial of its own: it loads its own ad instead of holding a
// second handle on the original's.
TEST(PairoStageInterstitialCopy, ACopiedControllerLoadsItsOwnAd) {
  const std::string unit = "idiom-arcade/android/pairo-interstitial";
  engine::ads::MobileAds* layer = nullptr;
  MatchingGame g("Tebo_GameTextText", [&](engine::testing::TestApp& app) {
    layer = &engine::ads::MobileAds::Install(app.runtime(), engine::ads::testing::InstantSettings());
  });
  engine::ads::testing::Settle(g.app);
  ASSERT_EQ(layer->LoadRequests(unit), 1);
  PairoGameController& original = g.c();
  engine::SceneObject& copy = g.app.runtime().Copy(original.object());
  auto* copied = copy.GetComponent<PairoGameController>();
  ASSERT_NE(copied, nullptr);
  ASSERT_TRUE(copied->_interstitialAd);
  EXPECT_NE(copied->_interstitialAd.get(), original._interstitialAd.get());
  EXPECT_FALSE(copied->_interstitialAd->IsReady()) << "the copy starts without an ad";
  g.app.Frame();
  engine::ads::testing::Settle(g.app);
  EXPECT_EQ(layer->LoadRequests(unit), 2);
}

}  // namespace
}  // namespace Pairo
