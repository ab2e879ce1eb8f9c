/*
 * Runs the ads layer inside a whole test app and reads the overlay back by object path, label text
 * and screen rectangle. The fixture installs a layer with a 2 second ad and a scene with a
 * component for the callbacks to hang on; tests then load ads and step frames to move the clock.
 * Settle comes between an ad action and the count it should change, because events reach the
 * counters through OnMainThread. The lifetime test does without the fixture, since it has to
 * outlive its app.
 */
#include "engine/ads/ads_overlay.h"

#include <gtest/gtest.h>

#include "engine/testing/ads_test_support.h"
#include "engine/ads/banner_view.h"
#include "engine/ads/interstitial_ad.h"
#include "engine/ads/main_thread.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace engine::ads {
namespace {

// Has no behaviour; it is the component that OnMainThread callbacks are tied to.
class Holder : public ComponentOf<Holder> {
 public:
  static constexpr const char* kTypeName = "Holder";
};

class AdsOverlayTest : public ::testing::Test {
 protected:
  AdsOverlayTest() {
    app.runtime().scenes().Register("A", [](Runtime&, SceneObject& root) { root.AddChild("Holder").AddComponent<Holder>(); });
    app.runtime().scenes().Register("B", [](Runtime&, SceneObject& root) { root.AddChild("Other"); });
    app.runtime().LoadSceneNow("A");
    AdsSettings s = testing::InstantSettings();
    // The countdown texts and the RunFor lengths in the tests are worked out from these 2 seconds.
    s.adDuration = 2;
    ads = &MobileAds::Install(app.runtime(), s);
    app.Frame();
  }
  // Dereferences the lookup unchecked, so it needs a scene with a Holder: A has one, B does not.
  Holder& holder() { return *app.runtime().FindComponent<Holder>(); }

  // The callback writes to a local through a reference, so Settle has to deliver it before this
  // returns. Callers assert the result before using it.
  std::shared_ptr<InterstitialAd> LoadInterstitial() {
    std::shared_ptr<InterstitialAd> held;
    InterstitialAd::Load(*ads, "unit", AdRequest{},
                         OnMainThread<std::shared_ptr<InterstitialAd>, std::optional<AdError>>(
                             holder(), [&held](std::shared_ptr<InterstitialAd> ad, std::optional<AdError>) { held = ad; }));
    testing::Settle(app);
    return held;
  }
  // Counts the ad's events as they reach the main thread.
  void Watch(FullScreenAd& ad) {
    ad.OnAdFullScreenContentClosed.Add(OnMainThread<>(holder(), [this] { ++closed; }));
    ad.OnAdFullScreenContentFailed.Add(OnMainThread<const AdError&>(holder(), [this](const AdError&) { ++failed; }));
  }

  engine::testing::TestApp app;
  MobileAds* ads = nullptr;
  // Totals over every ad passed to Watch, so a test that watches ads in turn has to reset them
  // between rounds.
  int closed = 0, failed = 0;
};

TEST_F(AdsOverlayTest, OneOverlayKeptAcrossSceneLoadsOverEverything) {
  EXPECT_EQ(&MobileAds::For(app.runtime()), ads);
  SceneObject* overlay = app.runtime().persistentRoot().FindChild("AdsOverlay");
  ASSERT_TRUE(overlay);
  ASSERT_TRUE(overlay->GetComponent<Canvas>());
  EXPECT_EQ(overlay->GetComponent<Canvas>()->sortOrder, AdsOverlay::kSortOrder);
  // B replaces the scene the layer was installed under; the same layer must still be found after
  // it.
  app.runtime().LoadScene("B");
  app.Frames(2);
  EXPECT_EQ(&MobileAds::For(app.runtime()), ads);
  // A second overlay built after the scene change would make this 2.
  EXPECT_EQ(app.runtime().persistentRoot().ChildCount(), 1u);
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/FullScreen"), false);
}

TEST_F(AdsOverlayTest, InterstitialShowsTheHouseAdWithACountdownAndClosesAfterItsDuration) {
  auto ad = LoadInterstitial();
  ASSERT_TRUE(ad);
  Watch(*ad);
  ad->Show();
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/FullScreen"), true);
  EXPECT_EQ(app.LabelText("AdsOverlay/FullScreen/Panel/Title"), "推薦遊戲");
  EXPECT_EQ(app.LabelText("AdsOverlay/FullScreen/Panel/Countdown"), "廣告將於 2 秒後關閉");
  // 1.2 of the 2 seconds leaves 0.8, which must read as 1: the countdown rounds up, so it does not
  // show 0 while the ad is still open.
  app.RunFor(1.2f);
  EXPECT_EQ(app.LabelText("AdsOverlay/FullScreen/Panel/Countdown"), "廣告將於 1 秒後關閉");
  EXPECT_EQ(closed, 0);
  // Brings the total to 2.2 seconds, a little past the end so that the frame step does not decide
  // the result.
  app.RunFor(1.0f);
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/FullScreen"), false);
  testing::Settle(app);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(failed, 0);
}

TEST_F(AdsOverlayTest, AdsKeepRunningWhileTheGameIsPaused) {
  // Game time now stands still, so both the load and the closing below can only come from the
  // layer's own real-time clock.
  app.runtime().SetTimeScale(0);
  auto ad = LoadInterstitial();
  ASSERT_TRUE(ad);
  Watch(*ad);
  ad->Show();
  app.RunFor(2.2f);
  testing::Settle(app);
  EXPECT_EQ(closed, 1);
}

TEST_F(AdsOverlayTest, CloseButtonClosesEarlyAndARewardIsOnlyEarnedByWatching) {
  // Both rounds use one layer, so the second also shows that an ad closed early leaves the overlay
  // free for the next.
  for (bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "watched" : "closed early");
    std::shared_ptr<RewardedAd> ad;
    RewardedAd::Load(*ads, "reward", AdRequest{},
                     OnMainThread<std::shared_ptr<RewardedAd>, std::optional<AdError>>(
                         holder(), [&ad](std::shared_ptr<RewardedAd> a, std::optional<AdError>) { ad = a; }));
    testing::Settle(app);
    ASSERT_TRUE(ad);
    // Watch adds to the same counter each round; without the reset the second round would end at
    // 2.
    closed = 0;
    Watch(*ad);
    int rewards = 0;
    ad->Show(OnMainThread<const Reward&>(holder(), [&rewards](const Reward&) { ++rewards; }));
    EXPECT_EQ(app.LabelText("AdsOverlay/FullScreen/Panel/Countdown"), "2 秒後即可獲得獎勵");
    if (watch) app.RunFor(2.1f);
    else ASSERT_TRUE(app.Tap("AdsOverlay/FullScreen/Panel/Close"));
    // The overlay is hidden without waiting for Settle, while the closed and reward callbacks are
    // checked only after it.
    EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/FullScreen"), false);
    testing::Settle(app);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewards, watch ? 1 : 0);
  }
}

// Both ads are watched with the same counters, so one failure and one close together show that the
// refused ad is not also reported as closed and that the first one runs on undisturbed.
TEST_F(AdsOverlayTest, SecondFullScreenAdWhileOneIsUpFailsToOpen) {
  auto first = LoadInterstitial();
  auto second = LoadInterstitial();
  ASSERT_TRUE(first && second);
  Watch(*first);
  Watch(*second);
  first->Show();
  second->Show();
  testing::Settle(app);
  EXPECT_EQ(failed, 1);
  // The first ad must still last its full duration after the second was refused.
  app.RunFor(2.1f);
  testing::Settle(app);
  EXPECT_EQ(closed, 1);
}

TEST_F(AdsOverlayTest, BannerStripAppearsAtItsEdgeOnceFilledAndFollowsHideAndDestroy) {
  auto banner = BannerView::Create(*ads, "banner", AdSize::SmartBanner(), AdPosition::Bottom);
  testing::Settle(app);
  // The strip's object exists from creation on; loading only decides whether it is active.
  ASSERT_EQ(app.runtime().persistentRoot().FindPath("AdsOverlay/Banners")->ChildCount(), 1u);
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/Banners/Banner"), false);  // not loaded yet
  banner->LoadAd(AdRequest{});
  testing::Settle(app);
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/Banners/Banner"), true);
  RectF r = app.Find("AdsOverlay/Banners/Banner")->rect().ScreenRect();
  // Screen y grows upwards, so 0 is the bottom edge and, in the test for the top banner, 1920 is
  // the top.
  EXPECT_NEAR(r.y, 0, 0.5f);
  EXPECT_NEAR(r.width, 1080, 0.5f);
  EXPECT_NEAR(r.height, banner->GetHeightInPixels(), 0.5f);
  banner->Hide();
  // Hide and Show only set a flag on the view, and the overlay needs a frame to carry it over to
  // the strip.
  app.Frame();
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/Banners/Banner"), false);
  banner->Show();
  app.Frame();
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/Banners/Banner"), true);
  banner->Destroy();
  app.Frames(2);
  // Unlike Hide, which keeps the object inactive, Destroy leads to its removal.
  EXPECT_EQ(app.runtime().persistentRoot().FindPath("AdsOverlay/Banners")->ChildCount(), 0u);
}

TEST_F(AdsOverlayTest, TopBannerSitsAtTheTopEdge) {
  auto banner = BannerView::Create(*ads, "banner", AdSize::Banner(), AdPosition::Top);
  banner->LoadAd(AdRequest{});
  testing::Settle(app);
  RectF r = app.Find("AdsOverlay/Banners/Banner")->rect().ScreenRect();
  EXPECT_NEAR(r.yMax(), 1920, 0.5f);
  // 540 is half of the 1080 pixel width, so the strip is centred.
  EXPECT_NEAR(r.center().x, 540, 0.5f);
}

TEST(AdsOverlayLifetime, EndingTheRuntimeEndsTheAdsThreadFirst) {
  std::weak_ptr<MobileAds> weak;
  {
    engine::testing::TestApp app;
    MobileAds& ads = MobileAds::Install(app.runtime(), testing::InstantSettings());
    // Watches the layer without owning it, so the check at the end sees whether anything else
    // still does.
    weak = ads.weak_from_this();
    // Answers still pending on the ads thread when the runtime goes.
    ads.ForceNextLoad("slow", LoadOutcome::Fill);
    AdsSettings s = testing::InstantSettings();
    // 100 seconds is far more than the single frame below advances, so the load is still waiting
    // when the app is destroyed.
    s.defaults.loadDelay = 100;
    ads.SetSettings(s);
    auto& holder = app.runtime().CreateObject("Holder").AddComponent<Holder>();
    InterstitialAd::Load(ads, "slow", AdRequest{},
                         OnMainThread<std::shared_ptr<InterstitialAd>, std::optional<AdError>>(holder, [](auto, auto) {}));
    app.Frame();
  }
  // Expires only when the last shared owner has gone, so a waiting task that kept the layer alive
  // would show up here.
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace engine::ads
