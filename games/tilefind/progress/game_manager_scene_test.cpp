// The game manager in the real word-grid scene, on the scene tests' small packs: the hints are
// carried out by the level controller, and paid for only when it changed the board.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/runtime.h"
#include "engine/testing/temp_data_dir.h"
#include "engine/testing/test_app.h"
#include "games/tavolin/ads/mobile_ads_manager.h"
#include "games/tavolin/sound/sound_manager.h"
#include "games/tilefind/game/game_controller.h"
#include "games/tilefind/progress/game_manager.h"
#include "games/tilefind/scene/tilefind_scene.h"

namespace Tavolin::Tilefind {
namespace {

class GameManagerInTheScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::HeadlessOptions o;
    o.dataDir = dir.path();
    app = std::make_unique<engine::testing::TestApp>(o);
    runtime().SetRandomSeed(7);
    auto& ads = MobileAdsSettings::Of(runtime());
    ads.adsEnabled = false;
    ads.consentSetting = ConsentSetting::NotRequired;
    TilefindSceneOptions options;
    options.contentRoot = std::filesystem::path(IDIOM_TEST_DATA_DIR) / ".." / "scene" / "testdata";
    RegisterTilefindScene(runtime(), options);
    ASSERT_TRUE(runtime().LoadSceneNow(kSceneName));
    manager = GameManager::Instance(runtime());
    controller = runtime().FindComponent<GameController>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(controller, nullptr);
  }
  engine::Runtime& runtime() { return app->runtime(); }
  void WaitForBoard() {
    for (int i = 0; i < 240 && !(controller->BoardReady() && !controller->BoardRequestPending()); ++i) app->Frame();
    app->RunFor(0.6f);
    ASSERT_TRUE(controller->BoardReady());
  }

  bool HintSoundPlaying() {
    SoundManager* s = runtime().FindComponent<SoundManager>();
    if (!s) return false;
    for (const PlayingSound& p : s->playingSounds())
      if (p.soundInfo.id == "hint_used") return true;
    return false;
  }

  engine::testing::TempDataDir dir;
  std::unique_ptr<engine::testing::TestApp> app;
  GameManager* manager = nullptr;
  GameController* controller = nullptr;
};

TEST_F(GameManagerInTheScene, AHintIsPaidOnlyWhenTheControllerCarriedItOut) {
  // Settings: 10 coins; shuffle stock 1, cost 10; letter stock 0, cost 20.
  manager->StartLevel(0, 1);
  ASSERT_FALSE(controller->BoardReady());
  manager->UseHint("shuffle");  // no board yet: nothing happens, nothing is paid
  EXPECT_EQ(manager->HintAmounts().at("shuffle"), 1);
  EXPECT_EQ(manager->NumCoins(), 10);

  EXPECT_FALSE(HintSoundPlaying());

  WaitForBoard();
  manager->UseHint("shuffle");
  EXPECT_EQ(manager->HintAmounts().at("shuffle"), 0);
  EXPECT_EQ(manager->NumCoins(), 10);
  EXPECT_TRUE(HintSoundPlaying());
  WaitForBoard();
  manager->UseHint("shuffle");  // from the coins now
  EXPECT_EQ(manager->HintAmounts().at("shuffle"), 0);
  EXPECT_EQ(manager->NumCoins(), 0);

  WaitForBoard();
  manager->UseHint("letter");  // neither stock nor coins: refused before the controller is asked
  EXPECT_TRUE(controller->ActiveLevelSaveData()->letterHints.empty());
  EXPECT_EQ(manager->NumCoins(), 0);
}

}  // namespace
}  // namespace Tavolin::Tilefind
