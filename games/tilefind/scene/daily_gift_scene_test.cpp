// The daily gift in the real word-grid scene: nothing on the first day, the popup over the main
// screen on the next calendar day (UTC), a picked box credits the gift and stamps the day.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/testing/temp_data_dir.h"
#include "engine/testing/test_app.h"
#include "games/tavolin/ads/mobile_ads_manager.h"
#include "games/tavolin/save/save_manager.h"
#include "games/tilefind/progress/game_manager.h"
#include "games/tilefind/scene/tilefind_scene.h"
#include "games/tilefind/themes/daily_gift_manager.h"

namespace Tavolin::Tilefind {
namespace {
using namespace std::chrono;

int64_t Utc(int y, unsigned m, unsigned d, int hour, int minute = 0) {
  const sys_days day = year{y} / month{m} / d;
  return duration_cast<milliseconds>(day.time_since_epoch()).count() + (hour * 60LL + minute) * 60'000;
}

class DailyGiftScene : public ::testing::Test {
 protected:
  // Starts the program at `now` on the same data folder (the previous run saves as it ends).
  void Start(int64_t now) {
    nowMs = now;
    app.reset();
    engine::HeadlessOptions o;
    o.dataDir = dir.path();
    app = std::make_unique<engine::testing::TestApp>(o);
    app->runtime().SetWallClock([this] { return nowMs; });
    app->runtime().SetRandomSeed(7);
    auto& ads = MobileAdsSettings::Of(app->runtime());
    ads.adsEnabled = false;
    ads.consentSetting = ConsentSetting::NotRequired;
    TilefindSceneOptions options;
    options.contentRoot = std::filesystem::path(IDIOM_TEST_DATA_DIR) / "testdata";
    RegisterTilefindScene(app->runtime(), options);
    ASSERT_TRUE(app->runtime().LoadSceneNow(kSceneName));
    app->Frames(30);
  }
  bool GiftShowing() { return app->ActiveInHierarchy(kPopup).value_or(false); }
  GameManager& Game() { return *GameManager::Instance(app->runtime()); }

  static constexpr const char* kPopup = "Canvas/DailyGiftPopup";
  int64_t nowMs = 0;
  engine::testing::TempDataDir dir;
  std::unique_ptr<engine::testing::TestApp> app;
};

TEST_F(DailyGiftScene, TheNextDayOffersAGiftOverTheMainScreenOnceAndPickingItCreditsIt) {
  Start(Utc(2026, 12, 23, 23, 50));
  EXPECT_FALSE(GiftShowing()) << "a first run offers no gift";
  Start(Utc(2026, 12, 23, 23, 59));
  EXPECT_FALSE(GiftShowing()) << "the same UTC day offers none";

  Start(Utc(2026, 12, 24, 0, 1));
  ASSERT_TRUE(GiftShowing()) << "the next UTC day offers one";
  const int32_t coins = Game().NumCoins();
  const auto hints = Game().HintAmounts();
  ASSERT_TRUE(app->Tap(std::string(kPopup) + "/Container/Content/Boxes/GiftButton[1]"));
  app->Frames(60 * 5);
  EXPECT_FALSE(GiftShowing());
  EXPECT_EQ(DailyGiftManager::Instance(app->runtime())->lastGiftTimestamp(), "20261224");
  EXPECT_TRUE(Game().NumCoins() > coins || Game().HintAmounts() != hints) << "the gift was credited";

  Start(Utc(2026, 12, 24, 20, 0));
  EXPECT_FALSE(GiftShowing()) << "one gift a day";
}

}  // namespace
}  // namespace Tavolin::Tilefind
