/*
 * Runs a small game controller in a test app with a simulated ad layer and checks when its
 * interstitial is loaded, shown, replaced or dropped. Start installs the layer, registers two
 * scenes and loads the game scene, whose controller requests the ad from OnStart. The tests then
 * end the game or change scene, let pending work settle, and judge the result by the layer's
 * request count, the log and the controller's flags.
 */
#include "games/ads/game_interstitial.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "engine/testing/ads_test_support.h"
#include "engine/ads/interstitial_ad.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace {
using engine::LogCapture;
using engine::LogLevel;
namespace ads = engine::ads;

// Must equal what the app settings give for "jumbla_interstitial_unit", since the tests count
// requests under this identifier.
constexpr const char* kUnit = "idiom-arcade/android/jumbla-interstitial";

// Stands in for a game controller: requests at start-up, shows at the end of the game.
class FakeGame : public engine::ComponentOf<FakeGame> {
 public:
  static constexpr const char* kTypeName = "FakeGame";
  GameInterstitial _interstitialAd{"jumbla_interstitial_unit"};
  bool adShownAtEnd = false;
  bool endPanelOpen = false;
  void OnStart() override { _interstitialAd.RequestInterstitial(*this); }
  // The panel opens whether or not an ad started; adShownAtEnd keeps the difference for the tests.
  void EndGame() {
    adShownAtEnd = _interstitialAd.ShowIfReady();
    endPanelOpen = true;
  }
};

class GameInterstitialTest : public ::testing::Test {
 protected:
  // The layer has to be installed before the scene loads, because the controller requests its ad
  // during start-up. A loadDelay above zero leaves the ad pending when this returns.
  void Start(double loadDelay = 0) {
    auto s = ads::testing::InstantSettings();
    s.defaults.loadDelay = loadDelay;
    layer = &ads::MobileAds::Install(app.runtime(), s);
    app.runtime().scenes().Register("Tebo_GameCY", [](engine::Runtime&, engine::SceneObject& root) {
      root.AddChild("GameController").AddComponent<FakeGame>();
    });
    app.runtime().scenes().Register("Tebo_StartMenu", [](engine::Runtime&, engine::SceneObject& root) { root.AddChild("Menu"); });
    ASSERT_TRUE(app.runtime().LoadSceneNow("Tebo_GameCY"));
    ads::testing::Settle(app);
  }
  FakeGame& game() { return *app.runtime().FindComponent<FakeGame>(); }

  engine::testing::TestApp app;
  ads::MobileAds* layer = nullptr;
};

TEST_F(GameInterstitialTest, LoadsTheGamesOwnUnitWhenTheSceneStarts) {
  LogCapture log;
  Start();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Interstitial ad loaded."));
  EXPECT_EQ(game()._interstitialAd.unitId, kUnit);
  EXPECT_TRUE(game()._interstitialAd.IsReady());
  EXPECT_EQ(layer->LoadRequests(kUnit), 1);
}

TEST_F(GameInterstitialTest, GameEndingBeforeTheAdLoadedOpensTheEndPanelWithoutAnAd) {
  // A delay of 5 outlasts the settling in Start, so the game ends with the load still unanswered.
  Start(5);
  game().EndGame();
  EXPECT_TRUE(game().endPanelOpen);
  EXPECT_FALSE(game().adShownAtEnd);
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/FullScreen"), false);
}

TEST_F(GameInterstitialTest, ShownAtTheEndThenTheNextIsRequested) {
  Start();
  game().EndGame();
  EXPECT_TRUE(game().adShownAtEnd);
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/FullScreen"), true);
  EXPECT_FALSE(game()._interstitialAd.ShowIfReady());  // one ad per game: it is used now
  // Time has to pass before the next load is made: one request at start-up and one after the show
  // give 2.
  app.RunFor(1.1f);
  ads::testing::Settle(app);
  EXPECT_EQ(layer->LoadRequests(kUnit), 2);
  EXPECT_TRUE(game()._interstitialAd.IsReady());
}

TEST_F(GameInterstitialTest, FailureToOpenAlsoRequestsTheNext) {
  Start();
  // Forced before EndGame, because the outcome applies to the next show. The count still reaches
  // 2, so a failed opening leads to a new load just as a finished ad does.
  layer->ForceNextShow(kUnit, ads::ShowOutcome::FailToOpen);
  game().EndGame();
  ads::testing::Settle(app);
  EXPECT_EQ(layer->LoadRequests(kUnit), 2);
}

TEST_F(GameInterstitialTest, FailedLoadIsLoggedWithItsMessageAndNotRetried) {
  auto s = ads::testing::InstantSettings();
  layer = &ads::MobileAds::Install(app.runtime(), s);
  // Set before Start, because the load begins in the controller's start-up. Start installs the
  // layer again, and the test relies on the forced outcome lasting through that.
  layer->ForceNextLoad(kUnit, ads::LoadOutcome::NoFill);
  LogCapture log;
  Start();
  EXPECT_TRUE(log.Contains("Interstitial ad failed to load with error: No fill."));
  EXPECT_FALSE(game()._interstitialAd.IsReady());
  // Leaves room for a retry to show up; the count staying at 1 proves there was none.
  app.RunFor(5);
  ads::testing::Settle(app);
  EXPECT_EQ(layer->LoadRequests(kUnit), 1);
  game().EndGame();
  EXPECT_FALSE(game().adShownAtEnd);
}

TEST_F(GameInterstitialTest, SceneLeftBeforeTheAnswerDropsIt) {
  Start(1);
  // A probe asked for now with the same delay: once it has its answer, so has the game's.
  auto probeAnswered = std::make_shared<std::atomic<bool>>(false);
  ads::InterstitialAd::Load(*layer, kUnit, ads::AdRequest{},
                            [probeAnswered](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError>) {
                              // No slot owns the probe's ad, so it is released here.
                              if (ad) ad->Destroy();
                              *probeAnswered = true;
                            });
  LogCapture log;
  app.runtime().LoadScene("Tebo_StartMenu");
  app.Frames(2);
  // Longer than the load delay of 1, so both answers fall due after the scene has gone.
  app.RunFor(1.5f);
  ads::testing::Settle(app);  // the answer for the gone controller arrives and is dropped
  // Without this, the log checks below would also pass if no answer had come yet.
  ASSERT_TRUE(*probeAnswered);
  EXPECT_EQ(app.runtime().FindComponent<FakeGame>(), nullptr);
  EXPECT_FALSE(log.Contains("Interstitial ad loaded."));
  EXPECT_FALSE(log.Contains("Interstitial ad failed to load"));
}

TEST_F(GameInterstitialTest, SceneStartedAgainRequestsAgain) {
  Start();
  // Holding a shared pointer keeps the ad object alive, so it can still be queried after its
  // controller is gone.
  auto first = game()._interstitialAd.held();
  app.runtime().LoadScene("Tebo_GameCY");
  app.Frames(2);
  ads::testing::Settle(app);
  EXPECT_TRUE(first->IsDestroyed());  // the old scene's ad was released with its controller
  EXPECT_EQ(layer->LoadRequests(kUnit), 2);
  EXPECT_TRUE(game()._interstitialAd.IsReady());
}

TEST(GameInterstitialCopy, CopyStartsWithoutAnAd) {
  engine::testing::TestApp app;
  ads::MobileAds::Install(app.runtime(), ads::testing::InstantSettings());
  auto& game = app.runtime().CreateObject("G").AddComponent<FakeGame>();
  ads::testing::Settle(app);
  ASSERT_TRUE(game._interstitialAd.IsReady());
  // The identifier is copied but the loaded ad stays with the original.
  GameInterstitial copy(game._interstitialAd);
  EXPECT_FALSE(copy.IsReady());
  EXPECT_EQ(copy.unitId, kUnit);
}

}  // namespace
