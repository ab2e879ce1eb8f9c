/*
 * Exercises the ads manager against an ads layer whose load outcomes the tests can force, checking
 * which requests reach which unit ids, what state each kind of ad is in, and what gets logged or
 * saved. The fixture opens an app, points the shared settings at the network under test and adds a
 * saving service; Start then creates the manager and settles it. Settings and forced failures that
 * should affect start-up must therefore be in place before Start. The parameterised tests run once
 * per network, and the plain tests at the end cover mixed routing and the settings read from
 * content.
 */
#include "games/tavolin/ads/mobile_ads_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/ads/mobile_ads.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/net/http_test_server_fixture.h"
#include "engine/testing/ads_test_support.h"
#include "engine/testing/temp_data_dir.h"
#include "engine/testing/test_app.h"
#include "games/tavolin/save/save_manager.h"
#include "games/tavolin/ui/banner_facts.h"

namespace Tavolin {
namespace {

namespace fs = std::filesystem;
using engine::ads::LoadOutcome;
using engine::net::testing::Route;
using engine::net::testing::TestServer;

// Unit ids of the two networks: each has its own, so each has its own fill settings.
const AdNetworkConfig kFirst{"first-app", "first/banner", "first/interstitial", "first/reward"};
const AdNetworkConfig kSecond{"second-game", "second/banner", "second/interstitial", "second/reward"};

using engine::testing::FileText;

// A word-grid scene with a saving service, the ads layer answering at once, and the manager,
// with every kind routed to the network under test.
class MobileAdsManagerTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { Open(); }

  // Builds a complete new app on the same data directory, so calling it again mid-test acts as a
  // restart: the save file survives while the runtime, settings and ads layer are new. The old app
  // is destroyed first, which leaves earlier manager references dangling; take a new one from
  // Start afterwards.
  void Open() {
    manager = nullptr;
    app.reset();
    engine::HeadlessOptions o;
    o.dataDir = dir.path();
    app = std::make_unique<engine::testing::TestApp>(o);
    layer = &engine::ads::MobileAds::Install(runtime(), engine::ads::testing::InstantSettings());
    auto& s = MobileAdsSettings::Of(runtime());
    s.adsEnabled = true;
    s.consentSetting = ConsentSetting::NotRequired;
    s.bannerNetworkId = s.interstitialNetworkId = s.rewardNetworkId = GetParam();
    s.mobileAdsConfig = kFirst;
    s.gameNetworkConfig = kSecond;
    // Short enough to keep the timeout case quick; the location test's polling loop has to outlast
    // it.
    s.locationCheckTimeoutSeconds = 0.5;
    runtime().CreateObject("save_manager").AddComponent<SaveManager>();
  }
  MobileAdsManager& Start(float retryWait = 5) {
    // Only adds the component; the start-up loads are made and answered while Settle runs. That is
    // why the retry wait can still be set on the next line and apply to a load that fails during
    // start-up.
    manager = &runtime().CreateObject("MobileAdsManager").AddComponent<MobileAdsManager>();
    manager->retryWaitTime = retryWait;
    Settle();
    return *manager;
  }
  void Settle() { engine::ads::testing::Settle(*app, 4); }
  // Lets a shown full-screen ad run to its end and its close reach the main thread.
  void WatchToTheEnd() {
    // Runs slightly past the ad's configured length, so that its end falls inside the run and not
    // on the last frame.
    app->RunFor(static_cast<float>(layer->settings().adDuration) + 0.1f);
    Settle();
  }
  engine::Runtime& runtime() { return app->runtime(); }
  // Must mirror Open, which gives kFirst to the mobile ads network and kSecond to the game
  // network. If the two drift apart, the request counts are read from the wrong network's units.
  const AdNetworkConfig& Units() const { return GetParam() == kMobileAdsNetworkId ? kFirst : kSecond; }
  const AdNetworkConfig& OtherUnits() const { return GetParam() == kMobileAdsNetworkId ? kSecond : kFirst; }

  // Declared before the app so that it is destroyed after it: members go in reverse order, and the
  // app must not outlive the directory it saves into.
  engine::testing::TempDataDir dir;
  std::unique_ptr<engine::testing::TestApp> app;
  engine::ads::MobileAds* layer = nullptr;
  MobileAdsManager* manager = nullptr;
  // Exists before SetUp opens the app, so start-up messages are captured too. It also outlives a
  // second Open, so lines from an earlier app stay visible until Clear is called.
  engine::LogCapture log;
};

// One request per kind on the routed units, none for the other network's interstitial, and no
// handler at all for the other id. The banner facts are checked as well, because they are how the
// manager's banner state is published outside it.
TEST_P(MobileAdsManagerTest, StartsEveryKindOnTheRoutedNetworkOnly) {
  auto& m = Start();
  ASSERT_TRUE(m.IsInitialized());
  EXPECT_NE(m.Handler(GetParam()), nullptr);
  EXPECT_EQ(m.Handler(GetParam() == kMobileAdsNetworkId ? kGameNetworkId : kMobileAdsNetworkId), nullptr);
  EXPECT_EQ(layer->LoadRequests(Units().interstitialUnitId), 1);
  EXPECT_EQ(layer->LoadRequests(Units().rewardUnitId), 1);
  EXPECT_EQ(layer->LoadRequests(Units().bannerUnitId), 1);
  EXPECT_EQ(layer->LoadRequests(OtherUnits().interstitialUnitId), 0);
  EXPECT_EQ(m.InterstitialAdState(), AdState::Loaded);
  EXPECT_EQ(m.RewardAdState(), AdState::Loaded);
  EXPECT_EQ(m.BannerAdState(), AdState::Loaded);
  auto& facts = BannerFacts::Of(runtime());
  EXPECT_TRUE(facts.initialised);
  EXPECT_TRUE(facts.bannerAdsEnabled);
  EXPECT_GT(facts.bannerHeightPixels, 0);
}

TEST_P(MobileAdsManagerTest, InterstitialAskedForWithNoneLoadedStartsALoadAndTheNextAskShowsIt) {
  // Forced before Start, so the failure hits the load made at start-up and the test begins with no
  // interstitial available.
  layer->ForceNextLoad(Units().interstitialUnitId, LoadOutcome::NoFill);
  auto& m = Start();
  m.retryLoadIfFailed = false;
  ASSERT_EQ(m.InterstitialAdState(), AdState::None);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Interstitial ad failed to load, error: "));
  // A refused show still has an effect: it returns false but moves the state from None to Loading.
  // Only the later call, made once the state is Loaded, puts an ad on screen.
  EXPECT_FALSE(m.ShowInterstitialAd(nullptr));
  EXPECT_TRUE(log.Contains("Interstitial ad will not show because there is no loaded interstitial ad to show, loading one now"));
  EXPECT_EQ(m.InterstitialAdState(), AdState::Loading);
  Settle();
  ASSERT_EQ(m.InterstitialAdState(), AdState::Loaded);
  int closed = 0;
  EXPECT_TRUE(m.ShowInterstitialAd([&closed] { ++closed; }));
  // Showing covers the time between accepting the request and the ad reporting itself on screen,
  // which takes a Settle. A second request in that gap must be refused, or two shows would
  // overlap.
  EXPECT_EQ(m.InterstitialAdState(), AdState::Showing);
  EXPECT_FALSE(m.ShowInterstitialAd(nullptr));
  EXPECT_TRUE(log.Contains("Interstitial ad is about to show"));
  Settle();
  EXPECT_EQ(m.InterstitialAdState(), AdState::Shown);
  WatchToTheEnd();
  EXPECT_EQ(closed, 1);
  // Closed: the next one is loading or loaded.
  EXPECT_NE(m.InterstitialAdState(), AdState::Shown);
}

// Full-screen ads exclude each other. The refusal must also leave both states untouched: the
// rewarded ad stays Shown, and the loaded interstitial is kept for a later request and not used
// up.
TEST_P(MobileAdsManagerTest, InterstitialAskedForWhileARewardedAdIsOnScreenIsRefused) {
  auto& m = Start();
  ASSERT_TRUE(m.ShowRewardAd(nullptr, nullptr));
  Settle();
  ASSERT_EQ(m.RewardAdState(), AdState::Shown);
  EXPECT_FALSE(m.ShowInterstitialAd(nullptr));
  EXPECT_TRUE(log.Contains("Interstitial ad will not show because the reward ad is showing"));
  EXPECT_EQ(m.RewardAdState(), AdState::Shown);
  EXPECT_EQ(m.InterstitialAdState(), AdState::Loaded);
}

TEST_P(MobileAdsManagerTest, AFailedLoadIsRetriedOnceAfterTheWaitAndAnExplicitLoadCancelsTheRetry) {
  layer->ForceNextLoad(Units().interstitialUnitId, LoadOutcome::NoFill);
  auto& m = Start(2);
  ASSERT_EQ(layer->LoadRequests(Units().interstitialUnitId), 1);
  ASSERT_TRUE(m.RetryPending(MobileAdsManager::kInterstitial));
  // With a wait of 2 s, the count must still be 1 at 1.5 s and become 2 by 2.5 s. The retry
  // succeeds, so the further 5 s must add nothing.
  app->RunFor(1.5f);
  EXPECT_EQ(layer->LoadRequests(Units().interstitialUnitId), 1) << "retried before the wait";
  app->RunFor(1.f);
  Settle();
  EXPECT_EQ(layer->LoadRequests(Units().interstitialUnitId), 2);
  EXPECT_EQ(m.InterstitialAdState(), AdState::Loaded);
  app->RunFor(5.f);
  EXPECT_EQ(layer->LoadRequests(Units().interstitialUnitId), 2) << "retried more than once";

  // A second failure, then an explicit load before the wait is over: the retry is dropped.
  layer->ForceNextLoad(Units().rewardUnitId, LoadOutcome::NoFill);
  // Two failures are queued because two loads follow: the first is used by the automatic reload
  // after the rewarded ad closes, the second by the explicit LoadRewardAd below. The ad shown next
  // was already loaded during Start and is not affected.
  layer->ForceNextLoad(Units().rewardUnitId, LoadOutcome::NoFill);
  ASSERT_TRUE(m.ShowRewardAd(nullptr, nullptr));
  WatchToTheEnd();
  ASSERT_EQ(m.RewardAdState(), AdState::None);
  // Taken after the automatic reload has failed, so later counts measure only the explicit load
  // (before + 1) and the retry that follows it (before + 2).
  const int before = layer->LoadRequests(Units().rewardUnitId);
  ASSERT_TRUE(m.RetryPending(MobileAdsManager::kReward));
  m.LoadRewardAd();
  EXPECT_FALSE(m.RetryPending(MobileAdsManager::kReward));
  Settle();
  EXPECT_EQ(layer->LoadRequests(Units().rewardUnitId), before + 1);
  // Longer than one 2 s wait but shorter than two. No forced failure is left by now, so the retry
  // fills and ends the sequence.
  app->RunFor(3.f);
  Settle();
  // The explicit load failed too, so exactly one retry follows it, none for the cancelled wait.
  EXPECT_EQ(layer->LoadRequests(Units().rewardUnitId), before + 2);
}

TEST_P(MobileAdsManagerTest, AWaitOfZeroOrLessStillWaitsASecond) {
  layer->ForceNextLoad(Units().interstitialUnitId, LoadOutcome::NoFill);
  auto& m = Start(0);
  m.retryWaitTime = -3;
  const int after = layer->LoadRequests(Units().interstitialUnitId);
  app->RunFor(0.5f);
  EXPECT_EQ(layer->LoadRequests(Units().interstitialUnitId), after);
  app->RunFor(0.6f);
  Settle();
  EXPECT_EQ(layer->LoadRequests(Units().interstitialUnitId), after + 1);
}

TEST_P(MobileAdsManagerTest, ARewardedAdWatchedToItsEndGrantsTheRewardThenCloses) {
  auto& m = Start();
  // Both callbacks append to one list, so the comparison checks their order as well as that each
  // ran once. A caller may rely on the reward having arrived by the time the close callback runs.
  std::vector<std::string> order;
  ASSERT_TRUE(m.ShowRewardAd([&order] { order.push_back("closed"); },
                             [&order](const std::string&, double amount) { order.push_back("reward " + std::to_string(int(amount))); }));
  WatchToTheEnd();
  EXPECT_EQ(order, (std::vector<std::string>{"reward 1", "closed"}));
}

TEST_P(MobileAdsManagerTest, AnInvalidConsentValueIsLoggedAndChangesNothing) {
  auto& m = Start();
  // The integer overload takes 0 for non-personalised and 1 for personalised. A valid value goes
  // in first, so that the rejected 3 has an earlier answer it could wrongly overwrite.
  m.SetConsentStatus(1);
  m.SetConsentStatus(3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Invalid constent status: 3. Must be either 0 (non-personalized) or 1 (personalized)"));
  EXPECT_EQ(m.ConsentStatus, ConsentType::Personalized);
  m.SetConsentStatus(0);
  EXPECT_EQ(m.ConsentStatus, ConsentType::NonPersonalized);
  // The handler already exists at this point, so a changed answer has to be passed on to it and
  // not just stored in the manager.
  EXPECT_EQ(m.Handler(GetParam())->consentStatus, ConsentType::NonPersonalized);
}

TEST_P(MobileAdsManagerTest, ShowsAreRefusedBeforeAdsStart) {
  auto& s = MobileAdsSettings::Of(runtime());
  // Replaces the fixture's NotRequired before the manager starts. With no answer saved,
  // initialisation stops at the consent step, and shows are refused as not enabled without
  // requesting any ad.
  s.consentSetting = ConsentSetting::RequireAll;
  auto& m = Start();
  EXPECT_FALSE(m.IsInitialized());
  EXPECT_TRUE(log.Contains("Consent is required and has not been given, ads will not be initialized or requested"));
  EXPECT_FALSE(m.ShowInterstitialAd(nullptr));
  EXPECT_FALSE(m.ShowRewardAd(nullptr, nullptr));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Interstitial ads are not enabled"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Reward ads are not enabled"));
  EXPECT_EQ(layer->LoadRequests(Units().interstitialUnitId), 0);
  // Giving consent resumes the halted initialisation on the same instance: no restart is needed,
  // and the first loads follow from this call.
  m.SetConsentStatus(1);
  Settle();
  EXPECT_TRUE(m.IsInitialized());
  EXPECT_EQ(m.InterstitialAdState(), AdState::Loaded);
}

TEST_P(MobileAdsManagerTest, TheLocationCheckDecidesWhetherConsentIsAskedFor) {
  TestServer server{{
      {"/out", {200, R"({"is_request_in_eea_or_unknown":false})", 0}},
      {"/in", {200, R"({"is_request_in_eea_or_unknown":true})", 0}},
      {"/bad", {200, R"({"is_request_in_eea_or_unknown":"no"})", 0}},
      {"/error", {500, "", 0}},
      {"/slow", {200, "{}", 5}},
  }};
  struct Case {
    std::string path;
    bool startsAds;
    UserLocation location;
    std::string logged;
  };
  // Only a real boolean false counts as outside the area and lets ads start without consent. True,
  // a string in place of the boolean, an HTTP error and a timeout all hold ads back; the last
  // three leave the location Unknown, which is treated as needing consent.
  const Case cases[] = {
      {"/out", true, UserLocation::NotInEEA, "User location: NotInEEA"},
      {"/in", false, UserLocation::InEEA, "User location: InEEA"},
      {"/bad", false, UserLocation::Unknown, "Could not parse response, invalid or unexpected format"},
      {"/error", false, UserLocation::Unknown, "Error when checking users location, error: HTTP status 500"},
      {"/slow", false, UserLocation::Unknown, "Error when checking users location, error: timed out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Open();
    // Needed because the capture outlives the app: a "User location: " line from the previous case
    // would end the polling loop below before this case's answer arrived.
    log.Clear();
    auto& s = MobileAdsSettings::Of(runtime());
    s.consentSetting = ConsentSetting::RequireOnlyInEEA;
    s.locationCheckUrl = server.Url(c.path);
    auto& m = Start();
    // The reply comes over a real connection, so the loop alternates short sleeps with app frames.
    // It stops at the location line or after 200 rounds of 10 ms, at least 2 s, which leaves ample
    // room for the 0.5 s timeout.
    for (int i = 0; i < 200 && !log.Contains("User location: "); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Settle();
    }
    Settle();
    EXPECT_TRUE(log.Contains("checking is user is in EEA now..."));
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_EQ(m.userLocation, c.location);
    EXPECT_EQ(m.IsInitialized(), c.startsAds);
    EXPECT_EQ(log.Contains("Consent is required and has not been given"), !c.startsAds);
  }
}

TEST_P(MobileAdsManagerTest, TheConsentIsSavedAcrossASceneLoadAndARestart) {
  // The next scene brings its own saving service. The manager outlives the load and has to
  // register with this one, otherwise an answer given later would never reach the file.
  runtime().scenes().Register("Next", [](engine::Runtime& r, engine::SceneObject&) {
    r.CreateObject("save_manager").AddComponent<SaveManager>();
  });
  auto& m = Start();
  runtime().LoadSceneNow("Next");
  Settle();
  ASSERT_EQ(&MobileAdsManager::Instance(runtime()), &m);
  // Changed after the load: the new scene's saving service must have it.
  m.SetConsentStatus(0);
  // Pausing makes the app write its save file, so the content can be checked without closing the
  // app.
  runtime().SetApplicationPaused(true);
  runtime().SetApplicationPaused(false);
  // The stored number is not the argument passed in: SetConsentStatus(0) ends up in the file as 2.
  EXPECT_NE(FileText(dir.path() / "save.json").find(R"("mobile_ads_manager":{"consent_status":2})"), std::string::npos)
      << FileText(dir.path() / "save.json");
  Open();
  auto& again = Start();
  EXPECT_EQ(again.ConsentStatus, ConsentType::NonPersonalized);
}

TEST_P(MobileAdsManagerTest, ASecondInstanceDestroysItself) {
  auto& m = Start();
  // The newcomer must be the one to go. References and callbacks held on the first instance stay
  // valid, and Instance keeps returning it.
  runtime().CreateObject("Another").AddComponent<MobileAdsManager>();
  Settle();
  EXPECT_TRUE(log.Contains("There is already an instance of MobileAdsManager in the scene, destroying second instance now."));
  EXPECT_EQ(runtime().FindComponents<MobileAdsManager>().size(), 1u);
  EXPECT_EQ(&MobileAdsManager::Instance(runtime()), &m);
}

INSTANTIATE_TEST_SUITE_P(BothNetworks, MobileAdsManagerTest, ::testing::Values(kMobileAdsNetworkId, kGameNetworkId));

// Builds its own app because the fixture sends every kind to a single network. Here banners and
// interstitials go to different networks and the reward id is unknown; that failure is confined to
// rewarded ads, and the manager still counts as initialised.
TEST(MobileAdsRoutingTest, EachKindGoesToItsOwnNetworkAndAnUnknownIdLeavesItWithoutAds) {
  engine::testing::TempDataDir dir;
  engine::HeadlessOptions o;
  o.dataDir = dir.path();
  engine::testing::TestApp app(o);
  engine::LogCapture log;
  auto& layer = engine::ads::MobileAds::Install(app.runtime(), engine::ads::testing::InstantSettings());
  auto& s = MobileAdsSettings::Of(app.runtime());
  s.consentSetting = ConsentSetting::NotRequired;
  s.mobileAdsConfig = kFirst;
  s.gameNetworkConfig = kSecond;
  s.bannerNetworkId = kMobileAdsNetworkId;
  s.interstitialNetworkId = kGameNetworkId;
  s.rewardNetworkId = "Elsewhere";
  auto& m = app.runtime().CreateObject("MobileAdsManager").AddComponent<MobileAdsManager>();
  engine::ads::testing::Settle(app, 4);
  ASSERT_TRUE(m.IsInitialized());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not create reward AdNetworkHandler: Unknown ad network id: Elsewhere"));
  EXPECT_EQ(layer.LoadRequests(kFirst.bannerUnitId), 1);
  EXPECT_EQ(layer.LoadRequests(kSecond.bannerUnitId), 0);
  EXPECT_EQ(layer.LoadRequests(kSecond.interstitialUnitId), 1);
  EXPECT_EQ(layer.LoadRequests(kFirst.interstitialUnitId), 0);
  EXPECT_TRUE(m.Handler(kMobileAdsNetworkId)->bannerAdsEnabled);
  EXPECT_FALSE(m.Handler(kMobileAdsNetworkId)->interstitialAdsEnabled);
  EXPECT_TRUE(m.Handler(kGameNetworkId)->interstitialAdsEnabled);
  EXPECT_FALSE(m.ShowRewardAd(nullptr, nullptr));
  EXPECT_TRUE(m.ShowInterstitialAd(nullptr));
  // Changed after start-up on purpose: the enabled check has to consult the current settings, not
  // an answer remembered from initialisation.
  s.interstitialNetworkId = kNoNetworkId;
  EXPECT_FALSE(m.AreInterstitialAdsEnabled());
}

}  // namespace
}  // namespace Tavolin

namespace Tavolin {
namespace {

// Uses the settings as they ship, with no overrides, so editing the content files can break this
// test. The location URL must begin with the local machine's address; rfind with position 0 can
// match only at the start, which makes it a prefix check.
TEST(MobileAdsSettingsTest, TheShippedSettingsConfigureBothNetworksAndCallNothingOutside) {
  engine::testing::TestApp app;
  const MobileAdsSettings& s = MobileAdsSettings::Of(app.runtime());
  EXPECT_TRUE(s.adsEnabled);
  EXPECT_EQ(s.consentSetting, ConsentSetting::RequireOnlyInEEA);
  EXPECT_EQ(s.interstitialNetworkId, kMobileAdsNetworkId);
  EXPECT_EQ(s.mobileAdsConfig.interstitialUnitId, "idiom-arcade/android/tilefind-interstitial");
  EXPECT_EQ(s.gameNetworkConfig.appId, "idiom-arcade/game-network/game");
  EXPECT_EQ(s.gameNetworkConfig.rewardUnitId, "idiom-arcade/game-network/rewarded");
  EXPECT_TRUE(s.gameNetworkConfig.testAds);
  EXPECT_EQ(s.locationCheckUrl.rfind("http://127.0.0.1:", 0), 0u) << s.locationCheckUrl;
  // The second network's placements have fill settings of their own in the ads layer.
  const auto layer = engine::ads::MobileAds::For(app.runtime()).settings();
  EXPECT_DOUBLE_EQ(layer.ForUnit(s.gameNetworkConfig.interstitialUnitId).fillRate, 0.7);
  EXPECT_DOUBLE_EQ(layer.ForUnit(s.gameNetworkConfig.rewardUnitId).rewardAmount, 20);
}

}  // namespace
}  // namespace Tavolin
