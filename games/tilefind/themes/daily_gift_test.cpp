// The daily gift as a player meets it: the scene starts with the clock set, the popup opens (or
// not), the player taps a box, the box opens, the gift is credited and the day is stamped in the
// save file.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/testing/temp_data_dir.h"
#include "engine/testing/test_app.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/picture_library.h"
#include "games/common/game_assets.h"
#include "games/tavolin/ads/mobile_ads_manager.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/save/save_manager.h"
#include "games/tilefind/progress/game_manager.h"
#include "games/tilefind/screens/coin_animation_manager.h"
#include "games/tilefind/screens/screen_builders.h"
#include "games/tilefind/themes/daily_gift_manager.h"
#include "games/tilefind/themes/daily_gift_popup.h"

namespace Tavolin::Tilefind {
namespace {
using engine::SceneObject;
using namespace std::chrono;

// Milliseconds since 1970 of a UTC date and time.
int64_t Utc(int y, unsigned m, unsigned d, int hour = 12, int minute = 0) {
  // The date gives midnight, to which the time of day is added: 23:59 is 1439 minutes, or
  // 86,340,000 ms.
  const sys_days day = year{y} / month{m} / d;
  return duration_cast<milliseconds>(day.time_since_epoch()).count() + (hour * 60LL + minute) * 60'000;
}

const char* kPopupPath = "Canvas/Popups/DailyGiftPopup";
// Names the button, not the box on it, so the path stays valid after the box has moved to the
// marker. Index 1 is the middle one of three and matches giftBoxes[1].
const char* kBoxPath = "Canvas/Popups/DailyGiftPopup/Container/Content/Boxes/GiftButton[1]";

class DailyGiftTest : public ::testing::Test {
 protected:
  void SetUp() override { GameAssets::Register(); }

  // Starts the scene at `now` (a restart when one runs: the file is written first).
  void Start(int64_t now) {
    // The clock callback reads nowMs each time it is asked, so the new time has to be in place
    // before the scene loads.
    nowMs = now;
    // The old app goes first, so that what it writes on its way out is on disk before the new one
    // reads the file.
    app.reset();
    engine::HeadlessOptions o;
    o.dataDir = dir.path();
    app = std::make_unique<engine::testing::TestApp>(o);
    app->runtime().SetWallClock([this] { return nowMs; });
    // A fixed seed makes the random picks the same on each run.
    app->runtime().SetRandomSeed(7);
    app->runtime().SetDevelopmentBuild(developmentBuild);
    auto& ads = MobileAdsSettings::Of(app->runtime());  // no ads in these scenes
    ads.adsEnabled = false;
    ads.consentSetting = ConsentSetting::NotRequired;
    // The builder reads giftInfos and debugShowPopup when the scene loads, so a test has to set
    // them before Start. developmentBuild is likewise read only in Start.
    app->runtime().scenes().Register("Gift", [this](engine::Runtime&, SceneObject& root) {
      SceneObject& canvas = root.AddChild("Canvas");
      canvas.AddComponent<engine::Canvas>();
      canvas.rect().Stretch();
      canvas.AddComponent<SaveManager>();
      SceneObject& game = canvas.AddChild("GameManager");
      auto& m = game.AddComponent<GameManager>();
      m.startingCoins = 100;
      m.extraWordsAmount = 10;
      m.hintInfos = {{"letter", 3, 20}, {"tile", 2, 30}};
      SceneObject& top = canvas.AddChild("TopBar");
      top.rect().Place({0.5f, 1}, {0, -100}, {1080, 200});
      SceneObject& flying = canvas.AddChild("FlyingCoins");
      flying.rect().Stretch();
      // Points into the current scene and is replaced at each load; do not keep a copy across a
      // restart.
      coinText = BuildCoinDisplay(top, flying).coinsText;
      SceneObject& popups = canvas.AddChild("Popups");
      popups.rect().Stretch();
      auto& pm = popups.AddComponent<PopupManager>();
      DailyGiftPopup& popup = BuildDailyGiftPopup(popups);
      pm.popupInfos.push_back({DailyGiftManager::kPopupId, &popup});
      auto& gifts = canvas.AddChild("DailyGiftManager").AddComponent<DailyGiftManager>();
      gifts.giftInfos = giftInfos;
      gifts.debugShowPopup = debugShowPopup;
    });
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(app->runtime().LoadSceneNow("Gift"));
    // One frame is enough for the manager to decide, so tests can check PopupShowing right after
    // Start.
    app->Frame();
  }
  // The reload still runs at the old time; only Start moves the clock. References into the old
  // scene are dead afterwards and have to be fetched again.
  void Restart(int64_t now) {
    app->runtime().LoadSceneNow("Gift");  // the old scene's teardown writes the file
    Start(now);
  }
  void WriteSave(const std::string& text) {
    // A running app could write its own state over this text when it shuts down, so it is ended
    // first.
    app.reset();
    std::ofstream(dir.path() / "save.json") << text;
  }
  // Shows what is on disk, not what the running scene holds, so tests read it after a restart. A
  // missing file gives an empty string.
  std::string SaveText() {
    std::ifstream in(dir.path() / "save.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A path that is not found counts as not showing.
  bool PopupShowing() { return app->ActiveInHierarchy(kPopupPath).value_or(false); }
  DailyGiftManager& Gifts() { return *DailyGiftManager::Instance(app->runtime()); }
  GameManager& Game() { return *GameManager::Instance(app->runtime()); }
  DailyGiftPopup& Popup() { return *app->Find(kPopupPath)->GetComponent<DailyGiftPopup>(); }
  // Picks the middle box and plays the whole sequence.
  void PickAndWait() {
    app->Frames(30);  // the popup has grown in
    ASSERT_TRUE(app->Tap(kBoxPath));
    // Five seconds, well past the 3.15 at which the sequence hides the popup.
    app->Frames(60 * 5);
  }

  // Id, amount and picture name. With a single entry the random pick has only one possible result.
  std::vector<GiftInfo> giftInfos = {{"coin", 25, "coin"}};
  engine::Label* coinText = nullptr;
  bool debugShowPopup = false;
  bool developmentBuild = false;
  // Declared before app and therefore destroyed after it: the folder still exists when the app
  // shuts down.
  engine::testing::TempDataDir dir;
  std::unique_ptr<engine::testing::TestApp> app;
  int64_t nowMs = 0;
};

// With no save file the first start only records the date. The second start, almost 15 hours
// later, is still on the same date, so nothing is offered.
TEST_F(DailyGiftTest, AFirstRunOffersNoGiftAndStampsTheDay) {
  Start(Utc(2026, 12, 23, 9));
  EXPECT_FALSE(PopupShowing());
  EXPECT_EQ(Gifts().lastGiftTimestamp(), "20261223");
  Restart(Utc(2026, 12, 23, 23, 59));
  EXPECT_FALSE(PopupShowing());
  EXPECT_NE(SaveText().find(R"("daily_gift_manager":{"timestamp":"20261223"})"), std::string::npos) << SaveText();
}

// Only about four hours lie between the two starts, but the date changes, and that is what counts.
// A further start at 23:59 on the day of the pick offers nothing.
TEST_F(DailyGiftTest, TheSecondCalendarDayOffersAGiftThatCreditsCoinsAndStampsTheDay) {
  Start(Utc(2026, 12, 23, 20));
  Restart(Utc(2026, 12, 24, 0, 1));
  ASSERT_TRUE(PopupShowing());
  const int32_t before = Game().NumCoins();
  PickAndWait();
  EXPECT_EQ(Game().NumCoins(), before + 25);
  EXPECT_FALSE(PopupShowing());
  EXPECT_EQ(Gifts().lastGiftTimestamp(), "20261224");
  EXPECT_EQ(Popup().giftBoxes[1]->giftAmountText->text, u"x25");
  // The picked box stays under the marker after hiding; it goes back to the row at the next
  // showing.
  EXPECT_EQ(Popup().giftBoxes[1]->object().parent()->name(), "GiftAnimMarker");
  Restart(Utc(2026, 12, 24, 23, 59));
  EXPECT_FALSE(PopupShowing());
  EXPECT_EQ(Game().NumCoins(), before + 25);
}

// Yesterday's stamp makes a gift due at once. At 2 seconds the box is still opening (it is done at
// 2.15); 75 frames more make 3.25, just past the 3.15 at which the coins set off.
TEST_F(DailyGiftTest, CoinsFlyFromTheOpenedBoxAndTheCounterCountsUpToTheBalance) {
  WriteSave(R"({"daily_gift_manager":{"timestamp":"20261222"}})");
  Start(Utc(2026, 12, 23));
  const int32_t before = Game().NumCoins();
  app->Frames(30);
  EXPECT_EQ(coinText->text, engine::ToUtf16(std::to_string(before)));
  ASSERT_TRUE(app->Tap(kBoxPath));
  app->Frames(60 * 2);  // credited, the box opening: the counter still shows the old balance
  EXPECT_EQ(Game().NumCoins(), before + 25);
  EXPECT_EQ(coinText->text, engine::ToUtf16(std::to_string(before)));
  app->Frames(75);  // a second after the box opened, the coins set off
  CoinAnimationManager* coins = CoinAnimationManager::Instance(app->runtime());
  ASSERT_NE(coins, nullptr);
  EXPECT_GT(coins->NumCoinsAnimating(), 0);
  app->Frames(60 * 4);
  EXPECT_EQ(coins->NumCoinsAnimating(), 0);
  EXPECT_EQ(coinText->text, engine::ToUtf16(std::to_string(before + 25)));
  EXPECT_FALSE(PopupShowing());
}

TEST_F(DailyGiftTest, ClosedWhileTheBoxOpensTheCounterStillShowsTheNewBalance) {
  WriteSave(R"({"daily_gift_manager":{"timestamp":"20261222"}})");
  Start(Utc(2026, 12, 23));
  const int32_t before = Game().NumCoins();
  app->Frames(30);
  ASSERT_TRUE(app->Tap(kBoxPath));
  // Half a second in, the box is still on its way to the marker.
  app->Frames(30);
  // Closed (as the back key does) before any coin flies.
  EXPECT_TRUE(PopupManager::Instance(app->runtime())->CloseActivePopup());
  app->Frames(30);
  EXPECT_FALSE(PopupShowing());
  // Runs past the moment the coins would have flown, to show that nothing disturbs the counter
  // afterwards.
  app->Frames(60 * 5);
  EXPECT_EQ(Game().NumCoins(), before + 25);
  EXPECT_EQ(coinText->text, engine::ToUtf16(std::to_string(before + 25)));
}

// One minute is enough for a new gift when midnight lies in between.
TEST_F(DailyGiftTest, AGiftPickedAt2359IsFollowedByOneJustAfterMidnight) {
  WriteSave(R"({"daily_gift_manager":{"timestamp":"20261222"}})");
  Start(Utc(2026, 12, 23, 23, 59));
  ASSERT_TRUE(PopupShowing());
  PickAndWait();
  EXPECT_EQ(Gifts().lastGiftTimestamp(), "20261223");
  Restart(Utc(2026, 12, 24, 0, 0));
  EXPECT_TRUE(PopupShowing());
}

// The reverse case: nearly a full day passes on the same date without a gift, then one minute more
// brings it.
TEST_F(DailyGiftTest, AGiftPickedAt0001WaitsForTheNextMidnight) {
  WriteSave(R"({"daily_gift_manager":{"timestamp":"20261222"}})");
  Start(Utc(2026, 12, 23, 0, 1));
  ASSERT_TRUE(PopupShowing());
  PickAndWait();
  for (int64_t later : {Utc(2026, 12, 23, 12), Utc(2026, 12, 23, 23, 59)}) {
    Restart(later);
    EXPECT_FALSE(PopupShowing());
  }
  Restart(Utc(2026, 12, 24, 0, 0));
  EXPECT_TRUE(PopupShowing());
}

// The pick stamps the day, not the showing, so the old stamp survives in the file and the gift is
// offered again an hour later.
TEST_F(DailyGiftTest, ClosingWithoutPickingLeavesTheGiftDue) {
  WriteSave(R"({"daily_gift_manager":{"timestamp":"20261201"}})");
  Start(Utc(2026, 12, 23));
  ASSERT_TRUE(PopupShowing());
  EXPECT_TRUE(PopupManager::Instance(app->runtime())->CloseActivePopup());
  app->Frames(30);
  EXPECT_FALSE(PopupShowing());
  Restart(Utc(2026, 12, 23, 13));
  EXPECT_TRUE(PopupShowing());
  EXPECT_NE(SaveText().find(R"("timestamp":"20261201")"), std::string::npos) << SaveText();
}

TEST_F(DailyGiftTest, AnUnknownHintGiftLogsTheAddHintErrorCreditsNothingAndStillStampsTheDay) {
  // The scene knows only the hints "letter" and "tile", so this id matches neither a hint nor the
  // coins.
  giftInfos = {{"magnifier", 2, "hint_letter"}};
  WriteSave(R"({"daily_gift_manager":{"timestamp":"20261222"}})");
  Start(Utc(2026, 12, 23));
  // Plain auto makes a copy, so the later comparison is not of the stock with itself.
  const auto hints = Game().HintAmounts();
  const int32_t coins = Game().NumCoins();
  // Created after the start, so that only messages from the pick are searched.
  engine::LogCapture log;
  PickAndWait();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AddHint")) << "no AddHint error";
  EXPECT_EQ(Game().HintAmounts(), hints);
  EXPECT_EQ(Game().NumCoins(), coins);
  EXPECT_EQ(Gifts().lastGiftTimestamp(), "20261223");
  EXPECT_FALSE(PopupShowing());
}

TEST_F(DailyGiftTest, AHintGiftAddsToTheStockAndShowsItsPicture) {
  giftInfos = {{"tile", 2, "hint_tile"}};
  WriteSave(R"({"daily_gift_manager":{"timestamp":"20261222"}})");
  Start(Utc(2026, 12, 23));
  const int32_t before = Game().HintAmounts().at("tile");
  app->Frames(30);
  ASSERT_TRUE(app->Tap(kBoxPath));
  app->Frames(150);  // the box has opened (after 2.15 s), the popup not yet gone (3.15 s)
  EXPECT_TRUE(PopupShowing());
  EXPECT_EQ(Game().HintAmounts().at("tile"), before + 2);
  GiftBox& box = *Popup().giftBoxes[1];
  EXPECT_EQ(box.giftImage->picture, engine::pictures::Shared("hint_tile"));
  EXPECT_EQ(box.giftAmountText->text, u"x2");
  EXPECT_FALSE(box.giftTop->activeSelf());
  EXPECT_FALSE(box.giftBase->activeSelf());
  EXPECT_TRUE(box.giftContainer->activeSelf());
  // The rise target in PlayOpenAnimation, measured in the box's own units, so the marker's scale
  // does not matter here.
  EXPECT_NEAR(box.giftContainer->rect().anchoredPosition.y, 300, 0.5);
}

// Uses the first box, since it starts away from the middle and has a real distance to travel.
TEST_F(DailyGiftTest, ThePickedBoxKeepsItsPlaceThenGrowsToTheMarkerInTheMiddle) {
  WriteSave(R"({"daily_gift_manager":{"timestamp":"20261222"}})");
  Start(Utc(2026, 12, 23));
  app->Frames(30);
  SceneObject& box = Popup().giftBoxes[0]->object();
  const engine::RectF before = box.rect().WorldRect();
  // No frame runs between this call and the next measurement, so a jump caused by the change of
  // parent would show. The local scale drops to 0.8 to make up for the marker's 1.25.
  Popup().OnGiftSelected(0);
  const engine::RectF moved = box.rect().WorldRect();
  EXPECT_NEAR(moved.x, before.x, 0.5f);
  EXPECT_NEAR(moved.width, before.width, 0.5f);
  app->Frames(65);  // the move takes a second
  const engine::RectF marker = Popup().giftAnimMarker->rect().WorldRect();
  const engine::RectF done = box.rect().WorldRect();
  EXPECT_NEAR(done.center().x, marker.center().x, 0.5f);
  EXPECT_NEAR(done.center().y, marker.center().y, 0.5f);
  EXPECT_NEAR(done.width, marker.width, 0.5f);
  // The rest of the popup fades away meanwhile; the chosen box does not.
  EXPECT_LT(engine::GroupFader::AlphaOf(*Popup().contentContainer), 0.1f);
  EXPECT_GT(engine::GroupFader::AlphaOf(box), 0.9f);
}

TEST_F(DailyGiftTest, ShownAgainThePopupHasItsBoxesBackClosedAndReady) {
  WriteSave(R"({"daily_gift_manager":{"timestamp":"20261222"}})");
  Start(Utc(2026, 12, 23));
  // Taken before the pick, while the box still hangs on its button; later its parent is the
  // marker.
  SceneObject& row = *Popup().giftBoxes[0]->object().parent()->parent();
  PickAndWait();
  ASSERT_FALSE(PopupShowing());
  // Shown directly through the popup manager, without the date check, which is why a second gift
  // can be picked on the same day below.
  PopupManager::Instance(app->runtime())->Show(DailyGiftManager::kPopupId);
  app->Frames(30);
  for (auto& ref : Popup().giftBoxes) {
    GiftBox& box = *ref;
    EXPECT_EQ(box.object().parent()->parent(), &row);
    EXPECT_TRUE(box.giftTop->activeSelf());
    EXPECT_TRUE(box.giftBase->activeSelf());
    EXPECT_FALSE(box.giftContainer->activeSelf());
    // Exact equality holds because the recorded scale is written back, not computed.
    EXPECT_EQ(box.object().rect().localScale.x, 1);
    EXPECT_TRUE(box.object().parent()->GetComponent<engine::Button>()->interactable);
  }
  EXPECT_GT(engine::GroupFader::AlphaOf(*Popup().contentContainer), 0.99f);
  const int32_t before = Game().NumCoins();
  ASSERT_TRUE(app->Tap(kBoxPath));
  app->Frames(60 * 5);
  EXPECT_EQ(Game().NumCoins(), before + 25);
}

// Calling the method directly goes round the disabled buttons, so this tests the picking_ flag
// itself. Two credited picks would give 50 coins.
TEST_F(DailyGiftTest, OnlyOneBoxCanBePicked) {
  WriteSave(R"({"daily_gift_manager":{"timestamp":"20261222"}})");
  Start(Utc(2026, 12, 23));
  const int32_t before = Game().NumCoins();
  app->Frames(30);
  Popup().OnGiftSelected(0);
  Popup().OnGiftSelected(2);
  app->Frames(60 * 5);
  EXPECT_EQ(Game().NumCoins(), before + 25);
}

TEST_F(DailyGiftTest, AStampThatIsNotADateCountsAsNoGiftYetAndIsLogged) {
  // Among these are a month 13 and a 29 February in 2026, which is not a leap year: eight digits
  // alone do not make a date.
  for (const char* stamp : {"2026-12-23", "20261332", "yesterday", "", "20260229"}) {
    SCOPED_TRACE(stamp);
    WriteSave(std::string(R"({"daily_gift_manager":{"timestamp":")") + stamp + R"("}})");
    engine::LogCapture log;
    Start(Utc(2026, 12, 23));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[DailyGiftManager] The saved gift timestamp")) << stamp;
    // Unlike a first run without any save, an unreadable stamp still leads to an offer.
    EXPECT_TRUE(PopupShowing());
  }
}

// The stamp stays at its old value, so a failed pick does not use up the day.
TEST_F(DailyGiftTest, NoGiftsMeansNoPopupAndPickGiftGivesNothing) {
  giftInfos = {};
  WriteSave(R"({"daily_gift_manager":{"timestamp":"20261222"}})");
  engine::LogCapture log;
  Start(Utc(2026, 12, 23));
  EXPECT_FALSE(PopupShowing());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[DailyGiftManager] There are no gifts"));
  EXPECT_FALSE(Gifts().PickGift().has_value());
  EXPECT_EQ(Gifts().lastGiftTimestamp(), "20261222");
}

// Both starts fall on the day of the first run, when no gift is due, so the popup in the second
// one can only come from the switch.
TEST_F(DailyGiftTest, TheDebugSwitchShowsThePopupEveryStartOnlyInADevelopmentBuild) {
  debugShowPopup = true;
  Start(Utc(2026, 12, 23));
  EXPECT_FALSE(PopupShowing());
  developmentBuild = true;
  Restart(Utc(2026, 12, 23, 13));
  EXPECT_TRUE(PopupShowing());
}

TEST_F(DailyGiftTest, EveryGiftComesUpAboutEquallyOften) {
  giftInfos = {{"coin", 1, "coin"}, {"coin", 2, "coin"}, {"letter", 1, "hint_letter"}};
  Start(Utc(2026, 12, 23));
  std::map<int, int> seen;
  for (int i = 0; i < 900; ++i) {
    std::optional<GiftInfo> g = Gifts().PickGift();
    // Each pick is counted under a key of its own: 1 and 2 for the coin amounts, 0 for the hint.
    ASSERT_TRUE(g);
    ++seen[g->giftId == "coin" ? g->giftAmount : 0];
  }
  // 900 picks over 3 gifts give 300 each. The standard deviation is about 14, so a margin of 60
  // leaves room for chance but not for a clear bias.
  for (auto [amount, n] : seen) EXPECT_NEAR(n, 300, 60) << amount;
  EXPECT_EQ(seen.size(), 3u);
}

// Month and day are padded to two digits. The rejected texts cover a day that does not exist, day
// 00, seven and nine digits, and a sign or space that a lenient number parser might accept.
TEST(GiftTimestamp, DatesRoundTripAndOtherTextsAreRejected) {
  EXPECT_EQ(GiftTimestamp({2026, 1, 5}), "20260105");
  EXPECT_EQ(ParseGiftTimestamp("20240229"), (engine::CalendarDate{2024, 2, 29}));
  for (const char* bad : {"20230229", "20261200", "2026122", "202612231", "2026+223", " 20261223"}) {
    EXPECT_FALSE(ParseGiftTimestamp(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace Tavolin::Tilefind
