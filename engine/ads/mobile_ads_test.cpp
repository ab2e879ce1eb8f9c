/*
 * Drives the ads layer and checks what comes back: load answers, full-screen events, rewards,
 * banner state, pixel sizes, settings and the seed. Callbacks run off the test's thread, so a test
 * starts something, moves the layer's own clock where a delay is involved, and calls WaitIdle
 * before it reads what was recorded. Fixture tests work on one layer and one Recorder, whose list
 * shows both which events came and in what order. The tests outside the fixture build their own
 * objects for sizes, settings parsing, initialization and seeding.
 */
#include "engine/ads/mobile_ads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/testing/ads_test_support.h"
#include "engine/ads/banner_view.h"
#include "engine/ads/interstitial_ad.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/core/runtime.h"
#include "engine/core/log.h"
#include "engine/platform/app_settings.h"

namespace engine::ads {
namespace {

// What the ads thread reported, recorded under a lock (the test reads it from its own thread).
struct Recorder {
  std::mutex m;
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  // The event and its thread are stored under the same lock, so entry i of one list belongs to
  // entry i of the other.
  void Add(std::string e) {
    std::lock_guard lock(m);
    events.push_back(std::move(e));
    threads.push_back(std::this_thread::get_id());
  }
  // Returns a copy, so the caller can compare it after the lock is gone.
  std::vector<std::string> Events() {
    std::lock_guard lock(m);
    return events;
  }
  // Compares with the calling thread, so call it from the test itself. It is also true for an
  // empty list and proves something only once events were recorded.
  bool AllOffThisThread() {
    std::lock_guard lock(m);
    for (auto id : threads)
      if (id == std::this_thread::get_id()) return false;
    return true;
  }
};

// Google Test builds a new fixture for each test, so forced outcomes, request counts and recorded
// events do not carry over.
class MobileAdsTest : public ::testing::Test {
 protected:
  // Held by pointer so that a test can drop the layer while a banner made from it lives on.
  std::shared_ptr<MobileAds> ads = std::make_shared<MobileAds>(testing::InstantSettings());
  Recorder rec;

  // Loads and waits for the answer. The callback writes to locals by reference, so it has to run
  // before this returns: use it only for units that answer without a clock advance, since WaitIdle
  // does not wait out a load delay.
  std::shared_ptr<InterstitialAd> LoadInterstitial(const std::string& unit, std::optional<AdError>* errorOut = nullptr) {
    std::shared_ptr<InterstitialAd> result;
    std::optional<AdError> error;
    // A count rather than a flag, so that a second answer fails the test just as a missing one
    // does.
    std::atomic<int> answers{0};
    InterstitialAd::Load(*ads, unit, AdRequest{}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
      result = std::move(ad);
      error = std::move(e);
      ++answers;
      // Recorded for any answer, including a failed load.
      rec.Add("loaded");
    });
    ads->WaitIdle();
    EXPECT_EQ(answers.load(), 1);
    if (errorOut) *errorOut = error;
    return result;
  }
  // Call between load and Show: handlers added later could miss the opening events.
  void Subscribe(FullScreenAd& ad) {
    ad.OnAdFullScreenContentOpened.Add([this] { rec.Add("opened"); });
    ad.OnAdImpressionRecorded.Add([this] { rec.Add("impression"); });
    ad.OnAdFullScreenContentClosed.Add([this] { rec.Add("closed"); });
    ad.OnAdFullScreenContentFailed.Add([this](const AdError& e) { rec.Add("failed:" + e.GetMessage()); });
  }
};

TEST_F(MobileAdsTest, LoadOutcomesForcedOrDecidedBySettings) {
  struct Case {
    const char* name;
    std::optional<LoadOutcome> forced;
    double fillRate;
    bool adsEnabled;
    bool expectAd;
    const char* expectMessage;
  };
  // The fill rates contradict the forced outcomes (a forced fill at rate 0, a forced no fill at
  // rate 1), so a row passes only if forcing wins. The last row forces a fill at rate 1 and still
  // expects an error: the switch outranks both.
  const Case cases[] = {
      {"forced fill", LoadOutcome::Fill, 0, true, true, ""},
      {"forced no fill", LoadOutcome::NoFill, 1, true, false, "No fill."},
      {"forced network error", LoadOutcome::NetworkError, 1, true, false, "Network error."},
      {"fill rate 1", std::nullopt, 1, true, true, ""},
      {"fill rate 0", std::nullopt, 0, true, false, "No fill."},
      {"ads switched off", LoadOutcome::Fill, 1, false, false, "Ads are switched off."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdsSettings s = testing::InstantSettings();
    s.defaults.fillRate = c.fillRate;
    s.adsEnabled = c.adsEnabled;
    ads->SetSettings(s);
    // Forced outcomes queue up per unit, and every row uses the same unit, so a leftover would
    // decide the wrong row.
    ads->ClearForcedOutcomes();
    if (c.forced) ads->ForceNextLoad("unit", *c.forced);
    std::optional<AdError> error;
    auto ad = LoadInterstitial("unit", &error);
    EXPECT_EQ(ad != nullptr, c.expectAd);
    EXPECT_EQ(error.has_value(), !c.expectAd);
    if (error) {
      EXPECT_EQ(error->GetMessage(), c.expectMessage);
    }
    if (ad) {
      EXPECT_TRUE(ad->CanShowAd());
      EXPECT_NE(ad->GetResponseInfo().ToString().find("unit#"), std::string::npos);
    }
  }
  EXPECT_TRUE(rec.AllOffThisThread());
}

// The two outcomes queued for "a" are used up one per load, the no fill first. The load of "b" in
// between must neither take the waiting fill nor disturb the order.
TEST_F(MobileAdsTest, ForcedOutcomesAreTakenInRequestOrderPerUnit) {
  ads->ForceNextLoad("a", LoadOutcome::NoFill);
  ads->ForceNextLoad("a", LoadOutcome::Fill);
  EXPECT_EQ(LoadInterstitial("a"), nullptr);
  EXPECT_NE(LoadInterstitial("b"), nullptr);  // another unit is not affected
  EXPECT_NE(LoadInterstitial("a"), nullptr);
  // Counts requests, not fills: the load that got no fill is one of the two.
  EXPECT_EQ(ads->LoadRequests("a"), 2);
  EXPECT_EQ(ads->LoadRequests("b"), 1);
}

TEST_F(MobileAdsTest, EmptyUnitIdentifierFailsAsAnInvalidRequest) {
  std::optional<AdError> error;
  EXPECT_EQ(LoadInterstitial("", &error), nullptr);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->GetCode(), AdError::kInvalidRequest);
}

TEST_F(MobileAdsTest, LoadAnswersAfterItsDelayOnTheLayerClock) {
  AdsSettings s = testing::InstantSettings();
  // Starts from a copy of the defaults, so the delay is the only difference.
  s.units["slow"] = s.defaults;
  s.units["slow"].loadDelay = 2;
  ads->SetSettings(s);
  std::atomic<int> answers{0};
  InterstitialAd::Load(*ads, "slow", AdRequest{}, [&](auto, auto) { ++answers; });
  ads->WaitIdle();
  EXPECT_EQ(answers.load(), 0);
  ads->AdvanceClock(1.5);
  ads->WaitIdle();
  EXPECT_EQ(answers.load(), 0);
  // 1.5 + 0.5 lands exactly on the delay of 2, so a load is due on reaching its delay, not only
  // after passing it.
  ads->AdvanceClock(0.5);
  ads->WaitIdle();
  EXPECT_EQ(answers.load(), 1);
}

TEST_F(MobileAdsTest, ShownInterstitialOpensThenClosesAfterTheAdDurationOnce) {
  auto ad = LoadInterstitial("unit");
  ASSERT_TRUE(ad);
  Subscribe(*ad);
  ad->Show();
  // Checked before WaitIdle: Show itself has to turn this off, without waiting for the ads thread.
  EXPECT_FALSE(ad->CanShowAd());  // an ad is shown once
  ads->WaitIdle();
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"loaded", "opened", "impression"}));
  ads->AdvanceClock(1);
  ads->WaitIdle();
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"loaded", "opened", "impression", "closed"}));
  ad->Show();  // a second show reports a failure instead of a second close
  ads->WaitIdle();
  EXPECT_EQ(rec.Events().back(), "failed:The ad has already been shown or was released.");
  EXPECT_TRUE(rec.AllOffThisThread());
}

TEST_F(MobileAdsTest, FailureToOpenIsReportedInsteadOfClosed) {
  // Forced before the load, yet it has to stay pending until the show.
  ads->ForceNextShow("unit", ShowOutcome::FailToOpen);
  auto ad = LoadInterstitial("unit");
  ASSERT_TRUE(ad);
  Subscribe(*ad);
  ad->Show();
  // Well past the advance of 1 that closes a shown ad in the test above, so a stray "closed" would
  // turn up in the list.
  ads->AdvanceClock(5);
  ads->WaitIdle();
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"loaded", "failed:The ad could not be opened."}));
}

TEST_F(MobileAdsTest, FailureRateOneMakesEveryShowFail) {
  AdsSettings s = testing::InstantSettings();
  // Applies to shows only: the loads below still have to deliver an ad.
  s.defaults.failureRate = 1;
  ads->SetSettings(s);
  for (int i = 0; i < 3; ++i) {
    auto ad = LoadInterstitial("unit");
    ASSERT_TRUE(ad);
    Subscribe(*ad);
    ad->Show();
  }
  ads->AdvanceClock(5);
  ads->WaitIdle();
  int failed = 0;
  // rfind with position 0 can match only at the start, so this is a prefix test that adds 0 or 1.
  for (auto& e : rec.Events()) failed += e.rfind("failed:", 0) == 0;
  EXPECT_EQ(failed, 3);
}

TEST_F(MobileAdsTest, DestroyedAdRaisesNothingAndCannotBeShown) {
  auto ad = LoadInterstitial("unit");
  ASSERT_TRUE(ad);
  Subscribe(*ad);
  ad->Show();
  ads->WaitIdle();
  // The ad is open and its close is still waiting on the clock; Destroy has to cancel that.
  ad->Destroy();
  ads->AdvanceClock(5);
  ads->WaitIdle();
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"loaded", "opened", "impression"}));  // no "closed"
  EXPECT_FALSE(ad->CanShowAd());
}

TEST_F(MobileAdsTest, RewardedAdGrantsItsRewardBeforeClosing) {
  AdsSettings s = testing::InstantSettings();
  s.units["reward"] = s.defaults;
  s.units["reward"].rewardType = "coins";
  s.units["reward"].rewardAmount = 20;
  ads->SetSettings(s);
  std::shared_ptr<RewardedAd> ad;
  // Loads directly instead of through the fixture's helper, so the expected events have no
  // "loaded" at the front.
  RewardedAd::Load(*ads, "reward", AdRequest{}, [&](std::shared_ptr<RewardedAd> a, std::optional<AdError>) { ad = a; });
  ads->WaitIdle();
  ASSERT_TRUE(ad);
  Subscribe(*ad);
  Reward got;
  ad->Show([&](const Reward& r) {
    got = r;
    rec.Add("reward");
  });
  ads->AdvanceClock(1);
  ads->WaitIdle();
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"opened", "impression", "reward", "closed"}));
  EXPECT_EQ(got.type, "coins");
  EXPECT_DOUBLE_EQ(got.amount, 20);
}

TEST_F(MobileAdsTest, BannerLoadsOrFailsAndIsVisibleOnlyWhenFilledAndShown) {
  auto banner = BannerView::Create(*ads, "banner", AdSize::Banner(), AdPosition::Bottom);
  banner->OnBannerAdLoaded.Add([this] { rec.Add("banner loaded"); });
  banner->OnBannerAdLoadFailed.Add([this](const AdError& e) { rec.Add("banner failed:" + e.GetMessage()); });
  EXPECT_FALSE(banner->IsVisible());
  // Only the first LoadAd takes this outcome; the second one is decided by the settings and fills.
  ads->ForceNextLoad("banner", LoadOutcome::NoFill);
  banner->LoadAd(AdRequest{});
  ads->WaitIdle();
  EXPECT_FALSE(banner->IsVisible());
  banner->LoadAd(AdRequest{});
  ads->WaitIdle();
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"banner failed:No fill.", "banner loaded"}));
  // Visible without a call to Show: a filled banner appears unless it was hidden.
  EXPECT_TRUE(banner->IsVisible());
  banner->Hide();
  EXPECT_FALSE(banner->IsVisible());
  banner->Show();
  EXPECT_TRUE(banner->IsVisible());
  EXPECT_EQ(ads->Banners().size(), 1u);
  banner->Destroy();
  EXPECT_FALSE(banner->IsVisible());
  EXPECT_TRUE(ads->Banners().empty());
  EXPECT_TRUE(rec.AllOffThisThread());
}

TEST_F(MobileAdsTest, BannerOfAnEndedLayerIsInert) {
  auto banner = BannerView::Create(*ads, "banner", AdSize::Banner(), AdPosition::Top);
  banner->LoadAd(AdRequest{});
  ads->WaitIdle();
  EXPECT_TRUE(banner->BelongsTo(*ads));
  ads->Shutdown();
  // Asked before the reset below, because it needs a layer to compare with. Shutdown alone already
  // cuts the tie, while the layer object still exists.
  EXPECT_FALSE(banner->BelongsTo(*ads));
  EXPECT_FALSE(banner->IsVisible());
  ads.reset();
  banner->LoadAd(AdRequest{});  // nothing to ask any more; no crash
  EXPECT_EQ(banner->GetHeightInPixels(), 0);
}

TEST_F(MobileAdsTest, BannerSizesInPixels) {
  ads->SetDeviceScale(2);
  ads->SetScreenSize(1080, 1920);
  float w = 0, h = 0;
  // At scale 2, 640 by 100 pixels is 320 by 50 dp.
  ads->SizeInPixels(AdSize::Banner(), w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 100);
  ads->SizeInPixels(AdSize::SmartBanner(), w, h);
  EXPECT_EQ(w, 1080);  // across the screen
  EXPECT_EQ(h, 180);   // 960 dp tall screen: the tall banner
  // 700 / 2 = 350 dp of height gives a 32 dp banner, 64 pixels. Being wider than tall also makes
  // the screen landscape.
  ads->SetScreenSize(1920, 700);
  ads->SizeInPixels(AdSize::SmartBanner(), w, h);
  EXPECT_EQ(h, 64);  // 350 dp: the slim one
  EXPECT_EQ(ads->CurrentOrientation(), Orientation::Landscape);
}

TEST(AdSizeTest, AnchoredAdaptiveKeepsTheBannerShape) {
  struct Case {
    int width;
    Orientation o;
    int height;
  };
  // The heights follow the 320 by 50 shape within limits set by the orientation. Width 360 gives
  // 56.25, so 56; 200 gives 31.25, raised to 50 in portrait and 32 in landscape; 1000 gives
  // 156.25, cut to 90. A negative width becomes 0 and still gets the lowest height.
  const Case cases[] = {{360, Orientation::Portrait, 56}, {200, Orientation::Portrait, 50}, {1000, Orientation::Portrait, 90},
                        {720, Orientation::Landscape, 60}, {200, Orientation::Landscape, 32}, {-5, Orientation::Portrait, 50}};
  for (const auto& c : cases) {
    AdSize s = AdSize::AnchoredAdaptive(c.width, c.o);
    EXPECT_EQ(s.width, std::max(c.width, 0)) << c.width;
    EXPECT_EQ(s.height, c.height) << c.width;
    EXPECT_EQ(s.type, AdSize::Type::AnchoredAdaptive);
  }
}

TEST(AdsSettingsTest, ReadFromAppSettingsWithPerUnitOverridesAndClamping) {
  AppSettings app;
  app.Parse(
      "ads_enabled = off\nad_duration = 3\nads_seed = 7\ndefault_fill_rate = 0.5\ndefault_load_delay = 2\n"
      "default_failure_rate = 0.1\nunit.x/y.fill_rate = 1.5\nunit.x/y.reward_type = 金幣\nunit.x/y.reward_amount = 20\n",
      "t");
  // Has to exist before the settings are read, or the clamping warning would go by uncaught.
  LogCapture log;
  AdsSettings s = AdsSettings::FromAppSettings(app);
  EXPECT_FALSE(s.adsEnabled);
  EXPECT_DOUBLE_EQ(s.adDuration, 3);
  EXPECT_EQ(s.seed, 7u);
  EXPECT_DOUBLE_EQ(s.defaults.fillRate, 0.5);
  // A unit without entries of its own gets the defaults.
  EXPECT_DOUBLE_EQ(s.ForUnit("other").loadDelay, 2);
  const UnitBehaviour& u = s.ForUnit("x/y");
  EXPECT_DOUBLE_EQ(u.fillRate, 1);  // clamped
  EXPECT_DOUBLE_EQ(u.loadDelay, 2);  // from the defaults
  EXPECT_DOUBLE_EQ(u.failureRate, 0.1);
  EXPECT_EQ(u.rewardType, "金幣");
  EXPECT_DOUBLE_EQ(u.rewardAmount, 20);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "unit.x/y.fill_rate"));
}

TEST(MobileAdsInit, InitializeReportsFromTheAdsThread) {
  MobileAds ads(testing::InstantSettings());
  std::atomic<bool> offMain{false};
  auto mainId = std::this_thread::get_id();
  // One flag covers three things: it stays false if the callback never ran, reported not ready, or
  // ran on the test's thread.
  ads.Initialize([&](const InitializationStatus& st) { offMain = st.ready && std::this_thread::get_id() != mainId; });
  ads.WaitIdle();
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_TRUE(offMain.load());
}

}  // namespace
}  // namespace engine::ads

// The layer installed from the shipped file takes its seed from the run: fixed when the run's
// seed is set (--seed), different from run to run otherwise.
namespace engine::ads {
namespace {
TEST(MobileAdsSeed, TheLayerIsSeededFromTheRun) {
  // Each call is a run of its own with a new app. The seed is returned by value because the app
  // and its layer end with the call.
  auto layerSeed = [](std::optional<uint32_t> runSeed) {
    engine::HeadlessApp app;
    if (runSeed) app.runtime().SetSideSeed(*runSeed);
    return MobileAds::For(app.runtime()).settings().seed;
  };
  EXPECT_EQ(layerSeed(5), std::optional<uint32_t>(5));
  EXPECT_NE(layerSeed(std::nullopt), layerSeed(std::nullopt)) << "unseeded runs differ";
  AppSettings fixed;
  fixed.Set("ads_seed", "9");
  EXPECT_EQ(AdsSettings::FromAppSettings(fixed).seed, std::optional<uint32_t>(9)) << "a file may still fix it";
  // Tests for presence, not for zero: without the key the seed stays empty.
  EXPECT_FALSE(AdsSettings::FromAppSettings(AppSettings{}).seed);
}
}  // namespace
}  // namespace engine::ads
