// Show-incorrect with the rewarded advertisement, and the interstitial that holds the timer.
#include "engine/testing/ads_test_support.h"
#include "engine/ads/mobile_ads.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "games/crossword/game/grid_cell.h"
#include "games/crossword/tests/crossword_fixture.h"

namespace CrosswordGame::testing {
namespace {
namespace ads = engine::ads;
using engine::SceneObject;

class CrosswordAdsTest : public CrosswordSceneTest {
 protected:
  void StartLatin(bool fill) {
    auto settings = ads::testing::InstantSettings();
    UseAdsSettings(settings);
    StartWithSection({LatinPuzzleText(), LatinPuzzleText()});
    if (!fill) ads::MobileAds::For(app().runtime()).ForceNextLoad(controller().rewardedAdUnitId, ads::LoadOutcome::NoFill);
    app().RunFor(1.1f);  // the rewarded ad is asked for one second after the start
    SettleAds();
  }
  std::string IncorrectLabel() { return app().LabelText(GameScreen("TopBar/ShowIncorrectButton/Text")).value_or("?"); }
};

// The band kept below each screen is as high as the banner shown in it, at every screen size, and
// keeps that height on the screens that show no banner.
TEST_F(CrosswordAdsTest, TheBannerBandIsAsHighAsTheBannerWithAndWithoutOne) {
  UseAdsSettings(ads::testing::InstantSettings());
  StartWithSection({LatinPuzzleText()});
  struct Size {
    int width, height;
    float bandHeight;  // on the canvas: the 90-unit banner of a tall screen, in canvas units
  };
  for (const Size& size : {Size{1080, 1920, 90}, Size{540, 960, 180}}) {
    app().runtime().screen().width = size.width;
    app().runtime().screen().height = size.height;
    app().Frame();
    // Without a banner: the main screen.
    SceneObject* mainBand = app().Find("Canvas/Screens/Screen_main/ad_placement");
    ASSERT_TRUE(mainBand);
    app().Frame();
    EXPECT_NEAR(mainBand->rect().size().y, size.bandHeight, 0.5f) << size.width;
    EXPECT_NEAR(app().Find("Canvas/Screens/Screen_main/screen_content")->rect().size().y, 1920 - size.bandHeight, 0.5f)
        << size.width;

    // With a banner: the sections screen's band holds it exactly.
    app().Tap(MainScreen("PlayButton"));
    WaitForSlides();
    SettleAds();
    app().Frame();
    SceneObject* band = app().Find("Canvas/Screens/Screen_sections/ad_placement");
    SceneObject* overlay = app().runtime().persistentRoot().FindChild("AdsOverlay");
    SceneObject* banner = overlay && overlay->FindChild("Banners") ? overlay->FindChild("Banners")->FindChild("Banner") : nullptr;
    ASSERT_TRUE(band && banner);
    ASSERT_TRUE(banner->ActiveInHierarchy()) << size.width;
    const engine::RectF b = band->rect().ScreenRect(), a = banner->rect().ScreenRect();
    EXPECT_NEAR(band->rect().size().y, size.bandHeight, 0.5f) << size.width;
    EXPECT_NEAR(b.height, a.height, 0.5f) << size.width;
    EXPECT_NEAR(b.y, a.y, 0.5f) << size.width;
    app().Tap(SectionsScreen("TopBar/BackButton"));
    WaitForSlides();
  }
}

TEST_F(CrosswordAdsTest, WatchingTheAdMarksWrongCharactersAndLaterEntries) {
  StartLatin(true);
  OpenPuzzle(0, 0);
  auto& c = controller();
  EXPECT_EQ(IncorrectLabel(), "觀看廣告即可顯示錯字");
  TapCell(0, 0);
  ASSERT_TRUE(TapKey(u'C'));
  ASSERT_TRUE(TapKey(u'Z'));  // wrong
  ASSERT_TRUE(app().Tap(GameScreen("TopBar/ShowIncorrectButton")));
  app().RunFor(1.2f);  // the ad plays to its end
  SettleAds();
  ASSERT_TRUE(c.activeCrossword->showIncorrect);
  EXPECT_EQ(IncorrectLabel(), "紅字代表錯誤");
  EXPECT_FALSE(c.gridCells[0][0]->IsIncorrect);
  EXPECT_TRUE(c.gridCells[0][1]->IsIncorrect);
  // Marked by shape too, not only by the red: an underline under the wrong character.
  auto marked = [&](int row, int col) {
    const engine::SceneObject* mark = c.gridCells[row][col]->object().FindChild("IncorrectMark");
    return mark && mark->ActiveInHierarchy();
  };
  EXPECT_FALSE(marked(0, 0));
  EXPECT_TRUE(marked(0, 1));
  // A wrong character entered afterwards is marked at once.
  TapCell(1, 0);
  ASSERT_TRUE(TapKey(u'Q'));
  EXPECT_TRUE(c.gridCells[1][0]->IsIncorrect);
  EXPECT_TRUE(marked(1, 0));
  // Pressing again shows no second ad.
  int before = ads::MobileAds::For(app().runtime()).LoadRequests(c.rewardedAdUnitId);
  app().Tap(GameScreen("TopBar/ShowIncorrectButton"));
  SettleAds();
  EXPECT_EQ(ads::MobileAds::For(app().runtime()).LoadRequests(c.rewardedAdUnitId), before);
  // Leaving the game screen ends the marks; the same puzzle reopens without them.
  app().Tap(GameScreen("TopBar/BackButton"));
  WaitForSlides();
  ASSERT_TRUE(app().Tap(PuzzleButton(0, 0)));
  WaitForSlides();
  EXPECT_FALSE(c.activeCrossword->showIncorrect);
  EXPECT_EQ(IncorrectLabel(), "觀看廣告即可顯示錯字");
}

// A rewarded load that finds no ad is asked again after a wait, so the button works later in
// the same visit.
TEST_F(CrosswordAdsTest, AFailedRewardedLoadIsRetriedAfterAWait) {
  StartLatin(false);
  auto& c = controller();
  ads::MobileAds& layer = ads::MobileAds::For(app().runtime());
  EXPECT_FALSE(c.rewardedAd.IsReady());
  const int asked = layer.LoadRequests(c.rewardedAdUnitId);
  app().RunFor(c.rewardedRetrySeconds + 0.2f);
  SettleAds();
  EXPECT_EQ(layer.LoadRequests(c.rewardedAdUnitId), asked + 1) << "asked once more";
  EXPECT_TRUE(c.rewardedAd.IsReady());
}

TEST_F(CrosswordAdsTest, WithoutAnAdTheButtonSaysSoAndMarksStayOff) {
  StartLatin(false);
  OpenPuzzle(0, 0);
  app().Tap(GameScreen("TopBar/ShowIncorrectButton"));
  EXPECT_EQ(IncorrectLabel(), "暫無廣告。再次觀看廣告以顯示錯字。");
  EXPECT_FALSE(controller().activeCrossword->showIncorrect);
}

TEST_F(CrosswordAdsTest, EveryThirdOpeningShowsAnInterstitialThatHoldsTheTimer) {
  StartLatin(true);
  auto& c = controller();
  engine::LogCapture log;
  for (int i = 0; i < 2; ++i) {
    OpenPuzzle(0, i % 2);
    app().Tap(GameScreen("TopBar/BackButton"));
    WaitForSlides();
    app().Tap(SectionsScreen("TopBar/BackButton"));
    WaitForSlides();
  }
  EXPECT_EQ(log.Count("Showing interstitial ad."), 0);
  OpenPuzzle(0, 0);
  EXPECT_EQ(log.Count("Showing interstitial ad."), 1);
  EXPECT_TRUE(c.pauseTimer);
  float held = c.activeCrossword->timer;
  app().RunFor(0.2f);  // the ad has been up for about 0.6 s of its second
  EXPECT_FLOAT_EQ(c.activeCrossword->timer, held);
  app().RunFor(0.5f);  // it closes
  SettleAds();
  EXPECT_FALSE(c.pauseTimer);
  app().RunFor(0.5f);
  EXPECT_GT(c.activeCrossword->timer, held);
  EXPECT_EQ(c.numCrosswordsStarted, 0);
}

}  // namespace
}  // namespace CrosswordGame::testing
