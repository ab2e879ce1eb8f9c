/*
 * Runs the consent flow in a headless app: it loads a small word-grid scene, taps the popup's
 * buttons and reads the result from the ads manager. Open starts a fresh run over the same data
 * directory, so a second Open within a test shows what was saved. The location check is driven
 * through a local test server whose paths stand for the possible replies.
 */
#include "games/tavolin/ads/consent_popup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/ads/mobile_ads.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/net/http_test_server_fixture.h"
#include "engine/testing/ads_test_support.h"
#include "engine/testing/temp_data_dir.h"
#include "engine/testing/test_app.h"
#include "engine/ui/ui_builder.h"
#include "games/tavolin/ads/mobile_ads_manager.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/save/save_manager.h"

namespace Tavolin {
namespace {

// A word-grid scene with its services, a popup manager holding the consent popup, and the ads
// manager, where consent is always required.
void BuildScene(engine::Runtime& runtime, engine::SceneObject& root) {
  runtime.CreateObject("Services").AddComponent<SaveManager>();
  engine::SceneObject& canvas = engine::build::Canvas(root);
  auto& popups = canvas.AddComponent<PopupManager>();
  ConsentPopup& consent = BuildConsentPopup(canvas);
  popups.popupInfos = {{ConsentPopup::kPopupId, &consent}};
  runtime.CreateObject("MobileAdsManager").AddComponent<MobileAdsManager>();
}

class ConsentPopupTest : public ::testing::Test {
 protected:
  // The old app goes first, so two runs never share the data directory at once. The settings are
  // changed before the scene loads because the manager consults them when it starts; Of keeps one
  // settings object per runtime, so these edits hold for the whole run.
  void Open(ConsentSetting setting = ConsentSetting::RequireAll, std::string locationUrl = {}) {
    app.reset();
    engine::HeadlessOptions o;
    o.dataDir = dir.path();
    app = std::make_unique<engine::testing::TestApp>(o);
    engine::ads::MobileAds::Install(app->runtime(), engine::ads::testing::InstantSettings());
    auto& s = MobileAdsSettings::Of(app->runtime());
    s.consentSetting = setting;
    s.locationCheckUrl = locationUrl;
    app->runtime().scenes().Register("WordGrid", BuildScene);
    ASSERT_TRUE(app->runtime().LoadSceneNow("WordGrid"));
    app->RunFor(0.5f);
    engine::ads::testing::Settle(*app);
  }
  // Runs frames until the location check has answered (a bounded number of them).
  void AwaitLocation(engine::LogCapture& log) {
    // The reply comes in real time, so each round sleeps 10 ms before its frame; 300 rounds give
    // the server about three seconds. The awaited log line is written just before the ads are
    // initialised, and the extra half second lets a popup open.
    for (int i = 0; i < 300 && !log.Contains("User location: "); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      app->Frame();
    }
    app->RunFor(0.5f);
  }
  MobileAdsManager& manager() { return MobileAdsManager::Instance(app->runtime()); }
  bool PopupOpen() { return app->ActiveInHierarchy("Canvas/ConsentPopup").value_or(false); }

  // Declared before the app so that it is destroyed after it.
  engine::testing::TempDataDir dir;
  std::unique_ptr<engine::testing::TestApp> app;
};

TEST_F(ConsentPopupTest, OpensWhenConsentIsNeededAndEachButtonAnswersTheManager) {
  Open();
  ASSERT_TRUE(PopupOpen());
  EXPECT_FALSE(manager().IsInitialized());
  app->Tap("Canvas/ConsentPopup/Box/PersonalizedButton");
  app->RunFor(0.5f);
  engine::ads::testing::Settle(*app);
  EXPECT_EQ(manager().ConsentStatus, ConsentType::Personalized);
  EXPECT_TRUE(manager().IsInitialized());
  EXPECT_FALSE(PopupOpen());

  // Opened again later (from the settings), the other answer reaches the running network.
  PopupManager::Instance(app->runtime())->Show(ConsentPopup::kPopupId);
  app->RunFor(0.5f);
  ASSERT_TRUE(PopupOpen());
  app->Tap("Canvas/ConsentPopup/Box/NonPersonalizedButton");
  app->RunFor(0.5f);
  EXPECT_EQ(manager().ConsentStatus, ConsentType::NonPersonalized);
  EXPECT_EQ(manager().Handler(kMobileAdsNetworkId)->consentStatus, ConsentType::NonPersonalized);

  // The answer is kept: the next run asks nothing.
  Open();
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(manager().ConsentStatus, ConsentType::NonPersonalized);
  EXPECT_TRUE(manager().IsInitialized());
}

TEST_F(ConsentPopupTest, OnlyInTheAreaOrWhenTheCheckFailsIsThePlayerAsked) {
  engine::net::testing::TestServer server{{
      {"/in", {200, R"({"is_request_in_eea_or_unknown":true})", 0}},
      {"/out", {200, R"({"is_request_in_eea_or_unknown":false})", 0}},
      {"/error", {502, "", 0}},
  }};
  struct Case {
    std::string path;
    bool asked;
  };
  // No case answers the popup, so consent stays Unknown in the save data and one case can't affect
  // the next. A 502 leaves the location unknown, which asks the player just as "/in" does.
  for (const Case& c : {Case{"/in", true}, Case{"/out", false}, Case{"/error", true}}) {
    SCOPED_TRACE(c.path);
    engine::LogCapture log;
    Open(ConsentSetting::RequireOnlyInEEA, server.Url(c.path));
    AwaitLocation(log);
    EXPECT_EQ(PopupOpen(), c.asked);
    EXPECT_EQ(manager().IsInitialized(), !c.asked);
    EXPECT_EQ(manager().ConsentStatus, ConsentType::Unknown);
  }
}

}  // namespace
}  // namespace Tavolin
