/*
 * Drives the crossword's ad controller against a simulated ads layer whose delays, failures and
 * outcomes the tests choose. The fixture installs the layer, loads a scene holding the controller,
 * and lets pending answers settle; the tests then make show and hide requests and compare the
 * callbacks, the log, the banner states and the layer's own count of load requests. Because
 * answers come from another thread, a test must wait for the layer and then run frames before it
 * checks a result. The cases cover interstitials, banners, and what happens once the scene has
 * gone.
 */
#include "games/ads/ads_controller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "engine/ads/ads_overlay.h"
#include "engine/testing/ads_test_support.h"
#include "engine/ads/banner_view.h"
#include "engine/ads/interstitial_ad.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace {
using engine::LogCapture;
using engine::LogLevel;
namespace ads = engine::ads;

constexpr const char* kInterstitialUnit = "idiom-arcade/android/crossword-interstitial";
constexpr const char* kBannerUnit = "idiom-arcade/android/crossword-banner";

// Runs a piece of work inside its frame: the main thread is busy there.
class Busy : public engine::ComponentOf<Busy> {
 public:
  static constexpr const char* kTypeName = "Busy";
  std::function<void()> work;
  void OnFrame() override {
    // Empties the member before running the work, so it happens in one frame and is not repeated
    // in the next.
    if (work) std::exchange(work, nullptr)();
  }
};

class AdsControllerTest : public ::testing::Test {
 protected:
  // Builds "Main" with a controller configured by `configure`, after the layer is set up.
  void Start(const std::function<void(AdsController&)>& configure = {}, const std::function<void(ads::MobileAds&)>& setUp = {}) {
    // The layer and its settings must be ready before the scene loads, because the controller
    // sends its first request as it starts. Forced outcomes or delays set any later would miss
    // that request.
    layer = &ads::MobileAds::Install(app.runtime(), ads::testing::InstantSettings());
    if (setUp) setUp(*layer);
    // Captured by value: the registered builder outlives this call, while the argument may be a
    // temporary. The settings are applied as the scene is built, before the controller's OnStart
    // reads them.
    app.runtime().scenes().Register("Main", [configure](engine::Runtime&, engine::SceneObject& root) {
      auto& c = root.AddChild("AdsController").AddComponent<AdsController>();
      if (configure) configure(c);
      root.AddChild("Busy").AddComponent<Busy>();
    });
    // A scene without a controller, used to see what remains after leaving the first one.
    app.runtime().scenes().Register("Other", [](engine::Runtime&, engine::SceneObject& root) { root.AddChild("Nothing"); });
    ASSERT_TRUE(app.runtime().LoadSceneNow("Main"));
    ads::testing::Settle(app);
  }
  // Valid only while a scene with a controller is loaded; tests that leave the scene ask Exists
  // instead.
  AdsController& controller() { return *AdsController::Instance(app.runtime()); }
  Busy& busy() { return *app.runtime().FindComponent<Busy>(); }
  ads::AdsOverlay& overlay() { return *app.runtime().FindComponent<ads::AdsOverlay>(); }
  // Lets a shown full-screen ad run to its end and its close reach the main thread.
  void WatchToTheEnd() {
    // The extra tenth of a second carries the clock safely past the end of the ad before the close
    // is collected.
    app.RunFor(static_cast<float>(layer->settings().adDuration) + 0.1f);
    ads::testing::Settle(app);
  }

  void CloseArrivesDuringABusyFrame(bool failToOpen);

  engine::testing::TestApp app;
  ads::MobileAds* layer = nullptr;
};

// --- Interstitial ----------------------------------------------------------------------

TEST_F(AdsControllerTest, StartUpLoadsTheInterstitialOfTheUnitInTheSettings) {
  // The capture starts before the scene does, so that the lines logged during start-up are in it.
  LogCapture log;
  Start();
  EXPECT_EQ(controller().InterstitialAdUnitId(), kInterstitialUnit);
  EXPECT_EQ(controller().BannderAdUnitId(), kBannerUnit);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Loading the interstitial ad."));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Interstitial ad loaded with response : "));
  ASSERT_TRUE(controller().HeldInterstitial());
  EXPECT_TRUE(controller().HeldInterstitial()->CanShowAd());
  EXPECT_EQ(layer->LoadRequests(kInterstitialUnit), 1);
}

TEST_F(AdsControllerTest, UnitIdentifiersSetByTheSceneAreKept) {
  // One field is set and the others stay empty, which shows that the settings fill gaps field by
  // field: the banner identifier still comes from them.
  Start([](AdsController& c) { c.androidInterstitialAdUnitID = "scene-unit"; });
  EXPECT_EQ(controller().InterstitialAdUnitId(), "scene-unit");
  EXPECT_EQ(layer->LoadRequests("scene-unit"), 1);
  EXPECT_EQ(controller().BannderAdUnitId(), kBannerUnit);
}

TEST_F(AdsControllerTest, ShownInterstitialRunsTheCallbackOnceWhenClosedAndLoadsTheNext) {
  Start();
  // Capturing after start-up leaves the first load out of the log, so one loading line here means
  // the reload. The layer counts from the beginning and therefore reports 2.
  LogCapture log;
  int calls = 0;
  ASSERT_TRUE(controller().ShowInterstitialAd([&] { ++calls; }));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Showing interstitial ad."));
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/FullScreen"), true);
  ads::testing::Settle(app);
  // Settling delivers pending answers but does not end the ad, so a callback here would mean it
  // ran on opening instead of on closing.
  EXPECT_EQ(calls, 0);  // still on screen
  WatchToTheEnd();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Interstitial Ad full screen content closed."));
  EXPECT_EQ(log.Count("Loading the interstitial ad."), 1);
  EXPECT_EQ(layer->LoadRequests(kInterstitialUnit), 2);
  ASSERT_TRUE(controller().HeldInterstitial());
  EXPECT_TRUE(controller().HeldInterstitial()->CanShowAd());
  // Ten more seconds with a fresh ad loaded but not shown must not run the old callback again.
  app.RunFor(10);
  ads::testing::Settle(app);
  EXPECT_EQ(calls, 1);
}

TEST_F(AdsControllerTest, FailureToOpenRunsTheCallbackOnceAndLoadsTheNext) {
  // The show request still returns true, since an ad was ready; the failure arrives afterwards as
  // an answer. It ends the showing just as a close does, so the callback runs and the next ad is
  // requested.
  Start([](AdsController&) {}, [](ads::MobileAds& l) { l.ForceNextShow(kInterstitialUnit, ads::ShowOutcome::FailToOpen); });
  LogCapture log;
  int calls = 0;
  ASSERT_TRUE(controller().ShowInterstitialAd([&] { ++calls; }));
  ads::testing::Settle(app);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Interstitial ad failed to open full screen content with error : "));
  EXPECT_EQ(layer->LoadRequests(kInterstitialUnit), 2);
  WatchToTheEnd();
  EXPECT_EQ(calls, 1);
}

TEST_F(AdsControllerTest, DisabledInterstitialsNeverShowNorCallBack) {
  struct Case {
    const char* name;
    bool enabled;
    AdsController::InterstitialType type;
    const char* errorLine;  // logged by the show request, or empty
  };
  const Case cases[] = {
      {"switched off", false, AdsController::InterstitialType::Velo, ""},
      {"built-in ads", true, AdsController::InterstitialType::BuiltInAds, "built-in ad service is not enabled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own app and layer, so request counts and the controller instance do not
    // carry over from the previous one.
    engine::testing::TestApp local;
    auto& l = ads::MobileAds::Install(local.runtime(), ads::testing::InstantSettings());
    local.runtime().scenes().Register("Main", [&c](engine::Runtime&, engine::SceneObject& root) {
      auto& ctl = root.AddChild("AdsController").AddComponent<AdsController>();
      ctl.enableInterstitialAds = c.enabled;
      ctl.interstitialType = c.type;
    });
    ASSERT_TRUE(local.runtime().LoadSceneNow("Main"));
    ads::testing::Settle(local);
    EXPECT_EQ(l.LoadRequests(kInterstitialUnit), 0);  // nothing is loaded at start-up
    LogCapture log;
    int calls = 0;
    EXPECT_FALSE(AdsController::Instance(local.runtime())->ShowInterstitialAd([&] { ++calls; }));
    local.RunFor(3);
    ads::testing::Settle(local);
    EXPECT_EQ(calls, 0);
    // Both refusals return before readiness is looked at, so this warning would mean that the
    // order of the checks had changed.
    EXPECT_FALSE(log.Contains("Interstitial ad is not ready yet."));
    if (*c.errorLine) EXPECT_TRUE(log.Contains(LogLevel::Error, c.errorLine));
    else EXPECT_TRUE(log.Lines().empty());
  }
}

TEST_F(AdsControllerTest, FailedLoadAtStartUpLeavesEveryShowRequestNotReady) {
  LogCapture log;
  // Only the end of a showing leads to another load. With the first load failed there is nothing
  // to show, so the three requests below are refused and the count stays at 1.
  Start([](AdsController&) {}, [](ads::MobileAds& l) { l.ForceNextLoad(kInterstitialUnit, ads::LoadOutcome::NoFill); });
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "interstitial ad failed to load an ad with error : Code: 3, Message: No fill."));
  EXPECT_FALSE(controller().HeldInterstitial());
  int calls = 0;
  for (int i = 0; i < 3; ++i) {
    LogCapture showLog;
    EXPECT_FALSE(controller().ShowInterstitialAd([&] { ++calls; }));
    EXPECT_TRUE(showLog.Contains(LogLevel::Warning, "Interstitial ad is not ready yet."));
    app.RunFor(5);
    ads::testing::Settle(app);
  }
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(layer->LoadRequests(kInterstitialUnit), 1);  // not retried for the rest of the scene
}

TEST_F(AdsControllerTest, ShowRequestBeforeTheLoadAnswersIsNotReady) {
  Start([](AdsController&) {}, [](ads::MobileAds& l) {
    auto s = l.settings();
    // Set before the scene starts, so the start-up request itself takes three seconds and the
    // first show request falls inside that wait.
    s.defaults.loadDelay = 3;
    l.SetSettings(s);
  });
  LogCapture log;
  int calls = 0;
  EXPECT_FALSE(controller().ShowInterstitialAd([&] { ++calls; }));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Interstitial ad is not ready yet."));
  app.RunFor(3.1f);
  ads::testing::Settle(app);
  // Both requests pass a callback that counts, yet the total ends at 1: the refused one was
  // dropped and not saved for the ad that arrived later.
  EXPECT_TRUE(controller().ShowInterstitialAd([&] { ++calls; }));
  WatchToTheEnd();
  EXPECT_EQ(calls, 1);
}

// The ads thread delivers the close while the main thread is still inside a frame: the
// callback waits for the next frame and runs there, once, on the main thread.
void AdsControllerTest::CloseArrivesDuringABusyFrame(bool failToOpen) {
  Start();
  if (failToOpen) layer->ForceNextShow(kInterstitialUnit, ads::ShowOutcome::FailToOpen);
  int calls = 0;
  bool shown = false;
  auto mainThread = std::this_thread::get_id();
  bool onMain = false;
  // Runs inside a frame, so the main thread cannot collect answers while the ads thread delivers
  // them. WaitIdle makes sure the delivery has happened, and a count still at 0 then shows that
  // the callback was queued and not called from the other thread.
  busy().work = [&] {
    shown = controller().ShowInterstitialAd([&] {
      ++calls;
      onMain = std::this_thread::get_id() == mainThread;
    });
    if (!failToOpen) overlay().CloseFullScreen();  // the player closes it at once
    layer->WaitIdle();  // the close has been delivered by the ads thread
    EXPECT_EQ(calls, 0);
  };
  // The first frame runs the work and leaves the callback waiting; the second frame runs it.
  // Watching to the end afterwards checks that no second report follows.
  app.Frame();
  ASSERT_TRUE(shown);
  EXPECT_EQ(calls, 0);
  app.Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(onMain);
  WatchToTheEnd();
  EXPECT_EQ(calls, 1);
}

TEST_F(AdsControllerTest, CloseDeliveredDuringABusyFrameCallsBackOnceAtTheNextFrame) { CloseArrivesDuringABusyFrame(false); }

TEST_F(AdsControllerTest, FailureToOpenDeliveredDuringABusyFrameCallsBackOnceAtTheNextFrame) {
  CloseArrivesDuringABusyFrame(true);
}

TEST_F(AdsControllerTest, CallbackRunsExactlyOncePerTrueResultOverManyShows) {
  Start([](AdsController&) {}, [](ads::MobileAds& l) {
    auto s = l.settings();
    // A failed load is not retried, so with a lower fill rate one unfilled request could stop the
    // shows for the rest of the loop.
    s.defaults.fillRate = 1;
    s.defaults.loadDelay = 0.1;  // requests while the next ad loads are false
    s.defaults.failureRate = 0.3;
    s.adDuration = 0.05;
    s.seed = 42;
    l.SetSettings(s);
  });
  int trueResults = 0, calls = 0, falseResults = 0;
  for (int i = 0; i < 200; ++i) {
    if (controller().ShowInterstitialAd([&] { ++calls; })) ++trueResults;
    else ++falseResults;
    // Waits of 1 to 5 frames in turn, with a full wait for the layer on every seventh round, make
    // requests fall at many different points of loading, showing and closing.
    app.Frames(1 + i % 5);
    if (i % 7 == 0) layer->WaitIdle();
  }
  // Lets the last showing end before counting, since its callback may still be on the way when the
  // loop stops.
  app.RunFor(1);
  ads::testing::Settle(app);
  EXPECT_EQ(calls, trueResults);
  // Both kinds of answer must have occurred, or the equality above would prove little.
  EXPECT_GT(trueResults, 0);
  EXPECT_GT(falseResults, 0);
}

// --- Banners -------------------------------------------------------------------------

TEST_F(AdsControllerTest, BannerAskedToShowIsLoadedAndAppearsAtItsEdge) {
  Start();
  controller().ShowBannerAd(AdsController::BannerPosition::Bottom);
  // The state changes inside the call itself, before any answer can be collected; Loaded follows
  // only once the layer's answer has reached the main thread.
  EXPECT_EQ(controller().bottomBannerState, AdsController::BannerState::Loading);
  ASSERT_TRUE(controller().BottomBanner());
  EXPECT_EQ(controller().BottomBanner()->position(), ads::AdPosition::Bottom);
  EXPECT_EQ(controller().BottomBanner()->size(), ads::AdSize::SmartBanner());
  EXPECT_EQ(controller().BottomBanner()->unitId(), kBannerUnit);
  ads::testing::Settle(app);
  EXPECT_EQ(controller().bottomBannerState, AdsController::BannerState::Loaded);
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/Banners/Banner"), true);
  // The two edges keep separate views and states. They share one unit identifier, which is why the
  // count for that unit reaches 2 after the top banner is shown as well.
  EXPECT_FALSE(controller().TopBanner());
  EXPECT_EQ(controller().topBannerState, AdsController::BannerState::Idle);

  controller().ShowBannerAd(AdsController::BannerPosition::Top);
  ads::testing::Settle(app);
  EXPECT_EQ(controller().topBannerState, AdsController::BannerState::Loaded);
  EXPECT_EQ(controller().TopBanner()->position(), ads::AdPosition::Top);
  EXPECT_EQ(layer->LoadRequests(kBannerUnit), 2);
}

TEST_F(AdsControllerTest, SecondShowRequestWhileLoadingMakesNoNewViewOrRequest) {
  Start([](AdsController&) {}, [](ads::MobileAds& l) {
    auto s = l.settings();
    s.defaults.loadDelay = 2;
    l.SetSettings(s);
  });
  controller().ShowBannerAd(AdsController::BannerPosition::Bottom);
  // Holding the pointer lets the later comparison tell the same view from a new one with equal
  // properties.
  auto view = controller().BottomBanner();
  app.Frames(3);
  controller().ShowBannerAd(AdsController::BannerPosition::Bottom);
  EXPECT_EQ(controller().BottomBanner(), view);
  EXPECT_EQ(controller().bottomBannerState, AdsController::BannerState::Loading);
  EXPECT_EQ(layer->LoadRequests(kBannerUnit), 1);
  EXPECT_EQ(layer->Banners().size(), 1u);
  app.RunFor(2.1f);
  ads::testing::Settle(app);
  EXPECT_EQ(controller().bottomBannerState, AdsController::BannerState::Loaded);
  EXPECT_EQ(layer->LoadRequests(kBannerUnit), 1);
}

TEST_F(AdsControllerTest, HideAndShowOfALoadedBannerSendNoNewRequest) {
  Start();
  controller().ShowBannerAd(AdsController::BannerPosition::Bottom);
  ads::testing::Settle(app);
  controller().HideBannerAd();
  app.Frame();
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/Banners/Banner"), false);
  controller().ShowBannerAd(AdsController::BannerPosition::Bottom);
  app.Frame();
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/Banners/Banner"), true);
  // A loaded banner is merely shown again, so the request made at first remains the single one.
  EXPECT_EQ(layer->LoadRequests(kBannerUnit), 1);
}

TEST_F(AdsControllerTest, HideWhileLoadingKeepsTheBannerHiddenUntilShownAgain) {
  Start([](AdsController&) {}, [](ads::MobileAds& l) {
    auto s = l.settings();
    s.defaults.loadDelay = 1;
    l.SetSettings(s);
  });
  controller().ShowBannerAd(AdsController::BannerPosition::Bottom);
  controller().HideBannerAd();
  app.RunFor(1.1f);
  ads::testing::Settle(app);
  // Hiding does not cancel the load: the state still reaches Loaded while the view stays out of
  // sight. The show request after that takes the short path and needs one frame, with no wait for
  // the layer.
  EXPECT_EQ(controller().bottomBannerState, AdsController::BannerState::Loaded);
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/Banners/Banner"), false);
  controller().ShowBannerAd(AdsController::BannerPosition::Bottom);
  app.Frame();
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/Banners/Banner"), true);
}

TEST_F(AdsControllerTest, FailedBannerLoadReturnsToIdleAndTheNextShowRequestTriesAgain) {
  // The forced error applies to the next load alone, so the second request can succeed on the same
  // view. A return to Idle is what lets that second request through; in the Loading state it would
  // send nothing.
  Start([](AdsController&) {}, [](ads::MobileAds& l) { l.ForceNextLoad(kBannerUnit, ads::LoadOutcome::NetworkError); });
  controller().ShowBannerAd(AdsController::BannerPosition::Top);
  ads::testing::Settle(app);
  EXPECT_EQ(controller().topBannerState, AdsController::BannerState::Idle);
  EXPECT_EQ(app.ActiveInHierarchy("AdsOverlay/Banners/Banner"), false);
  auto view = controller().TopBanner();
  controller().ShowBannerAd(AdsController::BannerPosition::Top);
  ads::testing::Settle(app);
  EXPECT_EQ(controller().TopBanner(), view);  // the same view, loaded again
  EXPECT_EQ(controller().topBannerState, AdsController::BannerState::Loaded);
  EXPECT_EQ(layer->LoadRequests(kBannerUnit), 2);
}

TEST_F(AdsControllerTest, DisabledBannersAreNeverCreated) {
  Start([](AdsController& c) { c.enableVeloBannerAds = false; });
  EXPECT_FALSE(controller().IsBannerAdsEnabled());
  controller().ShowBannerAd(AdsController::BannerPosition::Bottom);
  controller().HideBannerAd();
  ads::testing::Settle(app);
  EXPECT_FALSE(controller().BottomBanner());
  EXPECT_EQ(controller().bottomBannerState, AdsController::BannerState::Idle);
  // The hide request above is also harmless when banners are off, and the layer has seen no
  // request for the unit.
  EXPECT_EQ(layer->LoadRequests(kBannerUnit), 0);
}

// --- Lifetime ------------------------------------------------------------------------

TEST_F(AdsControllerTest, LeavingTheSceneDestroysItsBannersAndInterstitial) {
  Start();
  controller().ShowBannerAd(AdsController::BannerPosition::Bottom);
  controller().ShowBannerAd(AdsController::BannerPosition::Top);
  ads::testing::Settle(app);
  // These shared pointers keep both ads alive after the controller drops its own, so the test can
  // still ask whether they were destroyed and not merely released.
  auto top = controller().TopBanner();
  auto interstitial = controller().HeldInterstitial();
  ASSERT_TRUE(top && interstitial);
  // The change of scene is requested here and carried out over the frames that follow, unlike
  // LoadSceneNow in the fixture.
  app.runtime().LoadScene("Other");
  app.Frames(2);
  EXPECT_TRUE(top->IsDestroyed());
  EXPECT_TRUE(interstitial->IsDestroyed());
  EXPECT_TRUE(layer->Banners().empty());
  EXPECT_EQ(app.runtime().persistentRoot().FindPath("AdsOverlay/Banners")->ChildCount(), 0u);
}

TEST_F(AdsControllerTest, AnswersForAControllerThatHasGoneAreDropped) {
  Start([](AdsController&) {}, [](ads::MobileAds& l) {
    // One second of delay leaves the controller's interstitial and banner requests unanswered when
    // the scene is left.
    auto s = l.settings();
    s.defaults.loadDelay = 1;
    l.SetSettings(s);
  });
  controller().ShowBannerAd(AdsController::BannerPosition::Bottom);
  // A probe asked for at the same moment with the same delay: once it has its answer, so has
  // the controller's request.
  auto probeAnswered = std::make_shared<std::atomic<bool>>(false);
  // The flag is atomic because the answer is set on the ads thread, and shared so that it exists
  // for as long as the callback does. The probe uses the same unit, which adds one to that unit's
  // load count.
  ads::InterstitialAd::Load(*layer, kInterstitialUnit, ads::AdRequest{},
                            [probeAnswered](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError>) {
                              if (ad) ad->Destroy();
                              *probeAnswered = true;
                            });
  LogCapture log;
  app.runtime().LoadScene("Other");
  app.Frames(2);
  // Together with the frames before it, this passes the one second delay, so the answers come when
  // no controller is left to receive them.
  app.RunFor(1.5f);  // the interstitial's and the banner's answers arrive now
  ads::testing::Settle(app);
  ASSERT_TRUE(*probeAnswered);
  EXPECT_FALSE(AdsController::Exists(app.runtime()));
  // Dropped: no handler of the gone controller ran.
  EXPECT_FALSE(log.Contains("Interstitial ad loaded with response"));
  // Neither a success nor a failure line may appear, because either one would mean that a handler
  // had run on behalf of the destroyed controller.
  EXPECT_FALSE(log.Contains("interstitial ad failed to load"));
  EXPECT_EQ(layer->LoadRequests(kInterstitialUnit), 2);  // the controller's and the probe's, nothing after
}

TEST_F(AdsControllerTest, SecondControllerInASceneIsReportedAndNotUsed) {
  LogCapture log;
  Start();
  auto& first = controller();
  // Added while the first controller is still alive. The warning reports the clash, and Instance
  // must go on returning the first one, so code holding it is not switched over midway.
  auto& second = app.runtime().CreateObject("Second").AddComponent<AdsController>();
  app.Frame();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[SingletonComponent] Instance already set for type AdsController"));
  EXPECT_EQ(AdsController::Instance(app.runtime()), &first);
  EXPECT_NE(&second, &first);
}

}  // namespace
