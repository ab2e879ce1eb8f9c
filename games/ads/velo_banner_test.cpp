/*
 * Checks the size, timing and sharing of the adaptive banner against a simulated ad layer. Each
 * test installs a layer, registers two scenes that both contain a VeloBanner, loads one and
 * advances time past the one-second delay. Request counts and the identity of the view then show
 * whether a run reuses its banner and whether separate runtimes keep theirs apart.
 */
#include "games/ads/velo_banner.h"

#include <gtest/gtest.h>

#include "engine/testing/ads_test_support.h"
#include "engine/ads/banner_view.h"
#include "engine/core/scene_object.h"

namespace {
namespace ads = engine::ads;

// Must equal the app settings' value for "adaptive_banner_unit"; a mismatch would make the request
// counts read 0.
constexpr const char* kUnit = "idiom-arcade/android/adaptive-banner";

// Both scenes carry a banner component, so going from one to the other starts a second VeloBanner
// in the same run.
void RegisterScenes(engine::Runtime& rt) {
  for (const char* name : {"Tebo_StartMenu", "Tebo_GameCY"})
    rt.scenes().Register(name, [](engine::Runtime&, engine::SceneObject& root) { root.AddChild("Banner").AddComponent<VeloBanner>(); });
}

TEST(VeloBannerTest, RequestsOneAdaptiveBottomBannerOneSecondAfterStart) {
  engine::testing::TestApp app;
  auto& layer = ads::MobileAds::Install(app.runtime(), ads::testing::InstantSettings());
  // Scale and safe area are set before the scene loads, because OnStart reads them once to work
  // out the size.
  layer.SetDeviceScale(2.5f);
  app.runtime().screen().safeArea = {0, 60, 1000, 1800};
  RegisterScenes(app.runtime());
  ASSERT_TRUE(app.runtime().LoadSceneNow("Tebo_StartMenu"));
  app.Frame();
  EXPECT_EQ(VeloBanner::AdaptiveSize(app.runtime()), ads::AdSize::AnchoredAdaptive(400, ads::Orientation::Portrait));  // 1000 px / 2.5
  // At 0.9 s the delayed call is still waiting; the further 0.2 s brings the total to 1.1 s and
  // past the one-second mark.
  app.RunFor(0.9f);
  EXPECT_EQ(layer.LoadRequests(kUnit), 0);
  app.RunFor(0.2f);
  ads::testing::Settle(app);
  EXPECT_EQ(layer.LoadRequests(kUnit), 1);
  auto view = VeloBanner::BannerView(app.runtime());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->position(), ads::AdPosition::Bottom);
  EXPECT_EQ(view->unitId(), kUnit);
  EXPECT_TRUE(view->IsVisible());
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/Banners/Banner"), true);
}

TEST(VeloBannerTest, ScreenWidthIsUsedWhenThereIsNoSafeArea) {
  engine::testing::TestApp app;
  auto& layer = ads::MobileAds::Install(app.runtime(), ads::testing::InstantSettings());
  layer.SetDeviceScale(3);
  // A zero width selects the fallback to the full screen width.
  app.runtime().screen().safeArea = {0, 0, 0, 0};
  RegisterScenes(app.runtime());
  ASSERT_TRUE(app.runtime().LoadSceneNow("Tebo_StartMenu"));
  app.Frame();
  EXPECT_EQ(VeloBanner::AdaptiveSize(app.runtime()).width, 360);  // 1080 px / 3
}

TEST(VeloBannerTest, TwoScenesOneAfterTheOtherRequestOneBannerOnly) {
  engine::testing::TestApp app;
  auto& layer = ads::MobileAds::Install(app.runtime(), ads::testing::InstantSettings());
  RegisterScenes(app.runtime());
  ASSERT_TRUE(app.runtime().LoadSceneNow("Tebo_StartMenu"));
  // Longer than the one-second delay, so the first scene's request has been made before its view
  // is fetched.
  app.RunFor(1.2f);
  ads::testing::Settle(app);
  auto first = VeloBanner::BannerView(app.runtime());
  app.runtime().LoadScene("Tebo_GameCY");
  // Gives the second scene's delayed request time to fire; it finds the existing view and returns,
  // so the count stays at 1.
  app.RunFor(1.5f);
  ads::testing::Settle(app);
  EXPECT_EQ(layer.LoadRequests(kUnit), 1);
  EXPECT_EQ(VeloBanner::BannerView(app.runtime()), first);
  EXPECT_TRUE(first->IsVisible());  // never hidden or destroyed by a scene change
  EXPECT_EQ(layer.Banners().size(), 1u);
}

TEST(VeloBannerTest, BannerOfAnEndedRunDoesNotCount) {
  {
    // The inner scope destroys this app, and its runtime with it, before the next one is created.
    engine::testing::TestApp earlier;
    ads::MobileAds::Install(earlier.runtime(), ads::testing::InstantSettings());
    RegisterScenes(earlier.runtime());
    ASSERT_TRUE(earlier.runtime().LoadSceneNow("Tebo_StartMenu"));
    earlier.RunFor(1.2f);
    ads::testing::Settle(earlier);
    ASSERT_TRUE(VeloBanner::BannerView(earlier.runtime()));
  }
  engine::testing::TestApp app;
  auto& layer = ads::MobileAds::Install(app.runtime(), ads::testing::InstantSettings());
  RegisterScenes(app.runtime());
  ASSERT_TRUE(app.runtime().LoadSceneNow("Tebo_GameCY"));
  app.RunFor(1.2f);
  ads::testing::Settle(app);
  EXPECT_EQ(layer.LoadRequests(kUnit), 1);
  // Shows that the view was made by this run's layer and not carried over from the ended run.
  EXPECT_TRUE(VeloBanner::BannerView(app.runtime())->BelongsTo(layer));
}

TEST(VeloBannerTest, TwoRuntimesAtOnceEachRequestTheirOwnBanner) {
  // Both apps stay alive for the whole test, so state kept per process instead of per runtime
  // would show up as a missing second request.
  engine::testing::TestApp first, second;
  auto& firstLayer = ads::MobileAds::Install(first.runtime(), ads::testing::InstantSettings());
  auto& secondLayer = ads::MobileAds::Install(second.runtime(), ads::testing::InstantSettings());
  RegisterScenes(first.runtime());
  RegisterScenes(second.runtime());
  ASSERT_TRUE(first.runtime().LoadSceneNow("Tebo_StartMenu"));
  first.RunFor(1.2f);
  ads::testing::Settle(first);
  ASSERT_TRUE(second.runtime().LoadSceneNow("Tebo_GameCY"));
  second.RunFor(1.2f);
  ads::testing::Settle(second);
  EXPECT_EQ(firstLayer.LoadRequests(kUnit), 1);
  EXPECT_EQ(secondLayer.LoadRequests(kUnit), 1);  // the first runtime's banner does not count here
  // Checked first, because the next line dereferences the view.
  ASSERT_TRUE(VeloBanner::BannerView(second.runtime()));
  EXPECT_TRUE(VeloBanner::BannerView(second.runtime())->BelongsTo(secondLayer));
  EXPECT_NE(VeloBanner::BannerView(first.runtime()), VeloBanner::BannerView(second.runtime()));
  // The first run goes on to another scene: its own banner is still there, nothing new is asked.
  first.runtime().LoadScene("Tebo_GameCY");
  // Long enough for the new scene's VeloBanner to make its delayed call, which must leave the
  // count at 1.
  first.RunFor(1.5f);
  ads::testing::Settle(first);
  EXPECT_EQ(firstLayer.LoadRequests(kUnit), 1);
  EXPECT_EQ(firstLayer.Banners().size(), 1u);
}

}  // namespace
